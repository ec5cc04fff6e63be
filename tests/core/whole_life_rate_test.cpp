// SPDX-License-Identifier: GPL-3.0-or-later
// The third effective rate: over the whole life at the follow-up rate the details give.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/evaluate_loan.h"
#include "test_support.h"

namespace velunara {
namespace {

using test_support::AnnuityLoan;

struct AprcCase {
    const char* source;
    double loan;
    double ratePercent;
    double annuity;  // of the fixed period
    int fixedYears;
    double followUpPercent;
    int followUpYears;   // the rest is repaid within them
    double fee;          // at the payout
    double aprcPercent;  // as published, to one decimal
    double reference;    // tests/fixtures/effective_rate/whole_life_aprc.py, in percent
    double followUpInstalment;
};

// The annuity 625.78 is the textbook annuity of 25 years at 3.5 %, 125000 x (0.035 / 12) /
// (1 - (1 + 0.035 / 12)^-300) = 625.7757..., rounded up to the cent; the follow-up instalment is
// the smallest whole-cent one that repays the rest after two years within the remaining 23.
const AprcCase kPublished[] = {
    {"UK consumer magazine's mortgage APRC example", 125000, 3.5, 625.78, 2, 5.5, 23, 999, 5.3,
     5.330691, 757.67},
};

TEST(WholeLifeRate, MatchesPublishedMortgageExamples) {
    for (const AprcCase& c : kPublished) {
        SCOPED_TRACE(c.source);
        Loan loan{AnnuityLoan(c.loan, c.ratePercent, c.annuity, c.fixedYears)};
        loan.Details.FollowUpRate = c.followUpPercent * 0.01;
        loan.Details.FollowUpChoice = FollowUpInstalment::PayoffYears;
        loan.Details.FollowUpYears = c.followUpYears;
        loan.Costs.Fee = c.fee;
        const LoanEvaluation e = EvaluateLoan(loan);
        ASSERT_TRUE(e.Life.FollowUpAnnuity);
        EXPECT_DOUBLE_EQ(*e.Life.FollowUpAnnuity, c.followUpInstalment);
        EXPECT_EQ(e.Life.Result.TermMonths, (c.fixedYears + c.followUpYears) * 12);
        ASSERT_TRUE(e.Rates.WholeLife);
        ASSERT_TRUE(e.Rates.WholeLife->Rate);
        EXPECT_NEAR(*e.Rates.WholeLife->Rate * 100.0, c.reference, 1e-5);
        EXPECT_DOUBLE_EQ(std::round(*e.Rates.WholeLife->Rate * 1000.0) / 10.0, c.aprcPercent);
        EXPECT_DOUBLE_EQ(*e.Rates.WholeLife->RoundedPercent, std::round(c.reference * 100) / 100);
        // The rate until repaid at the fixed rate as it is knows nothing of the reversion.
        ASSERT_TRUE(e.Rates.Complete.Rate);
        EXPECT_LT(*e.Rates.Complete.Rate * 100.0, 4.0);
    }
}

// Without a follow-up rate there is no third rate; with one that never repays the loan the rate
// does not exist, and says why.
TEST(WholeLifeRate, ExistsOnlyWithAFollowUpRateAndARepaidLoan) {
    Loan loan{AnnuityLoan(100000, 3, 400, 10)};
    loan.Costs.Fee = 500;
    EXPECT_FALSE(EvaluateLoan(loan).Rates.WholeLife);

    // 400 a month no longer covers the interest at 7 % (about 460 on the 79000 left).
    loan.Details.FollowUpRate = 0.07;
    const LoanEvaluation unpaid = EvaluateLoan(loan);
    ASSERT_FALSE(unpaid.Life.Result.Repaid);
    ASSERT_TRUE(unpaid.Rates.WholeLife);
    EXPECT_FALSE(unpaid.Rates.WholeLife->Rate);
    EXPECT_EQ(unpaid.Rates.WholeLife->Error, EffectiveRateError::NotRepaid);

    // At the fixed rate again the third rate is the complete one.
    loan.Details.FollowUpRate = 0.03;
    const LoanEvaluation same = EvaluateLoan(loan);
    ASSERT_TRUE(same.Rates.WholeLife && same.Rates.WholeLife->Rate && same.Rates.Complete.Rate);
    EXPECT_DOUBLE_EQ(*same.Rates.WholeLife->Rate, *same.Rates.Complete.Rate);
}

}  // namespace
}  // namespace velunara
