#include "compare/offer_costs.h"

#include <cmath>

#include "engine/calculate.h"

namespace velunara {

namespace {

bool Within(double value, double highest) {
    return std::isfinite(value) && value >= 0.0 && value <= highest;
}

}  // namespace

bool ValidOfferCosts(const OfferCosts& costs) {
    return Within(costs.Fee, kMaxCostAmount) && Within(costs.Disagio, 1.0) &&
           Within(costs.MonthlyFee, kMaxCostAmount);
}

double DisagioAmount(double loan, double disagio) {
    return RoundTiesEven(loan * disagio, 2);
}

double OfferPayout(double loan, const OfferCosts& costs) {
    return RoundTiesEven(loan - DisagioAmount(loan, costs.Disagio) - costs.Fee, 2);
}

double OfferFees(double loan, const OfferCosts& costs, int64_t months) {
    return RoundTiesEven(DisagioAmount(loan, costs.Disagio) + costs.Fee +
                             costs.MonthlyFee * static_cast<double>(months),
                         2);
}

std::vector<CashFlow> ScheduleCashFlows(const AmortisationSchedule& schedule, int32_t steps,
                                        int32_t repaymentInterval, double monthlyFee,
                                        bool remainingAtEnd) {
    std::vector<CashFlow> flows;
    flows.reserve(static_cast<std::size_t>(steps) + 1);
    const double stepFee = monthlyFee * repaymentInterval;
    for (int32_t k = 1; k <= steps; ++k) {
        flows.push_back({schedule.ElapsedMonths[k],
                         schedule.InterestPaid[k] + schedule.RepaymentPaid[k] + stepFee});
    }
    if (remainingAtEnd && steps >= 0 && schedule.Balance[steps] > 0.0) {
        flows.push_back({schedule.ElapsedMonths[steps], schedule.Balance[steps]});
    }
    return flows;
}

void CompleteRepaymentSchedule(const LoanConditions& conditions, AmortisationSchedule& schedule,
                               LoanResults& results) {
    LoanConditions uncapped = conditions;
    uncapped.MaxTermTotalMonths = conditions.RepaymentInterval * AmortisationSchedule::kMaxSteps;
    uncapped.MaxTermYears = uncapped.MaxTermTotalMonths / 12;
    uncapped.MaxTermMonths = uncapped.MaxTermTotalMonths % 12;
    ComputeSchedule(uncapped, schedule, results);
}

OfferEffectiveRates ComputeOfferEffectiveRates(const LoanConditions& conditions,
                                               const AmortisationSchedule& fixedPeriod,
                                               const AmortisationSchedule& complete,
                                               const OfferCosts& costs) {
    OfferEffectiveRates rates;
    const double loan = conditions.InitialLoan;
    const int32_t interval = conditions.RepaymentInterval;
    rates.Payout = OfferPayout(loan, costs);

    const std::vector<CashFlow> fixedFlows =
        ScheduleCashFlows(fixedPeriod, fixedPeriod.StepCount, interval, costs.MonthlyFee, true);
    rates.FixedPeriod = SolveEffectiveRate(rates.Payout, fixedFlows);
    rates.FixedPeriodFees =
        OfferFees(loan, costs, static_cast<int64_t>(fixedPeriod.StepCount) * interval);

    rates.CompleteRepaid = complete.Balance[complete.StepCount] <= 0.0;
    rates.CompleteFees =
        OfferFees(loan, costs, static_cast<int64_t>(complete.StepCount) * interval);
    if (rates.CompleteRepaid || !(rates.Payout > 0.0)) {
        const std::vector<CashFlow> completeFlows =
            ScheduleCashFlows(complete, complete.StepCount, interval, costs.MonthlyFee, false);
        rates.Complete = SolveEffectiveRate(rates.Payout, completeFlows);
    } else {
        rates.Complete.Error = EffectiveRateError::NotRepaid;
    }
    return rates;
}

}  // namespace velunara
