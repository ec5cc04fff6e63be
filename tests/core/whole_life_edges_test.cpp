// SPDX-License-Identifier: GPL-3.0-or-later
// The details of a loan's whole life at their lower limits and together: special repayments
// inside the repayment-free months, a target term or a follow-up term of zero years or less (as a
// hand-edited settings file may hold them), and the smallest details at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "compare/offers.h"
#include "compare/offers_section.h"
#include "engine/calculate.h"
#include "engine/evaluate_loan.h"
#include "engine/loan_life.h"
#include "test_support.h"

namespace velunara {
namespace {

using test_support::AnnuityLoan;

// 100,000 at 6 % with 2,000 a month and the first three months free of repayment: 500 interest
// a month; a special repayment is paid in the month it falls due, free or not; the month after
// the free ones repays 2,000 less the interest on the balance then. Worked out by hand.
TEST(WholeLifeEdges, SpecialRepaymentsInsideTheRepaymentFreeMonthsArePaid) {
    struct Case {
        const char* what;
        int interval;
        int freeMonths;
        std::vector<SpecialRepayment> specials;
        std::vector<double> repayments;  // of the first steps
        std::vector<double> balances;    // after them
    };
    const Case cases[] = {
        {"none", 1, 3, {}, {0, 0, 0, 1500}, {100000, 100000, 100000, 98500}},
        {"in the second free month",
         1,
         3,
         {{2, 1000}},
         {0, 1000, 0, 1505},
         {100000, 99000, 99000, 97495}},
        {"in the last free month",
         1,
         3,
         {{3, 1000}},
         {0, 0, 1000, 1505},
         {100000, 100000, 99000, 97495}},
        {"in the first month that repays",
         1,
         3,
         {{4, 1000}},
         {0, 0, 0, 2500},
         {100000, 100000, 100000, 97500}},
        {"two in one free month add up",
         1,
         3,
         {{1, 600}, {1, 400}},
         {1000, 0, 0, 1505},
         {99000, 99000, 99000, 97495}},
        // Quarterly steps, four free months: the special of month 2 is paid with the step that
        // ends in month 3, which is free; the step ending in month 6 repays 6,000 less interest.
        {"between the ends of free quarterly steps",
         3,
         4,
         {{2, 1000}},
         {1000, 6000 - 1485},
         {99000, 94485}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        LoanDetails d;
        d.RepaymentFreeMonths = t.freeMonths;
        d.SpecialRepayments = t.specials;
        const LoanConditions c = AnnuityLoan(100000, 6, 2000, 10, 0, t.interval);
        AmortisationSchedule s;
        LoanResults r;
        ComputeDetailedSchedule(c, LimitLoanDetails(d), s, r);
        for (size_t k = 0; k < t.repayments.size(); ++k) {
            EXPECT_DOUBLE_EQ(s.RepaymentPaid[k + 1], t.repayments[k]) << "step " << k + 1;
            EXPECT_DOUBLE_EQ(s.Balance[k + 1], t.balances[k]) << "step " << k + 1;
        }
        // The whole life runs the same steps.
        const LoanLife life = ComputeLoanLife(c, LimitLoanDetails(d));
        for (size_t k = 0; k < t.repayments.size(); ++k) {
            EXPECT_DOUBLE_EQ(life.Steps[k + 1].Repayment, t.repayments[k]) << "step " << k + 1;
        }
    }

    // A special repayment larger than the loan in a free month repays it there, and no more.
    LoanDetails d;
    d.RepaymentFreeMonths = 3;
    d.SpecialRepayments = {{2, 250000}};
    const LoanEvaluation e = EvaluateLoan({AnnuityLoan(100000, 6, 2000, 10), d, {}});
    EXPECT_EQ(e.Schedule.StepCount, 2);
    EXPECT_DOUBLE_EQ(e.Schedule.RepaymentPaid[2], 100000.0);
    EXPECT_DOUBLE_EQ(e.Results.RemainingLoan, 0.0);
    EXPECT_DOUBLE_EQ(e.Results.InterestSum, 1000.0);
    EXPECT_TRUE(e.Life.Result.Repaid);
    EXPECT_EQ(e.Life.Result.TermMonths, 2);
    EXPECT_FALSE(e.Life.FollowUpAnnuity);
}

// The extraordinary repayment at the lower limit of its interval, every month: 1,200 a year are
// 100 a month, so that 10,000 at 0 % with 1,000 a month are repaid with 1,100 a month in ten
// months, the last one repaying the 100 left. An interval of 0 months is taken as one month.
TEST(WholeLifeEdges, ExtraRepaymentsEveryMonth) {
    for (const int extraInterval : {1, 0}) {
        SCOPED_TRACE(extraInterval);
        LoanConditions c = AnnuityLoan(10000, 0, 1000, 10);
        c.AnnualExtraRepayment = 1200;
        c.ExtraRepaymentInterval = extraInterval;
        c = LimitGivenConditions(c, ConditionDriver::Annuity);
        EXPECT_EQ(c.ExtraRepaymentInterval, 1);
        EXPECT_DOUBLE_EQ(c.ExtraRepaymentPerInterval, 100.0);
        const LoanLife life = ComputeLoanLife(c, {});
        ASSERT_EQ(life.Steps.size(), 11u);
        for (size_t k = 1; k <= 9; ++k) {
            EXPECT_DOUBLE_EQ(life.Steps[k].Repayment, 1100.0) << k;
        }
        EXPECT_DOUBLE_EQ(life.Steps[10].Repayment, 100.0);
        EXPECT_EQ(life.Result.TermMonths, 10);
    }
}

// A target term of zero years or less: no annuity repays within it; the limited details make it
// one year, the least the field holds, so that such a term from a file solves for one year.
TEST(WholeLifeEdges, ATargetTermOfZeroYearsOrLessIsOneYear) {
    const LoanConditions c = AnnuityLoan(100000, 6, 2000, 10);
    for (const int32_t years : {0, -3, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(years);
        EXPECT_FALSE(AnnuityForPayoffYears(c, {}, years));
        LoanDetails d;
        d.PayoffYears = years;
        EXPECT_EQ(LimitLoanDetails(d).PayoffYears, 1);
    }
    const auto oneYear = AnnuityForPayoffYears(c, {}, 1);
    ASSERT_TRUE(oneYear);
    LoanDetails zero;
    zero.PayoffYears = 0;
    const LoanEvaluation e = EvaluateLoan({c, zero, {}});
    EXPECT_EQ(e.Details.PayoffYears, 1);
    EXPECT_DOUBLE_EQ(e.Conditions.Annuity, *oneYear);
    EXPECT_TRUE(e.Life.Result.Repaid);
    EXPECT_EQ(e.Life.Result.TermMonths, 12);
}

// A special repayment that repays the whole loan within the target term: every annuity meets the
// term, and the smallest one is the interest-only annuity to the cent, never less. 10,002.98 at
// 6 % owes 50.0149 a month: 50.01, and not 50.02 as rounding to a tenth of a cent first would give.
TEST(WholeLifeEdges, ASpecialRepaymentOfTheWholeLoanLeavesTheInterestOnlyAnnuity) {
    const LoanConditions c = AnnuityLoan(10002.98, 6, 100, 10);
    LoanDetails d;
    d.SpecialRepayments = {{6, 10002.98}};
    EXPECT_EQ(AnnuityForPayoffYears(c, d, 1), 50.01);
}

// Repayment-free months that leave a single month of the target term: the annuity must repay the
// loan and that month's interest at once, 100,000 + 500, and one cent less leaves a cent for the
// month after the term. A loan and rate beyond every field give no annuity rather than a search
// over amounts no field holds.
TEST(WholeLifeEdges, ATargetTermWithASingleMonthLeftToRepay) {
    const LoanConditions c = AnnuityLoan(100000, 6, 2000, 10);
    LoanDetails d;
    d.RepaymentFreeMonths = 11;
    d.PayoffYears = 1;
    const auto annuity = AnnuityForPayoffYears(c, d, 1);
    ASSERT_TRUE(annuity);
    EXPECT_DOUBLE_EQ(*annuity, 100500.0);
    const LoanEvaluation e = EvaluateLoan({c, d, {}});
    EXPECT_DOUBLE_EQ(e.Conditions.Annuity, 100500.0);
    EXPECT_EQ(e.Life.Result.TermMonths, 12);
    LoanConditions less = e.Conditions;
    less.Annuity = 100499.99;
    EXPECT_EQ(
        ComputeLoanLife(LimitGivenConditions(less, ConditionDriver::Annuity), d).Result.TermMonths,
        13);
    d.RepaymentFreeMonths = 12;
    EXPECT_FALSE(AnnuityForPayoffYears(c, d, 1));

    LoanConditions beyond = c;
    beyond.InitialLoan = 1e13;
    beyond.NominalInterestRate = 1e4;  // 1,000,000 %
    beyond.StepInterestRate = beyond.NominalInterestRate * kOneTwelfth;
    EXPECT_FALSE(AnnuityForPayoffYears(beyond, {}, 1));
}

// "Repay the rest in 0 years": the engine finds no instalment that repays in no time and reports
// the loan as not repaid after its fixed period; the limited details make it one year.
TEST(WholeLifeEdges, RepayingTheRestInZeroYearsOrLessTakesOneYear) {
    const LoanConditions c = AnnuityLoan(100000, 4.5, 458.33, 1);
    LoanDetails d;
    d.FollowUpRate = 0.08;
    d.FollowUpChoice = FollowUpInstalment::PayoffYears;
    d.FollowUpYears = 1;
    const LoanLife oneYear = ComputeLoanLife(c, d);
    ASSERT_TRUE(oneYear.FollowUpAnnuity);
    EXPECT_TRUE(oneYear.Result.Repaid);
    EXPECT_EQ(oneYear.Result.TermMonths, 24);

    for (const int32_t years : {0, -5}) {
        SCOPED_TRACE(years);
        d.FollowUpYears = years;
        const LoanLife none = ComputeLoanLife(c, d);
        EXPECT_FALSE(none.FollowUpAnnuity);
        EXPECT_FALSE(none.Result.Repaid);
        EXPECT_EQ(none.Result.TermMonths, 12);
        EXPECT_EQ(none.Steps.size(), 13u);  // the start and the fixed period
        for (const LifeScenario& stress : none.Stress) {
            EXPECT_FALSE(stress.Repaid);
        }

        EXPECT_EQ(LimitLoanDetails(d).FollowUpYears, 1);
        const LoanEvaluation e = EvaluateLoan({c, d, {}});
        ASSERT_TRUE(e.Life.FollowUpAnnuity);
        EXPECT_DOUBLE_EQ(*e.Life.FollowUpAnnuity, *oneYear.FollowUpAnnuity);
        EXPECT_EQ(e.Life.Result.TermMonths, 24);
    }
    // Unused, a term of zero years stays as it is; one below zero becomes zero.
    d.FollowUpChoice = FollowUpInstalment::Given;
    d.FollowUpYears = 0;
    EXPECT_EQ(LimitLoanDetails(d).FollowUpYears, 0);
    d.FollowUpYears = -5;
    EXPECT_EQ(LimitLoanDetails(d).FollowUpYears, 0);
}

// Target terms and follow-up terms of zero years or less, and repayment-free months below zero,
// as a hand-edited settings file holds them: the offers read them limited to their fields.
TEST(WholeLifeEdges, HandEditedTermsOfZeroOrLessReadAsOneYear) {
    Offer offer;
    offer.Conditions = AnnuityLoan(100000, 6, 2000, 10);
    offer.Name = "Edited";
    offer.Details.PayoffYears = 7;
    offer.Details.RepaymentFreeMonths = 2;
    offer.Details.FollowUpRate = 0.05;
    offer.Details.FollowUpChoice = FollowUpInstalment::PayoffYears;
    offer.Details.FollowUpYears = 9;
    const std::string entry = FormatOfferEntry(offer, '.');
    const auto details = FormatOfferDetailsEntry(offer, '.');
    ASSERT_TRUE(details);
    ASSERT_TRUE(details->starts_with("1;2;7;0.05;2;0;9;")) << *details;
    const std::string rest = details->substr(std::string("1;2;7;0.05;2;0;9;").size());

    const struct {
        const char* fields;  // free months to follow-up years, as edited
        int32_t freeMonths;
        int32_t payoffYears;
        int32_t followUpYears;
    } cases[] = {
        {"1;2;0;0.05;2;0;9;", 2, 1, 9},
        {"1;2;-3;0.05;2;0;0;", 2, 1, 1},
        {"1;-1;7;0.05;2;0;-4;", 0, 7, 1},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.fields);
        const std::string bytes =
            "[Offers]\r\nCount=1\r\nOffer1=" + entry + "\r\nOffer1Life=" + t.fields + rest + "\r\n";
        const std::vector<Offer> read = ReadOffersSection(bytes, 0);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].Details.RepaymentFreeMonths, t.freeMonths);
        EXPECT_EQ(read[0].Details.PayoffYears, t.payoffYears);
        EXPECT_EQ(read[0].Details.FollowUpYears, t.followUpYears);
        // The stored target term is the one the offer is solved for.
        const OfferOutcome outcome = EvaluateOffer(read[0]);
        const auto annuity =
            AnnuityForPayoffYears(read[0].Conditions, read[0].Details, t.payoffYears);
        ASSERT_TRUE(annuity);
        EXPECT_DOUBLE_EQ(outcome.Conditions.Annuity, *annuity);
        EXPECT_TRUE(outcome.Life.Result.Repaid);
        EXPECT_LE(outcome.Life.Result.TermMonths, 12 * t.payoffYears);
    }
}

// The smallest details together: the annuity solved for a target term repays the loan over its
// whole life within it, and one cent less does not (unless it would lie below the interest).
TEST(WholeLifeEdges, SmallestDetailsTogetherStillMeetTheTargetTermToTheCent) {
    struct Case {
        const char* what;
        LoanConditions conditions;
        LoanDetails details;
    };
    const auto details = [](int freeMonths, std::vector<SpecialRepayment> specials, int payoff,
                            std::optional<double> followUpRate, int followUpYears) {
        LoanDetails d;
        d.RepaymentFreeMonths = freeMonths;
        d.SpecialRepayments = std::move(specials);
        d.PayoffYears = payoff;
        d.FollowUpRate = followUpRate;
        if (followUpYears > 0) {
            d.FollowUpChoice = FollowUpInstalment::PayoffYears;
            d.FollowUpYears = followUpYears;
        }
        return d;
    };
    const Case cases[] = {
        {"one free month, the smallest special, one year", AnnuityLoan(10000, 5, 100, 10),
         details(1, {{1, 0.01}}, 1, std::nullopt, 0)},
        // The rest must be paid off in the month: a few cents may remain, as 0.01 a month then
        // repays them within the year.
        {"a fixed period of one month, the rest at 0 % within a year",
         AnnuityLoan(10000, 5, 100, 0, 1), details(0, {}, 1, 0.0, 1)},
        {"half a year fixed, the rest at a higher rate within a year",
         AnnuityLoan(10000, 5, 100, 0, 6), details(1, {{1, 0.01}}, 1, 0.07, 1)},
        {"quarterly steps, a free quarter, the largest special month",
         AnnuityLoan(50000, 3, 100, 2, 0, 3), details(3, {{28800, 1000}}, 1, 0.04, 1)},
        {"a special repayment of the whole loan in the last free month",
         AnnuityLoan(20000, 4, 100, 5), details(2, {{2, 20000}}, 1, std::nullopt, 0)},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const LoanEvaluation e = EvaluateLoan({t.conditions, t.details, {}});
        const int32_t limit = 12 * *e.Details.PayoffYears;
        ASSERT_TRUE(e.Life.Result.Repaid);
        EXPECT_LE(e.Life.Result.TermMonths, limit);
        EXPECT_GE(e.Life.Result.TermMonths, 1);

        const double interest = RoundTiesEven(
            t.conditions.NominalInterestRate * kOneTwelfth * t.conditions.InitialLoan, 2);
        LoanConditions less = e.Conditions;
        less.Annuity = RoundTiesEven(e.Conditions.Annuity - 0.01, 2);
        if (less.Annuity < interest) {
            continue;
        }
        less = LimitGivenConditions(less, ConditionDriver::Annuity);
        const LoanLife shorter = ComputeLoanLife(less, e.Details);
        EXPECT_TRUE(!shorter.Result.Repaid || shorter.Result.TermMonths > limit)
            << e.Conditions.Annuity << " repays in " << e.Life.Result.TermMonths << ", "
            << less.Annuity << " in " << shorter.Result.TermMonths;
    }
}

}  // namespace
}  // namespace velunara
