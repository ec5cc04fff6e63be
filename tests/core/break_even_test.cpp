// SPDX-License-Identifier: GPL-3.0-or-later
// The break-even follow-up rate of two offers with different fixed-rate periods.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/break_even.h"
#include "engine/evaluate_loan.h"
#include "test_support.h"

namespace velunara {
namespace {

using test_support::AnnuityLoan;

struct OfferData {
    double loan;
    double ratePercent;
    double annuity;
    int years;
    std::optional<double> followUpPercent = std::nullopt;
    std::optional<double> followUpAnnuity = std::nullopt;
    std::vector<SpecialRepayment> specials = {};
    LoanCosts costs = {};
};

LoanEvaluation Evaluate(const OfferData& d) {
    Loan loan{AnnuityLoan(d.loan, d.ratePercent, d.annuity, d.years)};
    if (d.followUpPercent) {
        loan.Details.FollowUpRate = *d.followUpPercent * 0.01;
    }
    if (d.followUpAnnuity) {
        loan.Details.FollowUpChoice = FollowUpInstalment::Given;
        loan.Details.FollowUpAnnuity = *d.followUpAnnuity;
    }
    loan.Details.SpecialRepayments = d.specials;
    loan.Costs = d.costs;
    return EvaluateLoan(loan);
}

struct PairCase {
    const char* what;
    OfferData shorter;
    OfferData longer;
    BreakEvenHorizon horizon;
    std::optional<double> percent;  // the first rate of the grid at which the shorter costs more
};

// Expected rates from tests/fixtures/break_even/reference.py, which runs both schedules in decimal
// arithmetic and scans the follow-up rate in steps of 0.001 percentage points: the exact rate lies
// at most one step below the printed one.
const PairCase kPairs[] = {
    {"10 years at 3.4 % against 15 years at 3.8 %, to the end of the 15",
     {200000, 3.4, 900, 10},
     {200000, 3.8, 900, 15},
     BreakEvenHorizon::FixedPeriod,
     5.124},
    {"the same to full repayment, the longer going on at 4.5 %",
     {200000, 3.4, 900, 10},
     {200000, 3.8, 900, 15, 4.5},
     BreakEvenHorizon::Repaid,
     4.771},
    {"5 years with a fee against 10 years with an account fee",
     {150000, 3.1, 700, 5, std::nullopt, std::nullopt, {}, {1500, 0, 0}},
     {150000, 3.6, 700, 10, std::nullopt, std::nullopt, {}, {0, 0, 5}},
     BreakEvenHorizon::FixedPeriod,
     4.221},
    {"a given follow-up instalment and special repayments",
     {250000, 2.9, 1100, 8, std::nullopt, 1400, {{24, 5000}, {60, 5000}}},
     {250000, 3.5, 1100, 20},
     BreakEvenHorizon::FixedPeriod,
     6.355},
    {"100000 at 4 % for 3 years against 7 years at 4.75 %, to full repayment",
     {100000, 4.0, 555.55, 3},
     {100000, 4.75, 555.55, 7},
     BreakEvenHorizon::Repaid,
     5.014},
    {"the shorter dearer even at 0 %: 6 % for 5 years against 2 % for 10",
     {100000, 6.0, 800, 5},
     {100000, 2.0, 800, 10},
     BreakEvenHorizon::FixedPeriod,
     std::nullopt},
    {"the shorter repaid within its fixed period, cheaper at any rate",
     {100000, 2.0, 5000, 5},
     {100000, 5.0, 5000, 10},
     BreakEvenHorizon::FixedPeriod,
     std::nullopt},
};

TEST(BreakEven, AgreesWithABruteForceScanOfTheRate) {
    for (const PairCase& c : kPairs) {
        SCOPED_TRACE(c.what);
        const std::optional<double> rate =
            BreakEvenFollowUpRate(Evaluate(c.shorter), Evaluate(c.longer), c.horizon);
        ASSERT_EQ(rate.has_value(), c.percent.has_value());
        if (rate) {
            EXPECT_NEAR(*rate * 100.0, *c.percent, 0.01);
            // Below the grid rate, within one step of it.
            EXPECT_LE(*rate * 100.0, *c.percent + 1e-9);
            EXPECT_GT(*rate * 100.0, *c.percent - 0.001);
        }
    }
}

// At the rate found both offers cost the same to a cent or two; a ten-thousandth of a percentage
// point below it the shorter fixing is the cheaper one, as much above it the dearer one.
TEST(BreakEven, CostsBalanceAtTheRateAndTheOrderFlipsAroundIt) {
    for (const PairCase& c : kPairs) {
        if (!c.percent) {
            continue;
        }
        SCOPED_TRACE(c.what);
        const LoanEvaluation shorter = Evaluate(c.shorter);
        const LoanEvaluation longer = Evaluate(c.longer);
        const std::optional<double> rate = BreakEvenFollowUpRate(shorter, longer, c.horizon);
        ASSERT_TRUE(rate);
        const double months = BreakEvenHorizonMonths(longer, c.horizon);
        const double target = CostUntil(longer.Conditions, longer.Details, longer.Costs, months);
        EXPECT_NEAR(CostAtFollowUpRate(shorter, *rate, months), target, 0.021);
        // The rate is the lowest at which the shorter costs at least as much: the bisection's
        // bracket, 1e-10 wide, ends there.
        EXPECT_GE(CostAtFollowUpRate(shorter, *rate, months), target);
        EXPECT_LT(CostAtFollowUpRate(shorter, *rate - 1e-10, months), target);
        EXPECT_LT(CostAtFollowUpRate(shorter, *rate - 1e-6, months), target);
        EXPECT_GT(CostAtFollowUpRate(shorter, *rate + 1e-6, months), target);
    }
}

// The cost up to a horizon, by hand: 1000 at 12 % a year (1 % a month) with 300 a month and a fee
// of 10 and 1 a month. Month 1: interest 10.00, repayment 290.00, left 710.00; month 2: interest
// 7.10, repayment 292.90, left 417.10; month 3: interest 4.17, repayment 295.83, left 121.27;
// month 4: interest 1.21, the rest 121.27 repaid. Up to month 2: 17.10 + fees 12 + 417.10; to full
// repayment: 22.48 + fees 14. A horizon between two steps counts the steps before it.
TEST(BreakEven, CostUntilAddsInterestFeesAndTheLoanLeft) {
    const LoanConditions c = AnnuityLoan(1000, 12, 300, 10);
    const LoanCosts costs{10, 0, 1};
    EXPECT_DOUBLE_EQ(CostUntil(c, {}, costs, 2), 446.20);
    EXPECT_DOUBLE_EQ(CostUntil(c, {}, costs, 2.5), 446.20);
    EXPECT_DOUBLE_EQ(CostUntil(c, {}, costs, 0), 10.00 + 1000.00);
    EXPECT_DOUBLE_EQ(CostUntil(c, {}, costs, std::numeric_limits<double>::infinity()), 36.48);
}

// The rate exists only from the shorter fixed period to the longer one; the horizon of the fixed
// period is the longer offer's maximum term.
TEST(BreakEven, OnlyTheShorterFixedPeriodHasARate) {
    const LoanEvaluation ten = Evaluate({200000, 3.4, 900, 10});
    const LoanEvaluation fifteen = Evaluate({200000, 3.8, 900, 15});
    const LoanEvaluation alsoTen = Evaluate({200000, 3.0, 900, 10});
    EXPECT_FALSE(BreakEvenFollowUpRate(fifteen, ten, BreakEvenHorizon::FixedPeriod));
    // Until repaid a rate would balance two offers of the same period, but neither is the
    // shorter fixing.
    for (const BreakEvenHorizon horizon :
         {BreakEvenHorizon::FixedPeriod, BreakEvenHorizon::Repaid}) {
        EXPECT_FALSE(BreakEvenFollowUpRate(ten, alsoTen, horizon));
        EXPECT_FALSE(BreakEvenFollowUpRate(ten, ten, horizon));
    }
    EXPECT_DOUBLE_EQ(BreakEvenHorizonMonths(fifteen, BreakEvenHorizon::FixedPeriod), 180.0);
    EXPECT_TRUE(std::isinf(BreakEvenHorizonMonths(fifteen, BreakEvenHorizon::Repaid)));
}

}  // namespace
}  // namespace velunara
