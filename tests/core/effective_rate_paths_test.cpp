// SPDX-License-Identifier: GPL-3.0-or-later
// The effective-rate solver on cash flows that lead Newton's method astray: it must still find
// the rate, on both of its paths (whole months in order, and any months).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/calculate.h"
#include "engine/effective_rate.h"
#include "engine/loan_costs.h"
#include "test_support.h"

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
        // Bisection alone would need about 38 steps to narrow the whole range this far.
        EXPECT_LE(rate.Steps, 30);
    }
}

// Amounts near the largest number: their sum and their weighted time overflow, so the start at
// the payments' mean time is no number, and the solver must start elsewhere. The rate solves
// 1.7 (y + y^2) = 1 with y = 1 / (1 + X), worked in 50-digit decimals.
TEST(EffectiveRatePaths, AmountsNearTheLargestNumberStillGiveTheRate) {
    const std::vector<CashFlow> payments = {{12, 1.7e308}, {24, 1.7e308}};
    const EffectiveRate rate = SolveEffectiveRate(1e308, payments);
    ASSERT_EQ(rate.Error, EffectiveRateError::None);
    ASSERT_TRUE(rate.Rate);
    EXPECT_NEAR(*rate.Rate, 1.4064382416273381, 1e-10);
    // From the middle of the range searched, Newton's method needs few steps here too.
    EXPECT_LE(rate.Steps, 10);
}

// A loan's payments: from its start at the payments' mean time, Newton's method reaches the rate
// in a handful of steps on either path. A start far off, or a slope pointing the wrong way,
// still finds the rate by bisection, but only in many more steps.
TEST(EffectiveRatePaths, ALoansRateTakesAHandfulOfSteps) {
    const LoanConditions conditions =
        LimitGivenConditions(test_support::WorkedExample(), ConditionDriver::RepaymentRate);
    AmortisationSchedule schedule;
    LoanResults results;
    ComputeSchedule(conditions, schedule, results);
    const std::vector<CashFlow> wholeMonths =
        ScheduleCashFlows(schedule, schedule.StepCount, 0.0, true);
    std::vector<CashFlow> halfMonths = wholeMonths;
    for (CashFlow& flow : halfMonths) {
        flow.Month += 0.5;
    }
    for (const std::vector<CashFlow>* payments :
         std::initializer_list<const std::vector<CashFlow>*>{&wholeMonths, &halfMonths}) {
        for (const double payout : {100000.0, 98000.0, 90000.0}) {
            SCOPED_TRACE(payout);
            const EffectiveRate rate = SolveEffectiveRate(payout, *payments);
            ASSERT_TRUE(rate.Rate);
            long double discounted = 0;
            for (const CashFlow& flow : *payments) {
                discounted += flow.Amount * std::pow(1.0L + *rate.Rate, -flow.Month / 12.0L);
            }
            EXPECT_NEAR(static_cast<double>(discounted), payout, 1e-4);
            EXPECT_LE(rate.Steps, 4);
        }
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
