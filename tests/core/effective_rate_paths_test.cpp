// SPDX-License-Identifier: GPL-3.0-or-later
// The effective-rate solver on cash flows that lead Newton's method astray: it must still find
// the rate, on both of its paths (whole months in order, and any months).
#include <gtest/gtest.h>

#include <vector>

#include "engine/effective_rate.h"

namespace velunara {
namespace {

// A payment decades after the others at a rate below zero: from where the solver starts, the far
// payment's steep discount factor lets each Newton step move the rate by about one over its
// time, so that it creeps towards the root. Expected rates from bisection in 80-digit decimals
// of payout = sum of payment x (1 + X)^(-month / 12).
TEST(EffectiveRatePaths, FindsTheRateWhereNewtonsMethodCreeps) {
    struct Case {
        const char* what;
        double payout;
        std::vector<CashFlow> payments;
        double rate;
        double percent;
    };
    const Case cases[] = {
        {"100 after a month, 1 after a hundred years",
         1000,
         {{1, 100}, {1200, 1}},
         -0.0657559971278524,
         -6.58},
        {"the same half a month later",
         1000,
         {{0.5, 100}, {1200.5, 1}},
         -0.0657324864449027,
         -6.57},
        {"5 after fifty years", 1000, {{1, 100}, {600, 5}}, -0.0986303279271838, -9.86},
        {"10 after a hundred years", 1000, {{1, 100}, {1200, 10}}, -0.0439967075085349, -4.40},
        {"a smaller payout", 200, {{1, 100}, {1200, 1}}, -0.0449706537570263, -4.50},
        // The start lies below the lowest rate searched; there the far payment's discount factor
        // overflows, and Newton's step is no number.
        {"a thousandth after a hundred years",
         1000,
         {{1, 100}, {1200, 0.001}},
         -0.1281071369400134,
         -12.81},
        {"a thousandth after two hundred years",
         1000,
         {{1, 100}, {2400, 0.001}},
         -0.0662509562373755,
         -6.63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EffectiveRate rate = SolveEffectiveRate(c.payout, c.payments);
        ASSERT_EQ(rate.Error, EffectiveRateError::None);
        ASSERT_TRUE(rate.Rate && rate.RoundedPercent);
        EXPECT_NEAR(*rate.Rate, c.rate, 1e-10);
        EXPECT_EQ(*rate.RoundedPercent, c.percent);
    }
}

// Payments need not come in order of time. Carried from payment to payment backwards, a far
// payment's discount factor would run to zero at the highest rate searched and could not come
// back: the solver must not take its quick path for them. Expected rate from bisection in
// 80-digit decimals, as above.
TEST(EffectiveRatePaths, PaymentsOutOfOrderGiveTheRateOfThePaymentsInOrder) {
    const std::vector<std::vector<CashFlow>> orders = {
        {{12, 1100}, {1200, 1}},
        {{1200, 1}, {12, 1100}},
    };
    for (const std::vector<CashFlow>& payments : orders) {
        SCOPED_TRACE(payments.front().Month);
        const EffectiveRate rate = SolveEffectiveRate(1000, payments);
        ASSERT_EQ(rate.Error, EffectiveRateError::None);
        ASSERT_TRUE(rate.Rate && rate.RoundedPercent);
        EXPECT_NEAR(*rate.Rate, 0.1000000798217141, 1e-10);
        EXPECT_EQ(*rate.RoundedPercent, 10.0);
    }
}

}  // namespace
}  // namespace velunara
