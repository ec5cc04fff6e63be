// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "engine/evaluate_loan.h"

namespace velunara {

// The follow-up rate on the offer with the shorter fixed-rate period at which it costs as much as
// an offer with a longer one: the rate up to which the shorter fixing is the cheaper choice.

// How far both loans are compared.
enum class BreakEvenHorizon {
    FixedPeriod,  // to the end of the longer fixed-rate period
    Repaid,       // each to its full repayment (or the end of its longest whole life)
};

// What a loan costs up to a horizon: the interest of the steps that end by then, the fees of
// their months (fee, disagio, monthly fees) and the loan left after the last of them, to the cent.
double CostUntil(const LoanConditions& conditions, const LoanDetails& details,
                 const LoanCosts& costs, double horizonMonths);

// The months a horizon reaches for a pair of offers: the longer fixed-rate period, or infinity.
double BreakEvenHorizonMonths(const LoanEvaluation& longer, BreakEvenHorizon horizon);

// The cost of the shorter offer up to the horizon when its follow-up rate is `rate` (a fraction);
// its fixed period, instalments and costs as evaluated.
double CostAtFollowUpRate(const LoanEvaluation& shorter, double rate, double horizonMonths);

// The follow-up rate (a fraction) of `shorter` at which its cost up to the horizon reaches that of
// `longer`, the longer at its own details (its stated follow-up rate, if it reaches beyond its
// fixed period). The cost rises with the follow-up rate; it is searched on the real whole-life
// schedule with its cent rounding, from 0 % to the follow-up rate field's upper limit, by
// bisection to 1e-10 (a millionth of a percentage point): the lowest rate found at which the
// shorter costs at least as much. Empty when no rate balances them (the shorter is dearer even at
// 0 %, or cheaper even at the limit) or when `shorter`'s fixed-rate period is not the shorter one.
std::optional<double> BreakEvenFollowUpRate(const LoanEvaluation& shorter,
                                            const LoanEvaluation& longer, BreakEvenHorizon horizon);

}  // namespace velunara
