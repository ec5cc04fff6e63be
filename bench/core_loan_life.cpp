// SPDX-License-Identifier: GPL-3.0-or-later
// The loan's whole life: eight offers with their stress rows, and the search of the annuity for a
// target term.
#include <benchmark/benchmark.h>

#include <vector>

#include "compare/offers.h"
#include "engine/calculate.h"
#include "engine/loan_life.h"

namespace {

using namespace velunara;

// A fixed period of ten years, then a follow-up whose unchanged instalment no longer covers the
// interest: the follow-up and each stress row run the full 1200 steps, the longest whole life.
Offer NeverRepaid(int index) {
    LoanConditions c;
    c.InitialLoan = 250000 + 1000 * index;
    c.NominalInterestRate = 0.035;
    c.InitialRepaymentRate = 0.001;
    c.RepaymentInterval = 1;
    c.AnnualExtraRepayment = 1200;
    c.ExtraRepaymentInterval = 12;
    c.InflationRate = 0.02;
    c.MaxTermYears = 10;
    c.MaxTermMonths = 0;
    Offer offer{{LimitGivenConditions(c, ConditionDriver::RepaymentRate)}, "Offer"};
    offer.Details.FollowUpRate = 0.09;
    offer.Details.SpecialRepayments = {{24, 5000}, {60, 5000}};
    return offer;
}

void BM_WholeLifeOfEightOffersWithStressRows(benchmark::State& state) {
    std::vector<Offer> offers;
    for (int i = 0; i < kMaxOffers; ++i) {
        offers.push_back(NeverRepaid(i));
    }
    int64_t steps = 0;
    for (auto _ : state) {
        steps = 0;
        for (const Offer& offer : offers) {
            const OfferOutcome outcome = EvaluateOffer(offer);
            steps += static_cast<int64_t>(outcome.Life.Steps.size()) - 1;
            benchmark::DoNotOptimize(outcome.Life.Stress.data());
        }
        benchmark::ClobberMemory();
    }
    // Every offer runs its fixed period and 1200 follow-up steps, unpaid.
    if (steps != kMaxOffers * (120 + kMaxFollowUpSteps)) {
        state.SkipWithError("the offers do not run their longest whole life");
    }
}
BENCHMARK(BM_WholeLifeOfEightOffersWithStressRows)->Unit(benchmark::kMillisecond);

// The annuity that repays a loan within `years`, monthly steps with extra and special
// repayments, the follow-up at a higher rate after ten years.
void BM_AnnuityForPayoffYears(benchmark::State& state) {
    const auto years = static_cast<int32_t>(state.range(0));
    Offer offer = NeverRepaid(0);
    offer.Details.FollowUpRate = 0.05;
    std::optional<double> annuity;
    for (auto _ : state) {
        annuity = AnnuityForPayoffYears(offer.Conditions, offer.Details, years);
        benchmark::DoNotOptimize(annuity);
    }
    if (!annuity) {
        state.SkipWithError("no annuity found");
    }
}
BENCHMARK(BM_AnnuityForPayoffYears)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
