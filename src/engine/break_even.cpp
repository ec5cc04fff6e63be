// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/break_even.h"

#include <cmath>
#include <limits>

#include "conditions/loan_fields.h"
#include "engine/calculate.h"
#include "engine/loan_costs.h"
#include "engine/loan_life.h"

namespace velunara {

namespace {

// The bisection stops when the bracket is this narrow: far below the cent that one rounding step
// of the schedule moves the cost by, so that the costs agree to a cent or two at the rate found.
constexpr double kRateTolerance = 1e-10;

// A cost as the search compares it: rounded to the cent as CostUntil leaves it; a loan that grows
// beyond any number at a high rate costs more than every other.
double Comparable(double cost) {
    return std::isnan(cost) ? std::numeric_limits<double>::infinity() : cost;
}

}  // namespace

double CostUntil(const LoanConditions& conditions, const LoanDetails& details,
                 const LoanCosts& costs, double horizonMonths) {
    const LifeAtHorizon at = ComputeLifeUntil(conditions, details, horizonMonths);
    const double fees = LoanFees(conditions.InitialLoan, costs, at.Months);
    return RoundTiesEven(at.InterestSum + fees + at.Balance, 2);
}

double BreakEvenHorizonMonths(const LoanEvaluation& longer, BreakEvenHorizon horizon) {
    return horizon == BreakEvenHorizon::FixedPeriod
               ? static_cast<double>(longer.Conditions.MaxTermTotalMonths)
               : std::numeric_limits<double>::infinity();
}

double CostAtFollowUpRate(const LoanEvaluation& shorter, double rate, double horizonMonths) {
    LoanDetails details = shorter.Details;
    details.FollowUpRate = rate;
    return CostUntil(shorter.Conditions, details, shorter.Costs, horizonMonths);
}

std::optional<double> BreakEvenFollowUpRate(const LoanEvaluation& shorter,
                                            const LoanEvaluation& longer,
                                            BreakEvenHorizon horizon) {
    if (!(shorter.Conditions.MaxTermTotalMonths < longer.Conditions.MaxTermTotalMonths)) {
        return std::nullopt;
    }
    const double months = BreakEvenHorizonMonths(longer, horizon);
    const double target =
        Comparable(CostUntil(longer.Conditions, longer.Details, longer.Costs, months));
    const auto costAt = [&](double rate) {
        return Comparable(CostAtFollowUpRate(shorter, rate, months));
    };
    // Invariant: the shorter costs less than the longer at `low`, at least as much at `high`.
    double low = 0.0;
    double high = RecordLargest(LoanField::FollowUpRate);
    const double atZero = costAt(low);
    if (atZero == target) {
        return low;
    }
    if (atZero > target || costAt(high) < target) {
        return std::nullopt;
    }
    while (high - low > kRateTolerance) {
        const double middle = low + (high - low) * 0.5;
        if (costAt(middle) < target) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return high;
}

}  // namespace velunara
