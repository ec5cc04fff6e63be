// SPDX-License-Identifier: GPL-3.0-or-later
// The break-even follow-up rates of eight offers with eight different fixed-rate periods: all 28
// pairs, each solved by bisection over the whole-life schedule (goal: 50 ms at most).
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "compare/offers.h"
#include "engine/break_even.h"
#include "engine/calculate.h"

namespace {

using namespace velunara;

// Fixed periods of 5 to 40 years, monthly steps that barely repay, special repayments,
// repayment-free months, a follow-up rate and costs: to full repayment each whole life runs
// its 1200 follow-up steps.
OfferOutcome LongOffer(int index) {
    LoanConditions c;
    c.InitialLoan = 250000 + 1000 * index;
    c.NominalInterestRate = 0.035 + 0.001 * index;
    c.InitialRepaymentRate = 0.001;
    c.RepaymentInterval = 1;
    c.AnnualExtraRepayment = 600;
    c.ExtraRepaymentInterval = 12;
    c.MaxTermYears = 5 * (index + 1);
    Offer offer{{LimitGivenConditions(c, ConditionDriver::RepaymentRate)}, {}};
    offer.Details.SpecialRepayments = {{24, 5000}, {60, 5000}, {120, 2500}};
    offer.Details.RepaymentFreeMonths = 6;
    offer.Details.FollowUpRate = 0.05 + 0.001 * index;
    offer.Costs = {1500, 0.01, 5};
    return EvaluateOffer(offer);
}

void BM_BreakEvenRatesOfEightOffers(benchmark::State& state) {
    const auto horizon = static_cast<BreakEvenHorizon>(state.range(0));
    std::vector<OfferOutcome> offers;
    for (int i = 0; i < kMaxOffers; ++i) {
        offers.push_back(LongOffer(i));
    }
    int pairs = 0;
    int found = 0;
    for (auto _ : state) {
        pairs = 0;
        found = 0;
        for (std::size_t a = 0; a < offers.size(); ++a) {
            for (std::size_t b = a + 1; b < offers.size(); ++b) {
                const std::optional<double> rate =
                    BreakEvenFollowUpRate(offers[a], offers[b], horizon);
                benchmark::DoNotOptimize(rate);
                ++pairs;
                found += rate.has_value() ? 1 : 0;
            }
        }
    }
    if (pairs != 28) {
        state.SkipWithError("not all 28 pairs");
    }
    // Pairs whose rate the bisection searched out, not found missing at either end.
    state.counters["rates"] = found;
}
BENCHMARK(BM_BreakEvenRatesOfEightOffers)
    ->Arg(static_cast<int>(BreakEvenHorizon::FixedPeriod))
    ->Arg(static_cast<int>(BreakEvenHorizon::Repaid))
    ->Unit(benchmark::kMillisecond);

}  // namespace
