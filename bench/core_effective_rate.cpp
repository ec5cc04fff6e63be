// SPDX-License-Identifier: GPL-3.0-or-later
// The effective annual rate of a 1200-step schedule: solving it from the cash flows, and the two
// rates of an offer with fee, disagio and monthly fee from its schedules.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/calculate.h"
#include "engine/effective_rate.h"
#include "engine/loan_costs.h"

namespace {

using namespace velunara;

// 250,000 at 5 % repaid over exactly 100 years of monthly steps, with a disagio of 4 %, a fee
// of 900 and 5 a month.
LoanConditions LongLoan() {
    LoanConditions c;
    c.InitialLoan = 250000;
    c.NominalInterestRate = 0.05;
    c.Annuity = 1048.81;
    c.InitialRepaymentRate = 0.0;
    c.RepaymentInterval = 1;
    c.AnnualExtraRepayment = 0;
    c.ExtraRepaymentInterval = 12;
    c.InflationRate = 0;
    c.MaxTermYears = 100;
    c.MaxTermMonths = 0;
    c.MaxTermTotalMonths = 1200;
    c.StepInterestRate = c.NominalInterestRate * (1.0 / 12.0);
    return c;
}

const LoanCosts kCosts{900, 0.04, 5};

void BM_SolveEffectiveRate1200Payments(benchmark::State& state) {
    const LoanConditions conditions = LongLoan();
    AmortisationSchedule schedule;
    LoanResults results;
    ComputeSchedule(conditions, schedule, results);
    const std::vector<CashFlow> flows =
        ScheduleCashFlows(schedule, schedule.StepCount, kCosts.MonthlyFee, true);
    const double payout = LoanPayout(conditions.InitialLoan, kCosts);
    for (auto _ : state) {
        EffectiveRate rate = SolveEffectiveRate(payout, flows);
        benchmark::DoNotOptimize(rate);
    }
    if (schedule.StepCount != AmortisationSchedule::kMaxSteps) {
        state.SkipWithError("the schedule does not run the full 1200 steps");
    }
}
BENCHMARK(BM_SolveEffectiveRate1200Payments)->Unit(benchmark::kMicrosecond);

// Both rates from schedules already computed, as the comparison does per offer.
void BM_OfferEffectiveRates1200Steps(benchmark::State& state) {
    const LoanConditions conditions = LongLoan();
    AmortisationSchedule fixed;
    LoanResults results;
    ComputeSchedule(conditions, fixed, results);
    const LoanLife complete = CompleteRepaymentLife(conditions, {});
    for (auto _ : state) {
        LoanEffectiveRates rates = ComputeLoanEffectiveRates(conditions, fixed, complete, kCosts);
        benchmark::DoNotOptimize(rates);
    }
}
BENCHMARK(BM_OfferEffectiveRates1200Steps)->Unit(benchmark::kMicrosecond);

}  // namespace
