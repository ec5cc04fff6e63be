// SPDX-License-Identifier: GPL-3.0-or-later
// The term of an instalment and the instalment of a term, both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/loan_term.h"
#include "test_support.h"

namespace velunara {
namespace {

using test_support::AnnuityLoan;

struct TermCase {
    const char* name;
    LoanConditions conditions;
    std::optional<double> followUpRate;
    std::optional<double> followUpAnnuity;
    int years, months, followUpYears, followUpMonths;
    double last;
};

// Expected values from tests/fixtures/loan_term/reference.py, which rebuilds the whole life.
TEST(LoanTerm, OfAnInstalmentAgreesWithAnIndependentSchedule) {
    const std::vector<TermCase> cases = {
        {"continues", AnnuityLoan(100000, 4.5, 600, 10), {}, {}, 21, 11, 11, 11, 26.89},
        {"follow-up given", AnnuityLoan(100000, 4.5, 600, 10), 0.06, 800, 18, 11, 8, 11, 480.37},
        {"quarterly", AnnuityLoan(150000, 3.9, 1000, 15, 0, 3), 0.055, {}, 17, 6, 2, 6, 233.10},
    };
    for (const TermCase& t : cases) {
        SCOPED_TRACE(t.name);
        LoanDetails d;
        d.FollowUpRate = t.followUpRate;
        if (t.followUpAnnuity) {
            d.FollowUpChoice = FollowUpInstalment::Given;
            d.FollowUpAnnuity = *t.followUpAnnuity;
        }
        const std::optional<LoanTerm> term = TermOfLife(ComputeLoanLife(t.conditions, d));
        ASSERT_TRUE(term);
        EXPECT_EQ(term->Years, t.years);
        EXPECT_EQ(term->Months, t.months);
        EXPECT_EQ(term->FollowUpYears, t.followUpYears);
        EXPECT_EQ(term->FollowUpMonths, t.followUpMonths);
        EXPECT_NEAR(term->LastInstalment, t.last, 0.001);
    }
}

// Repaid within the fixed period: no follow-up; not repaid: no term.
TEST(LoanTerm, HasNoFollowUpWithinTheFixedPeriodAndNoneWhenNotRepaid) {
    // 10 000 at 5 % with 1 000 a month: ten full instalments, then 235.93 in month 11
    // (tests/fixtures/loan_term/reference.py, life(10000, 0.05, 1000, 120)).
    const std::optional<LoanTerm> quick =
        TermOfLife(ComputeLoanLife(AnnuityLoan(10000, 5, 1000, 10), {}));
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->Years, 0);
    EXPECT_EQ(quick->Months, 11);
    EXPECT_EQ(quick->FollowUpYears, 0);
    EXPECT_EQ(quick->FollowUpMonths, 0);
    EXPECT_NEAR(quick->LastInstalment, 235.93, 0.001);

    // One step repays it all: 1 000 and 5.00 interest at 6 % in the first month.
    const std::optional<LoanTerm> one =
        TermOfLife(ComputeLoanLife(AnnuityLoan(1000, 6, 2000, 10), {}));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->Years * 12 + one->Months, 1);
    EXPECT_NEAR(one->LastInstalment, 1005.0, 0.001);

    LoanDetails never;
    never.FollowUpRate = 0.09;
    EXPECT_FALSE(TermOfLife(ComputeLoanLife(AnnuityLoan(100000, 4.5, 400, 10), never)));
    EXPECT_FALSE(TermOfLife(ComputeLoanLife(AnnuityLoan(100000, 4.5, 600, 10), {}, false)));
}

// The follow-up instalment for a term is the smallest whole-cent one that meets it: the rest
// of 65 980.48 at 6 % needs 867.08 a month for eight years, 867.07 takes a month longer
// (tests/fixtures/loan_term/reference.py walks cent by cent). The reverse gives the term back.
TEST(LoanTerm, FollowUpInstalmentForATermIsTheSmallestCentThatMeetsIt) {
    const LoanConditions c = AnnuityLoan(100000, 4.5, 600, 10);
    LoanDetails d;
    d.FollowUpRate = 0.06;
    d.FollowUpChoice = FollowUpInstalment::PayoffYears;
    d.FollowUpYears = 8;
    const LoanLife solved = ComputeLoanLife(c, d);
    EXPECT_NEAR(solved.RemainingAfterFixedPeriod, 65980.48, 0.001);
    ASSERT_TRUE(solved.FollowUpAnnuity);
    EXPECT_DOUBLE_EQ(*solved.FollowUpAnnuity, 867.08);

    LoanDetails given = d;
    given.FollowUpChoice = FollowUpInstalment::Given;
    given.FollowUpAnnuity = 867.08;
    const std::optional<LoanTerm> met = TermOfLife(ComputeLoanLife(c, given));
    ASSERT_TRUE(met);
    EXPECT_LE(met->FollowUpYears * 12 + met->FollowUpMonths, 96);
    given.FollowUpAnnuity = 867.07;
    const std::optional<LoanTerm> missed = TermOfLife(ComputeLoanLife(c, given));
    ASSERT_TRUE(missed);
    EXPECT_GT(missed->FollowUpYears * 12 + missed->FollowUpMonths, 96);
}

}  // namespace
}  // namespace velunara
