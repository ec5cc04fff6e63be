// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>

namespace velunara {

// The monthly annuity that repays `balance` in `months` at the nominal `rate` by the textbook
// formula: only a starting point for the search, which the schedule's rounding, extra and
// special repayments and a follow-up move away from. Zero for less than a month.
double AnnuityGuess(double balance, double rate, double months);

// The smallest whole-cent annuity from `lowest` on for which `repays` holds, searched by
// bisection up to the annuity with which the first paying step repays `balance` at the larger of
// the step rates; empty when even that one does not repay, or when that bound is beyond any
// amount (above 1e15). A guess narrows the bracket first by steps growing from one percent of it.
// `repays` must be monotonic in the annuity, which the schedule's cent rounding makes it for
// every practical purpose.
std::optional<double> SearchAnnuity(double lowest, double balance, double stepRate, double interval,
                                    double guess, const std::function<bool(double)>& repays);

}  // namespace velunara
