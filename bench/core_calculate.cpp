// The full calculation of a 1200-step schedule with its 1201 table lines.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "engine/calculate.h"
#include "engine/table_lines.h"

namespace {

using namespace velunara;

class BenchFields : public ConditionFieldAccess {
  public:
    explicit BenchFields(const LoanConditions& c) {
        for (int tag = kFirstConditionTag; tag <= kLastConditionTag; ++tag) {
            texts_[static_cast<size_t>(tag)] = ConditionFieldText(c, tag, '.');
        }
    }
    std::string FieldText(int tag) const override { return texts_[static_cast<size_t>(tag)]; }
    bool FieldHasFocus(int) const override { return false; }
    void WriteConditionField(int tag, const std::string& text) override {
        texts_[static_cast<size_t>(tag)] = text;
    }

  private:
    std::array<std::string, kLastConditionTag + 1> texts_;
};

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
    BenchFields fields(start);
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
    BenchFields fields(start);
    AmortisationSchedule schedule;
    LoanResults results;
    for (auto _ : state) {
        LoanConditions conditions = start;
        CalculateSchedule(fields, true, '.', conditions, schedule, results);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_Calculate1200StepsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
