// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/loan_life.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "compare/offers.h"
#include "engine/calculate.h"
#include "test_support.h"

namespace velunara {
namespace {

using test_support::AnnuityLoan;

double Cents(double value) {
    return std::round(value * 100.0) / 100.0;
}

// A consumer magazine's table of follow-up instalments (test.de, "Baufinanzierung: Die richtige
// Rate"): 100 000 euros with monthly steps, the follow-up at 8 % repaying the rest within a
// maximum total term. Published in whole euros; the cents were recomputed by a separate script in
// double arithmetic with the schedule's rounding (exact decimals differ by a few cents where the
// interest lies on a half cent, and give the same instalments).
struct FollowUpCase {
    double ratePercent;
    double annuity;  // the initial rate of the table's row
    int fixedYears;
    int totalYears;
    double publishedEuros;
    double followUpAnnuity;  // recomputed
    double remaining;        // recomputed, after the fixed period
    double interestSum;      // recomputed, start to full repayment
};

TEST(LoanLife, FollowUpInstalmentsOfAPublishedTable) {
    const FollowUpCase cases[] = {
        {4.5, 458.33, 10, 20, 1060, 1060.42, 87400.68, 82248.45},
        {4.5, 458.33, 10, 25, 835, 835.25, 87400.68, 105343.45},
        {4.5, 458.33, 10, 30, 731, 731.06, 87400.68, 130450.71},
        {4.5, 458.33, 10, 35, 675, 674.58, 87400.68, 157366.71},
        {4.5, 625.00, 10, 20, 755, 754.67, 62200.49, 65559.22},
        {4.5, 625.00, 10, 35, 480, 480.08, 62200.49, 119017.78},
        {5.0, 500.00, 15, 20, 1576, 1576.01, 77726.02, 84560.12},
        {5.0, 583.33, 15, 25, 673, 672.80, 55452.81, 85734.62},
    };
    for (const FollowUpCase& t : cases) {
        SCOPED_TRACE(testing::Message() << t.annuity << " for " << t.totalYears << " years");
        LoanDetails d;
        d.FollowUpRate = 0.08;
        d.FollowUpChoice = FollowUpInstalment::PayoffYears;
        d.FollowUpYears = t.totalYears - t.fixedYears;
        const LoanLife life =
            ComputeLoanLife(AnnuityLoan(100000, t.ratePercent, t.annuity, t.fixedYears), d);
        EXPECT_DOUBLE_EQ(Cents(life.RemainingAfterFixedPeriod), t.remaining);
        ASSERT_TRUE(life.FollowUpAnnuity);
        EXPECT_DOUBLE_EQ(*life.FollowUpAnnuity, t.followUpAnnuity);
        EXPECT_EQ(std::round(*life.FollowUpAnnuity), t.publishedEuros);
        EXPECT_TRUE(life.Result.Repaid);
        EXPECT_EQ(life.Result.TermMonths, t.totalYears * 12);
        EXPECT_DOUBLE_EQ(Cents(life.Result.InterestSum), t.interestSum);
        EXPECT_DOUBLE_EQ(Cents(life.Result.PaidSum), Cents(100000 + t.interestSum));
        EXPECT_EQ(life.FixedPeriodMonths, t.fixedYears * 12);
    }
}

// A bank's follow-up calculator (biallo.de, Anschlussfinanzierung-Rechner): 100 000 euros at
// 3.97 %, 800 euros a month and 1 000 euros extra at the end of every year, ten years: interest
// 24 994.31, rest 18 994.31, and 929.20 a month to be free of debt after the ten years.
TEST(LoanLife, TargetTermOfAPublishedFollowUpCalculator) {
    LoanConditions c = AnnuityLoan(100000, 3.97, 800, 10);
    c.AnnualExtraRepayment = 1000;
    c.ExtraRepaymentInterval = 12;
    c = LimitGivenConditions(c, ConditionDriver::Annuity);
    AmortisationSchedule s;
    LoanResults r;
    ComputeSchedule(c, s, r);
    EXPECT_DOUBLE_EQ(Cents(r.InterestSum), 24994.31);
    EXPECT_DOUBLE_EQ(Cents(r.RemainingLoan), 18994.31);
    EXPECT_DOUBLE_EQ(Cents(r.AnnuitySum), 106000.00);

    const auto annuity = AnnuityForPayoffYears(c, {}, 10);
    ASSERT_TRUE(annuity);
    EXPECT_DOUBLE_EQ(*annuity, 929.20);

    // The instalment found repays within the term, one cent less does not.
    Offer offer{{c}, "target"};
    offer.Details.PayoffYears = 10;
    const OfferOutcome outcome = EvaluateOffer(offer);
    EXPECT_DOUBLE_EQ(outcome.Conditions.Annuity, 929.20);
    EXPECT_DOUBLE_EQ(outcome.Results.RemainingLoan, 0.0);
    EXPECT_EQ(outcome.Results.TermTotalMonths, 120);
    LoanConditions less = outcome.Conditions;
    less.Annuity = 929.19;
    ComputeSchedule(less, s, r);
    EXPECT_GT(r.RemainingLoan, 0.0);
}

TEST(LoanLife, NoAnnuityMeetsATermThatTheRepaymentFreeMonthsOutlast) {
    LoanDetails d;
    d.RepaymentFreeMonths = 24;
    EXPECT_FALSE(AnnuityForPayoffYears(AnnuityLoan(100000, 6, 2000, 30), d, 2));
    EXPECT_TRUE(AnnuityForPayoffYears(AnnuityLoan(100000, 6, 2000, 30), d, 3));

    // The evaluation says so, and keeps the annuity given; a term that is met solves it.
    Offer offer{{AnnuityLoan(100000, 6, 2000, 30), d}, "A"};
    offer.Details.PayoffYears = 2;
    OfferOutcome outcome = EvaluateOffer(offer);
    EXPECT_TRUE(outcome.PayoffYearsUnmet);
    EXPECT_DOUBLE_EQ(outcome.Conditions.Annuity, 2000.0);
    offer.Details.PayoffYears = 3;
    outcome = EvaluateOffer(offer);
    EXPECT_FALSE(outcome.PayoffYearsUnmet);
    EXPECT_NE(outcome.Conditions.Annuity, 2000.0);
    EXPECT_LE(outcome.Life.Result.TermMonths, 36);
    offer.Details.PayoffYears.reset();
    EXPECT_FALSE(EvaluateOffer(offer).PayoffYearsUnmet);
}

// A rest that no instalment repays within the follow-up years is told from nothing remaining:
// both have no instalment, only the first is unsolved. One step of 1200 months pays
// 1200 x 4 166.67 = 5 000 004 on 5 000 000 interest: 999 996 remain, and no step of the follow-up
// ends within its one year.
TEST(LoanLife, NoInstalmentForTheRestIsToldFromNothingRemaining) {
    LoanDetails years;
    years.FollowUpChoice = FollowUpInstalment::PayoffYears;
    years.FollowUpYears = 1;
    const LoanLife unsolved =
        ComputeLoanLife(AnnuityLoan(1000000, 5, 4166.67, 100, 0, 1200), years);
    EXPECT_DOUBLE_EQ(unsolved.RemainingAfterFixedPeriod, 999996.0);
    EXPECT_FALSE(unsolved.FollowUpAnnuity);
    EXPECT_FALSE(unsolved.FollowUpSolved);
    EXPECT_FALSE(unsolved.Result.Repaid);

    const LoanLife nothingLeft = ComputeLoanLife(AnnuityLoan(10000, 5, 1000, 10), years);
    EXPECT_DOUBLE_EQ(nothingLeft.RemainingAfterFixedPeriod, 0.0);
    EXPECT_FALSE(nothingLeft.FollowUpAnnuity);
    EXPECT_TRUE(nothingLeft.FollowUpSolved);
    EXPECT_TRUE(nothingLeft.Result.Repaid);

    years.FollowUpYears = 10;
    years.FollowUpRate = 0.08;
    const LoanLife solved = ComputeLoanLife(AnnuityLoan(100000, 4.5, 458.33, 10), years);
    ASSERT_TRUE(solved.FollowUpAnnuity);
    EXPECT_DOUBLE_EQ(*solved.FollowUpAnnuity, 1060.42);
    EXPECT_TRUE(solved.FollowUpSolved);
}

// Stress rows of an unchanged instalment after ten years at 4.5 %: at 5 % and 6 % the loan is
// repaid, at 7 % and 8 % the instalment no longer covers the interest (recomputed independently).
TEST(LoanLife, StressRowsAndTheLoanThatIsNeverRepaid) {
    LoanDetails d;
    d.FollowUpRate = 0.05;
    const LoanLife life = ComputeLoanLife(AnnuityLoan(100000, 4.5, 458.33, 10), d);
    ASSERT_TRUE(life.FollowUpAnnuity);
    EXPECT_DOUBLE_EQ(*life.FollowUpAnnuity, 458.33);
    EXPECT_TRUE(life.Result.Repaid);
    EXPECT_EQ(life.Result.TermMonths, 501);
    EXPECT_DOUBLE_EQ(Cents(life.Result.InterestSum), 129445.61);
    EXPECT_DOUBLE_EQ(Cents(life.Result.PaidSum), 229445.61);
    ASSERT_EQ(life.Stress.size(), 3u);
    EXPECT_DOUBLE_EQ(life.Stress[0].FollowUpRate, 0.06);
    EXPECT_TRUE(life.Stress[0].Repaid);
    EXPECT_EQ(life.Stress[0].TermMonths, 736);
    EXPECT_DOUBLE_EQ(Cents(life.Stress[0].InterestSum), 236899.80);
    for (const int i : {1, 2}) {
        EXPECT_FALSE(life.Stress[static_cast<size_t>(i)].Repaid);
        // Stopped after the longest follow-up, never endless.
        EXPECT_EQ(life.Stress[static_cast<size_t>(i)].TermMonths, 120 + kMaxFollowUpSteps);
    }
    EXPECT_DOUBLE_EQ(life.Stress[2].FollowUpRate, 0.08);
}

TEST(LoanLife, AGrowingDebtStopsAsNotRepaid) {
    LoanDetails d;
    d.FollowUpRate = 99999999999.0;  // far beyond any real rate: the balance overflows
    const LoanLife life = ComputeLoanLife(AnnuityLoan(100000, 6, 1000, 1), d);
    EXPECT_FALSE(life.Result.Repaid);
    EXPECT_LE(life.Steps.size(), static_cast<size_t>(12 + kMaxFollowUpSteps + 1));
}

// Without a follow-up rate the fixed rate and annuity continue: the whole life is the schedule
// without a maximum term, step for step.
TEST(LoanLife, FollowUpAtTheSameRateAndInstalmentIsTheUncappedSchedule) {
    struct Case {
        double rate;
        double annuity;
        int interval;
        double extra;
        int extraInterval;
        int fixedYears;
    };
    for (const Case& t : {Case{6, 1100, 1, 0, 1, 10}, Case{3.5, 1300, 3, 1200, 12, 7},
                          Case{4.2, 560.5, 2, 500, 3, 1}, Case{0, 400, 1, 0, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << t.rate << " " << t.interval);
        LoanConditions c = AnnuityLoan(150000, t.rate, t.annuity, t.fixedYears, 0, t.interval);
        c.AnnualExtraRepayment = t.extra;
        c.ExtraRepaymentInterval = t.extraInterval;
        c = LimitGivenConditions(c, ConditionDriver::Annuity);
        LoanConditions uncapped = c;
        uncapped.MaxTermYears = 100;
        uncapped = LimitGivenConditions(uncapped, ConditionDriver::Annuity);
        AmortisationSchedule s;
        LoanResults r;
        ComputeSchedule(uncapped, s, r);
        ASSERT_EQ(r.RemainingLoan, 0.0);

        const LoanLife life = ComputeLoanLife(c, {});
        EXPECT_TRUE(life.Result.Repaid);
        EXPECT_EQ(life.Result.TermMonths, r.TermTotalMonths);
        EXPECT_EQ(life.Result.InterestSum, r.InterestSum);
        EXPECT_EQ(life.Result.PaidSum, r.AnnuitySum);
        ASSERT_EQ(life.Steps.size(), static_cast<size_t>(s.StepCount) + 1);
        for (int k = 0; k <= s.StepCount; ++k) {
            const LifeStep& step = life.Steps[static_cast<size_t>(k)];
            EXPECT_EQ(step.Balance, s.Balance[static_cast<size_t>(k)]);
            EXPECT_EQ(step.Interest, s.InterestPaid[static_cast<size_t>(k)]);
            EXPECT_EQ(step.Repayment, s.RepaymentPaid[static_cast<size_t>(k)]);
        }
    }
}

// Details of the follow-up and the target term (already applied to the annuity) leave the fixed
// period's schedule as the calculation computes it, to the bit, inflation-corrected sums and all.
TEST(LoanLife, FollowUpDetailsLeaveTheFixedPeriodAlone) {
    LoanDetails followUp;
    followUp.FollowUpRate = 0.09;
    followUp.FollowUpChoice = FollowUpInstalment::PayoffYears;
    followUp.FollowUpYears = 12;
    followUp.PayoffYears = 30;
    EXPECT_FALSE(followUp.ChangeFixedPeriod());
    for (const int interval : {1, 2, 5}) {
        for (const double inflation : {0.0, 0.02, 0.9999}) {
            LoanConditions c = AnnuityLoan(123456.78, 5.25, 900, 15, 0, interval);
            c.AnnualExtraRepayment = 2400;
            c.ExtraRepaymentInterval = 3;
            c.InflationRate = inflation;
            c = LimitGivenConditions(c, ConditionDriver::Annuity);
            AmortisationSchedule a;
            AmortisationSchedule b;
            LoanResults ra;
            LoanResults rb;
            ComputeSchedule(c, a, ra);
            ComputeDetailedSchedule(c, followUp, b, rb);
            ASSERT_EQ(a.StepCount, b.StepCount);
            for (int k = 0; k <= a.StepCount; ++k) {
                const auto i = static_cast<size_t>(k);
                EXPECT_EQ(a.Balance[i], b.Balance[i]);
                EXPECT_EQ(a.InterestPaid[i], b.InterestPaid[i]);
                EXPECT_EQ(a.RepaymentPaid[i], b.RepaymentPaid[i]);
                EXPECT_EQ(a.RepaymentPercent[i], b.RepaymentPercent[i]);
                EXPECT_EQ(a.ElapsedMonths[i], b.ElapsedMonths[i]);
            }
            EXPECT_EQ(ra.InflationCorrectedInterestSum, rb.InflationCorrectedInterestSum);
            EXPECT_EQ(ra.InflationCorrectedAnnuitySum, rb.InflationCorrectedAnnuitySum);
            EXPECT_EQ(ra.AnnuitySum, rb.AnnuitySum);
            EXPECT_EQ(a.MaxRepayment, b.MaxRepayment);
        }
    }
}

TEST(LoanLife, RepaymentFreeMonthsPayInterestOnly) {
    LoanDetails d;
    d.RepaymentFreeMonths = 3;
    AmortisationSchedule s;
    LoanResults r;
    const LoanConditions c = AnnuityLoan(100000, 6, 2000, 1);
    ComputeDetailedSchedule(c, d, s, r);
    for (size_t k = 1; k <= 3; ++k) {
        EXPECT_EQ(s.InterestPaid[k], 500.0);
        EXPECT_EQ(s.RepaymentPaid[k], 0.0);
        EXPECT_EQ(s.Balance[k], 100000.0);
    }
    EXPECT_EQ(s.RepaymentPaid[4], 1500.0);
    EXPECT_EQ(s.StepCount, 12);
    // Recomputed independently: 12 months, 3 of them free.
    EXPECT_DOUBLE_EQ(Cents(r.RemainingLoan), 86226.82);
    EXPECT_DOUBLE_EQ(Cents(r.InterestSum), 5726.82);
    EXPECT_DOUBLE_EQ(Cents(r.AnnuitySum), 19500.00);

    // With 3-month steps and 4 free months only the step ending in month 3 is free.
    d.RepaymentFreeMonths = 4;
    ComputeDetailedSchedule(AnnuityLoan(100000, 6, 2000, 1, 0, 3), d, s, r);
    EXPECT_EQ(s.RepaymentPaid[1], 0.0);
    EXPECT_EQ(s.RepaymentPaid[2], 6000.0 - 1500.0);
}

TEST(LoanLife, SpecialRepaymentsAtAndBetweenStepEnds) {
    // Three-month steps without interest: each step repays 300.
    const LoanConditions c = AnnuityLoan(10000, 0, 100, 100, 0, 3);
    struct Case {
        int month;
        size_t step;  // the step that carries it
    };
    for (const Case& t : {Case{3, 1}, Case{1, 1}, Case{4, 2}, Case{6, 2}, Case{7, 3}}) {
        SCOPED_TRACE(t.month);
        LoanDetails d;
        d.SpecialRepayments = {{t.month, 1000}};
        AmortisationSchedule s;
        LoanResults r;
        ComputeDetailedSchedule(c, d, s, r);
        for (size_t k = 1; k <= 4; ++k) {
            EXPECT_EQ(s.RepaymentPaid[k], k == t.step ? 1300.0 : 300.0);
        }
        // The instalment stays, the term shortens: 9000 more at 300 a step.
        EXPECT_EQ(s.StepCount, 30);
        EXPECT_EQ(r.RemainingLoan, 0.0);
    }
}

TEST(LoanLife, SpecialRepaymentsShortenTheTermAndOneLargerThanTheLoanPaysItOff) {
    // 100 000 at 6 % and 2 000 a month (recomputed independently): 5 000 in month 2 ends the loan
    // after 55 months; 200 000 more in month 30 pays it off in that month.
    const LoanConditions c = AnnuityLoan(100000, 6, 2000, 100);
    LoanDetails d;
    d.SpecialRepayments = {{2, 5000}};
    LoanLife life = ComputeLoanLife(c, LimitLoanDetails(d));
    EXPECT_EQ(life.Result.TermMonths, 55);
    EXPECT_DOUBLE_EQ(Cents(life.Result.InterestSum), 13798.47);

    d.SpecialRepayments = {{30, 200000}, {2, 5000}};  // any order
    life = ComputeLoanLife(c, LimitLoanDetails(d));
    EXPECT_EQ(life.Result.TermMonths, 30);
    EXPECT_DOUBLE_EQ(Cents(life.Result.InterestSum), 10830.60);
    EXPECT_DOUBLE_EQ(Cents(life.Result.PaidSum), 110830.60);
    EXPECT_EQ(life.Steps.back().Balance, 0.0);
}

TEST(LoanLife, LimitsKeepOnlyUsableDetails) {
    LoanDetails d;
    d.SpecialRepayments = {{0, 100}, {5, -1},    {5, NAN},  {28801, 100},
                           {9, 200}, {28800, 1}, {7, 1e14}, {4, 50}};
    for (int i = 0; i < 60; ++i) {
        d.SpecialRepayments.push_back({12, 1});
    }
    d.FollowUpRate = -0.01;
    d.RepaymentFreeMonths = 5000;
    const LoanDetails limited = LimitLoanDetails(d);
    ASSERT_EQ(limited.SpecialRepayments.size(), static_cast<size_t>(kMaxSpecialRepayments));
    EXPECT_EQ(limited.SpecialRepayments[0], (SpecialRepayment{4, 50}));
    EXPECT_EQ(limited.SpecialRepayments[1], (SpecialRepayment{9, 200}));
    EXPECT_FALSE(limited.FollowUpRate);
    EXPECT_EQ(limited.RepaymentFreeMonths, 1200);
    EXPECT_TRUE(LimitLoanDetails({}).IsEmpty());

    // The last month and the largest amount are kept; a rate above its field is lowered to it,
    // as are the target terms and the follow-up annuity.
    LoanDetails edges;
    edges.SpecialRepayments = {{28800, 9999999999999.99}};
    edges.FollowUpRate = 1.5;
    edges.PayoffYears = 101;
    edges.FollowUpChoice = FollowUpInstalment::PayoffYears;
    edges.FollowUpYears = 0;
    edges.FollowUpAnnuity = 1e14;
    const LoanDetails atEdges = LimitLoanDetails(edges);
    EXPECT_EQ(atEdges.SpecialRepayments, edges.SpecialRepayments);
    EXPECT_EQ(atEdges.FollowUpRate, 0.9999);
    EXPECT_EQ(atEdges.PayoffYears, 100);
    EXPECT_EQ(atEdges.FollowUpYears, 1);
    EXPECT_EQ(atEdges.FollowUpAnnuity, 9999999999999.99);
}

// A schedule that held another loan is filled afresh: every row it shows, the start included,
// is the one a new schedule gets.
TEST(LoanLife, AScheduleThatHeldAnotherLoanIsFilledAfresh) {
    const LoanConditions c = AnnuityLoan(100000, 6, 2000, 5);
    LoanDetails d;
    d.RepaymentFreeMonths = 3;
    d.SpecialRepayments = {{12, 5000}};
    AmortisationSchedule fresh;
    LoanResults freshResults;
    ComputeDetailedSchedule(c, d, fresh, freshResults);
    AmortisationSchedule reused;
    for (auto* column : {&reused.ElapsedMonths, &reused.Balance, &reused.InterestPaid,
                         &reused.RepaymentPaid, &reused.RepaymentPercent}) {
        column->fill(7.0);
    }
    reused.StepCount = 9;
    reused.MaxInterest = reused.MaxRepayment = 1e9;
    LoanResults reusedResults;
    ComputeDetailedSchedule(c, d, reused, reusedResults);
    ASSERT_EQ(reused.StepCount, fresh.StepCount);
    EXPECT_EQ(reused.MaxInterest, fresh.MaxInterest);
    EXPECT_EQ(reused.MaxRepayment, fresh.MaxRepayment);
    for (int step = 0; step <= fresh.StepCount; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(reused.ElapsedMonths[step], fresh.ElapsedMonths[step]);
        EXPECT_EQ(reused.Balance[step], fresh.Balance[step]);
        EXPECT_EQ(reused.InterestPaid[step], fresh.InterestPaid[step]);
        EXPECT_EQ(reused.RepaymentPaid[step], fresh.RepaymentPaid[step]);
        EXPECT_EQ(reused.RepaymentPercent[step], fresh.RepaymentPercent[step]);
    }
}

}  // namespace
}  // namespace velunara
