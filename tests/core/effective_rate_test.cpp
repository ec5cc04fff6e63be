// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "compare/offers.h"
#include "engine/calculate.h"
#include "engine/effective_rate.h"
#include "engine/loan_costs.h"

namespace velunara {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Days after the payout as months of a year of twelve equal months.
double DaysAsMonths(int days) {
    return days * 12.0 / 365.0;
}

TEST(SolveEffectiveRate, ReproducesPublishedWorkedExamples) {
    // The first three examples of the annex of the consumer-credit directive 98/7/EC (calendar
    // basis, the payment 546 days after the payout), and a bank's representative example:
    // 3,000 over 60 months at a fixed 11.30 % with a fee of 50, published APR 12.73 %; its
    // instalment 65.68 is the cent-rounded annuity 3000 * i / (1 - (1 + i)^-60), i = 0.113 / 12.
    struct Case {
        const char* name;
        double payout;
        std::vector<CashFlow> payments;
        double percent;
    };
    std::vector<CashFlow> bank;
    for (int month = 1; month <= 60; ++month) {
        bank.push_back({double(month), 65.68});
    }
    const Case cases[] = {
        {"one payment after 546 days", 1000, {{DaysAsMonths(546), 1200}}, 12.96},
        {"50 withheld for expenses", 950, {{DaysAsMonths(546), 1200}}, 16.90},  // published 16.9
        {"the 50 paid at the payout instead", 1000, {{0, 50}, {DaysAsMonths(546), 1200}}, 16.90},
        {"two payments after one and two years", 1000, {{12, 600}, {24, 600}}, 13.07},
        {"bank example with a fee", 3000 - 50, bank, 12.73},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EffectiveRate rate = SolveEffectiveRate(c.payout, c.payments);
        ASSERT_EQ(rate.Error, EffectiveRateError::None);
        ASSERT_TRUE(rate.Rate && rate.RoundedPercent);
        EXPECT_DOUBLE_EQ(*rate.RoundedPercent, c.percent);
    }
    // The third example is published as i = 0.1306623 (cut after seven decimals), solved by
    // algebra: 600 v + 600 v^2 = 1000 with v = 1 / (1 + i).
    const double i = *SolveEffectiveRate(1000, cases[3].payments).Rate;
    EXPECT_NEAR(i, 0.1306623, 1e-7);
    EXPECT_NEAR(i, 1200.0 / (std::sqrt(2760000.0) - 600.0) - 1.0, 1e-12);
}

TEST(SolveEffectiveRate, ReportsCashFlowsWithoutARate) {
    struct Case {
        const char* name;
        double payout;
        std::vector<CashFlow> payments;
        EffectiveRateError error;
    };
    const Case cases[] = {
        {"fee as large as the payout", 0, {{1, 100}}, EffectiveRateError::NoPayout},
        {"fee above the payout", -50, {{1, 100}}, EffectiveRateError::NoPayout},
        {"a fee at month 0 takes the payout",
         100,
         {{0, 100}, {1, 100}},
         EffectiveRateError::NoPayout},
        {"no payments", 100, {}, EffectiveRateError::NoPayments},
        {"only zero payments", 100, {{1, 0}, {2, 0}}, EffectiveRateError::NoPayments},
        {"negative payment", 100, {{1, -5}, {2, 200}}, EffectiveRateError::InvalidCashFlow},
        {"negative month", 100, {{-1, 50}, {2, 200}}, EffectiveRateError::InvalidCashFlow},
        {"month not a number", 100, {{kNaN, 50}}, EffectiveRateError::InvalidCashFlow},
        {"amount infinite", 100, {{1, kInf}}, EffectiveRateError::InvalidCashFlow},
        {"payout not a number", kNaN, {{1, 100}}, EffectiveRateError::InvalidCashFlow},
        {"a cent lent, a billion back", 0.01, {{1, 1e9}}, EffectiveRateError::OutOfRange},
        {"a billion lent, a cent back", 1e9, {{1, 0.01}}, EffectiveRateError::OutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EffectiveRate rate = SolveEffectiveRate(c.payout, c.payments);
        EXPECT_EQ(rate.Error, c.error);
        EXPECT_FALSE(rate.Rate.has_value());
        EXPECT_FALSE(rate.RoundedPercent.has_value());
    }
}

TEST(SolveEffectiveRate, SolvesTheLongestScheduleAndEqualPayments) {
    // 1200 monthly payments of 1 against a payout of their sum: exactly 0 %.
    std::vector<CashFlow> flat;
    for (int month = 1; month <= 1200; ++month) {
        flat.push_back({double(month), 1.0});
    }
    EffectiveRate rate = SolveEffectiveRate(1200, flat);
    ASSERT_TRUE(rate.Rate);
    EXPECT_NEAR(*rate.Rate, 0.0, 1e-10);
    EXPECT_EQ(*rate.RoundedPercent, 0.0);
    EXPECT_FALSE(std::signbit(*rate.RoundedPercent));
    // Payments of less than the payout: a negative rate.
    rate = SolveEffectiveRate(1300, flat);
    ASSERT_TRUE(rate.Rate);
    EXPECT_LT(*rate.Rate, 0.0);
}

TEST(RoundRatePercent, RoundsTheSecondDecimalHalvesUp) {
    struct Case {
        double rate;
        double percent;
    };
    const Case cases[] = {
        {0.12345, 12.35},        // held as 0.123449999..., still a half
        {0.1234499, 12.34},      // clearly below the half
        {0.0123500001, 1.24},    // just above the half
        {0.0000499, 0.0},        // below a half basis point
        {0.00005, 0.01},         // a half basis point
        {-0.12345, -12.35},      // halves away from zero
        {0.069133995058, 6.91},  // the rate goes in as a fraction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_DOUBLE_EQ(RoundRatePercent(c.rate), c.percent);
    }
}

// Conditions as a calculation leaves them, with the annuity as given.
LoanConditions Conditions(double loan, double rate, double annuity, int32_t interval,
                          int32_t fixedYears, double extra = 0.0, int32_t extraInterval = 12) {
    LoanConditions c;
    c.InitialLoan = loan;
    c.NominalInterestRate = rate;
    c.Annuity = annuity;
    c.InitialRepaymentRate = 0;
    c.RepaymentInterval = interval;
    c.AnnualExtraRepayment = extra;
    c.ExtraRepaymentInterval = extraInterval;
    c.InflationRate = 0;
    c.MaxTermYears = fixedYears;
    c.MaxTermMonths = 0;
    return LimitGivenConditions(c, ConditionDriver::Annuity);
}

LoanEffectiveRates RatesOf(const LoanConditions& conditions, const LoanCosts& costs) {
    AmortisationSchedule fixed;
    LoanResults results;
    ComputeSchedule(conditions, fixed, results);
    return ComputeLoanEffectiveRates(conditions, fixed, CompleteRepaymentLife(conditions, {}),
                                     costs);
}

TEST(LoanEffectiveRates, IncludeFeesDisagioAndMonthlyFees) {
    // Expected values from tests/fixtures/effective_rate/reference.py, run by hand: it rebuilds
    // the schedule from the loan rules and solves the rate with 60-digit decimals by bisection.
    struct Case {
        const char* name;
        LoanConditions conditions;
        LoanCosts costs;
        double payout;
        double complete;  // X as a fraction
        double completePercent;
        double fixed;
        double fixedPercent;
    };
    const Case cases[] = {
        // 100,000 at 4 % with 2 % repayment a year, 10 years fixed, 5 % disagio: the disagio
        // weighs more over the shorter period.
        {"disagio",
         Conditions(100000, 0.04, 500, 1, 10),
         {0, 0.05, 0},
         95000,
         0.045522149172,
         4.55,
         0.048031445232,
         4.80},
        // 200,000 at 3.5 %, quarterly steps, 2,000 extra a year, 15 years fixed, a fee of 1,500
        // and 5 a month.
        {"fee and monthly fee, quarterly",
         Conditions(200000, 0.035, 916.67, 3, 15, 2000, 12),
         {1500, 0, 5},
         198500,
         0.036741338428,
         3.67,
         0.036734636783,
         3.67},
        // 0 % nominal, 12,000 in 120 instalments of 100, a fee of 300, 5 years fixed.
        {"fee at 0 %",
         Conditions(12000, 0.0, 100, 1, 5),
         {300, 0, 0},
         11700,
         0.005055463815,
         0.51,
         0.006752185940,
         0.68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoanEffectiveRates rates = RatesOf(c.conditions, c.costs);
        EXPECT_DOUBLE_EQ(rates.Payout, c.payout);
        ASSERT_TRUE(rates.Complete.Rate && rates.FixedPeriod.Rate);
        EXPECT_NEAR(*rates.Complete.Rate, c.complete, 1e-10);
        EXPECT_NEAR(*rates.FixedPeriod.Rate, c.fixed, 1e-10);
        EXPECT_DOUBLE_EQ(*rates.Complete.RoundedPercent, c.completePercent);
        EXPECT_DOUBLE_EQ(*rates.FixedPeriod.RoundedPercent, c.fixedPercent);
    }
}

TEST(LoanEffectiveRates, WithoutCostsEqualTheCompoundedNominalRate) {
    // Both rates equal (1 + r m / 12)^(12 / m) - 1 up to the cent rounding of the schedule, for
    // monthly, quarterly and yearly steps, repaid within or after the fixed period.
    struct Case {
        LoanConditions conditions;
    };
    const Case cases[] = {
        {Conditions(100000, 0.06, 2000, 1, 20)},       // the worked example, repaid early
        {Conditions(250000, 0.0375, 1093.75, 1, 10)},  // 10 years fixed of about 30
        {Conditions(80000, 0.0499, 3000, 3, 5)},       // quarterly
        {Conditions(150000, 0.0925, 2000, 12, 3)},     // yearly
        {Conditions(50000, 0.0, 500, 1, 2)},           // 0 %
    };
    for (const Case& c : cases) {
        const LoanConditions& k = c.conditions;
        SCOPED_TRACE(::testing::Message()
                     << k.NominalInterestRate << " every " << k.RepaymentInterval << " months");
        const double m = k.RepaymentInterval;
        const double expected = std::pow(1.0 + k.NominalInterestRate * m / 12.0, 12.0 / m) - 1.0;
        const LoanEffectiveRates rates = RatesOf(k, {});
        EXPECT_DOUBLE_EQ(rates.Payout, k.InitialLoan);
        ASSERT_TRUE(rates.Complete.Rate && rates.FixedPeriod.Rate);
        EXPECT_NEAR(*rates.Complete.Rate, expected, 1e-6);
        EXPECT_NEAR(*rates.FixedPeriod.Rate, expected, 1e-6);
        EXPECT_DOUBLE_EQ(*rates.Complete.RoundedPercent, RoundRatePercent(expected));
        EXPECT_DOUBLE_EQ(*rates.FixedPeriod.RoundedPercent, RoundRatePercent(expected));
        EXPECT_DOUBLE_EQ(rates.FixedPeriodFees, 0.0);
    }
}

TEST(LoanEffectiveRates, FollowTheWholeLifeAtTheNominalRate) {
    // Special repayments and repayment-free months are payments at the nominal rate: without
    // costs both rates stay the compounded nominal rate. A follow-up rate does not enter the rate
    // until repaid (the nominal rate is assumed to stay), but it does enter the total cost.
    Offer offer{{Conditions(200000, 0.04, 900, 1, 10)}, ""};
    offer.Details.SpecialRepayments = {{12, 10000}, {61, 5000}};
    offer.Details.RepaymentFreeMonths = 6;
    const double compounded = std::pow(1.0 + 0.04 / 12.0, 12.0) - 1.0;
    const OfferOutcome same = EvaluateOffer(offer);
    offer.Details.FollowUpRate = 0.07;
    const OfferOutcome higher = EvaluateOffer(offer);
    for (const OfferOutcome* o : {&same, &higher}) {
        ASSERT_TRUE(o->Rates.Complete.Rate && o->Rates.FixedPeriod.Rate);
        EXPECT_NEAR(*o->Rates.Complete.Rate, compounded, 1e-6);
        EXPECT_NEAR(*o->Rates.FixedPeriod.Rate, compounded, 1e-6);
    }
    const auto sameCost = same.WholeLifeCost;
    const auto higherCost = higher.WholeLifeCost;
    ASSERT_TRUE(sameCost && higherCost);
    EXPECT_DOUBLE_EQ(*sameCost, same.Life.Result.InterestSum);
    EXPECT_GT(*higherCost, *sameCost + 1000);

    // A monthly fee over the whole life counts every month until repaid.
    offer.Costs.MonthlyFee = 10;
    const OfferOutcome fees = EvaluateOffer(offer);
    EXPECT_NEAR(*fees.WholeLifeCost,
                fees.Life.Result.InterestSum + 10.0 * fees.Life.Result.TermMonths, 1e-6);
}

TEST(LoanEffectiveRates, ExplainWhenARateDoesNotExist) {
    // A fee as large as the loan leaves no payout.
    LoanEffectiveRates rates = RatesOf(Conditions(1000, 0.05, 100, 1, 1), {1000, 0, 0});
    EXPECT_EQ(rates.Payout, 0.0);
    EXPECT_EQ(rates.Complete.Error, EffectiveRateError::NoPayout);
    EXPECT_EQ(rates.FixedPeriod.Error, EffectiveRateError::NoPayout);
    // So does a disagio of 100 %.
    rates = RatesOf(Conditions(1000, 0.05, 100, 1, 1), {0, 1.0, 0});
    EXPECT_EQ(rates.FixedPeriod.Error, EffectiveRateError::NoPayout);

    // The longest schedule: 1200 steps that repay almost nothing are not a complete repayment;
    // over the fixed period the remaining loan is paid at its end and the rate is the nominal
    // one compounded.
    const LoanConditions longest = Conditions(250000, 0.01, 208.36, 1, 100);
    rates = RatesOf(longest, {});
    EXPECT_EQ(rates.Complete.Error, EffectiveRateError::NotRepaid);
    ASSERT_TRUE(rates.FixedPeriod.Rate);
    EXPECT_NEAR(*rates.FixedPeriod.Rate, std::pow(1.0 + 0.01 / 12.0, 12.0) - 1.0, 1e-6);
}

TEST(LoanCosts, LimitsAndFees) {
    EXPECT_TRUE(ValidLoanCosts({}));
    EXPECT_TRUE(ValidLoanCosts({kLargestAmount, 1.0, kLargestAmount}));
    EXPECT_FALSE(ValidLoanCosts({-0.01, 0, 0}));
    EXPECT_FALSE(ValidLoanCosts({0, 1.0001, 0}));
    EXPECT_FALSE(ValidLoanCosts({0, 0, kNaN}));
    EXPECT_FALSE(ValidLoanCosts({kInf, 0, 0}));
    // 2.5 % of 123,456.78 is 3,086.4195: 3,086.42 withheld; 100 fee; 12 months of 4.50.
    const LoanCosts costs{100, 0.025, 4.5};
    EXPECT_DOUBLE_EQ(DisagioAmount(123456.78, 0.025), 3086.42);
    EXPECT_DOUBLE_EQ(LoanPayout(123456.78, costs), 120270.36);
    EXPECT_DOUBLE_EQ(LoanFees(123456.78, costs, 12), 3240.42);
}

// A fee or a disagio that takes the whole loan leaves nothing to borrow; a cent of payout does.
TEST(LoanCosts, CostsThatLeaveNoPayout) {
    struct Case {
        double loan;
        LoanCosts costs;
        bool leavesPayout;
    };
    const Case cases[] = {
        {1000, {}, true},
        {1000, {999.99, 0, 0}, true},
        {1000, {1000, 0, 0}, false},
        {1000, {0, 1.0, 0}, false},
        {1000, {500, 0.5, 0}, false},
        {1000, {499.99, 0.5, 5000}, true},  // the monthly fee is paid later, not withheld
        {100000, {kLargestAmount, 0, 0}, false},
        {kLargestAmount, {kLargestAmount, 0, 0}, false},
        // 99.99 % of 1 000.01 is 999.909999: 999.91 withheld, 0.10 paid out.
        {1000.01, {0, 0.9999, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loan << " " << c.costs.Fee << " " << c.costs.Disagio);
        EXPECT_EQ(CostsLeavePayout(c.loan, c.costs), c.leavesPayout);
    }
}

}  // namespace
}  // namespace velunara
