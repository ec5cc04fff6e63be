// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation of a 1200-step schedule: with its 1201 table lines, through the fields, and the
// arithmetic alone.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "engine/calculate.h"
#include "engine/table_lines.h"
#include "engine/text_condition_fields.h"

namespace {

using namespace velunara;

// A loan that is still not repaid after 1200 monthly steps: the repayment rate is tiny.
LoanConditions LongLoan() {
    LoanConditions c;
    c.InitialLoan = 250000;
    c.NominalInterestRate = 0.01;
    c.InitialRepaymentRate = 0.0001;
    c.RepaymentInterval = 1;
    c.AnnualExtraRepayment = 0;
    c.ExtraRepaymentInterval = 12;
    c.InflationRate = 0.021;
    c.MaxTermYears = 100;
    c.MaxTermMonths = 0;
    return c;
}

void BM_Calculate1200StepsWithTable(benchmark::State& state) {
    const LoanConditions start = LongLoan();
    TextConditionFields fields(start, '.');
    AmortisationSchedule schedule;
    LoanResults results;
    for (auto _ : state) {
        LoanConditions conditions = start;
        CalculateSchedule(fields, true, '.', conditions, schedule, results);
        std::string table = BuildTableText(conditions, schedule, '.');
        benchmark::DoNotOptimize(table.data());
        benchmark::ClobberMemory();
    }
    if (schedule.StepCount != AmortisationSchedule::kMaxSteps) {
        state.SkipWithError("the schedule does not run the full 1200 steps");
    }
}
BENCHMARK(BM_Calculate1200StepsWithTable)->Unit(benchmark::kMicrosecond);

void BM_Calculate1200StepsOnly(benchmark::State& state) {
    const LoanConditions start = LongLoan();
    TextConditionFields fields(start, '.');
    AmortisationSchedule schedule;
    LoanResults results;
    for (auto _ : state) {
        LoanConditions conditions = start;
        CalculateSchedule(fields, true, '.', conditions, schedule, results);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_Calculate1200StepsOnly)->Unit(benchmark::kMicrosecond);

// The arithmetic alone, on conditions the field step has already read and limited: what a
// front end that holds its conditions as numbers pays per schedule.
void BM_ComputeSchedule1200Steps(benchmark::State& state) {
    LoanConditions conditions = LongLoan();
    TextConditionFields fields(conditions, '.');
    ReadConditionFields(fields, true, '.', conditions);
    AmortisationSchedule schedule;
    LoanResults results;
    for (auto _ : state) {
        ComputeSchedule(conditions, schedule, results);
        benchmark::DoNotOptimize(results);
        benchmark::ClobberMemory();
    }
    if (schedule.StepCount != AmortisationSchedule::kMaxSteps) {
        state.SkipWithError("the schedule does not run the full 1200 steps");
    }
}
BENCHMARK(BM_ComputeSchedule1200Steps)->Unit(benchmark::kMicrosecond);

}  // namespace
