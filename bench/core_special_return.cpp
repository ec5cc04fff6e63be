// SPDX-License-Identifier: GPL-3.0-or-later
// What the special repayments of eight offers earn: four each, every one weighed by a whole life
// without it of some 800 monthly steps (goal: well below 50 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "compare/offers.h"
#include "engine/calculate.h"
#include "engine/special_return.h"

namespace {

using namespace velunara;

// Monthly steps that barely repay and four special repayments; the follow-up rate is the fixed
// rate, so that each whole life runs some 800 steps (of at most 1200 after the fixed period)
// and is repaid, and every return is solved.
OfferOutcome LongOffer(int index) {
    LoanConditions c;
    c.InitialLoan = 250000 + 1000 * index;
    c.NominalInterestRate = 0.035 + 0.001 * index;
    c.InitialRepaymentRate = 0.00015;
    c.RepaymentInterval = 1;
    c.MaxTermYears = 5 * (index + 1);
    Offer offer{{LimitGivenConditions(c, ConditionDriver::RepaymentRate)}, {}};
    offer.Details.SpecialRepayments = {{12, 5000}, {36, 5000}, {60, 2500}, {120, 10000}};
    offer.Details.FollowUpRate = c.NominalInterestRate;
    return EvaluateOffer(offer);
}

void BM_SpecialReturnsOfEightOffers(benchmark::State& state) {
    std::vector<OfferOutcome> offers;
    for (int i = 0; i < kMaxOffers; ++i) {
        offers.push_back(LongOffer(i));
    }
    int specials = 0;
    int rates = 0;
    for (auto _ : state) {
        specials = 0;
        rates = 0;
        for (const OfferOutcome& o : offers) {
            const std::vector<SpecialReturn> returns =
                ComputeSpecialReturns(o.Conditions, o.Details, o.Life);
            benchmark::DoNotOptimize(returns.data());
            specials += static_cast<int>(returns.size());
            for (const SpecialReturn& r : returns) {
                rates += r.Return.Rate ? 1 : 0;
            }
        }
    }
    if (specials != 32) {
        state.SkipWithError("not all 32 special repayments");
    }
    // Special repayments whose return was solved, not missing for a loan that is not repaid.
    state.counters["rates"] = rates;
}
BENCHMARK(BM_SpecialReturnsOfEightOffers)->Unit(benchmark::kMillisecond);

}  // namespace
