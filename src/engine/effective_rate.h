// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>

namespace velunara {

// One payment of the borrower: when (months after the payout, twelve equal months to the year;
// fractions of a month allowed) and how much.
struct CashFlow {
    double Month = 0.0;
    double Amount = 0.0;
};

// Why an effective rate does not exist.
enum class EffectiveRateError {
    None,
    // The payout, less what is paid at the payout itself, is not above zero: fees and disagio
    // take the whole loan.
    NoPayout,
    // No payment after the payout is above zero.
    NoPayments,
    // A month or an amount that is negative, not a number or infinite.
    InvalidCashFlow,
    // The rate lies below -99.99 % or above 1,000,000 %.
    OutOfRange,
    // The cash flows end before the loan is repaid (set by callers that build them from a
    // schedule; the solver itself never reports it).
    NotRepaid,
};

struct EffectiveRate {
    // The annual rate X as a fraction, solved to 1e-10; empty with an error.
    std::optional<double> Rate;
    // X in percent rounded to two decimals, halves up (away from zero).
    std::optional<double> RoundedPercent;
    EffectiveRateError Error = EffectiveRateError::None;
    // The steps the solution took: Newton's method from a good start needs a handful; a start
    // far off, or a slope that points the wrong way, shows as many more.
    int Steps = 0;
};

// The annual rate X at which the payout equals the sum of all payments discounted by
// (1 + X)^(-t), t = month x 1/12 years. Payments at month 0 reduce the payout. Solved by Newton's
// method on ln(1 + X), kept inside a bracket that bisection narrows whenever a Newton step would
// leave it or would not be at most half the step before the last; it stops when X moves by less
// than 1e-10 and after at most 200 steps.
EffectiveRate SolveEffectiveRate(double payout, std::span<const CashFlow> payments);

// A rate in percent rounded to two decimals, halves away from zero: the fraction 0.12345 gives
// 12.35. A value that lies within 1e-7 basis points below a half (below the accuracy of the
// solution) counts as the half, so that 0.12345 held as 0.1234499999... rounds up too.
double RoundRatePercent(double rate);

}  // namespace velunara
