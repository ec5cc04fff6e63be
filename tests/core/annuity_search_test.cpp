// SPDX-License-Identifier: GPL-3.0-or-later
// The search for the smallest whole-cent annuity that repays a loan: the textbook start it takes,
// and how few schedules it needs from there.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/annuity_search.h"

namespace velunara {
namespace {

// Textbook annuities, worked in 40-digit decimals: balance x i / (1 - (1 + i)^-n), i = rate / 12.
TEST(AnnuityGuess, IsTheTextbookAnnuity) {
    EXPECT_NEAR(AnnuityGuess(100000, 0.06, 240), 716.43105847816, 1e-8);
    EXPECT_NEAR(AnnuityGuess(125000, 0.035, 300), 625.77946282437, 1e-8);
    // Without interest the balance is spread over the months; less than a month has none.
    EXPECT_EQ(AnnuityGuess(12000, 0.0, 120), 100.0);
    EXPECT_EQ(AnnuityGuess(12000, 0.06, 0.5), 0.0);
}

// The search against a loan that is repaid from a known cent on, counting the schedules it asks
// for. From the textbook start, one percent of it narrows the bracket to a few hundred cents;
// a start far off, or none, costs many more schedules.
TEST(SearchAnnuity, FindsTheSmallestRepayingCentInFewSchedules) {
    struct Case {
        const char* what;
        double smallest;  // the first annuity that repays
        double guess;
        int mostSchedules;
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"a guess a little high", 716.44, 716.43105847816, 14},
        {"a guess a little low", 716.47, 716.43105847816, 14},
        {"a guess on the cent", 716.43, 716.43, 14},
        {"no guess", 716.44, none, 26},
        // A guess outside the bracket is no help; it must cost no more than none.
        {"a guess beyond the bracket", 716.44, 1e9, 26},
        // A guess far off widens its steps, so that it costs only a few schedules more.
        {"a guess ten times too high", 716.44, 7164.31, 30},
        {"a guess five times too low", 716.44, 143.29, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int schedules = 0;
        const auto found = SearchAnnuity(100.0, 100000, 0.005, 1, c.guess, [&](double annuity) {
            ++schedules;
            return annuity >= c.smallest - 0.001;
        });
        ASSERT_TRUE(found);
        EXPECT_NEAR(*found, c.smallest, 1e-9);
        EXPECT_LE(schedules, c.mostSchedules);
    }
    // Quarterly steps: the bracket reaches only the monthly annuity with which the first
    // quarter repays the balance, a third of what one monthly step would need.
    int schedules = 0;
    const auto quarterly = SearchAnnuity(100.0, 100000, 0.015, 3, none, [&](double annuity) {
        ++schedules;
        return annuity >= 2149.0 - 0.001;
    });
    EXPECT_EQ(quarterly, 2149.0);
    EXPECT_LE(schedules, 24);
}

// Nothing repays below `lowest` counts; when even the largest annuity of the bracket does not
// repay, or the bracket lies beyond any amount, there is no annuity.
TEST(SearchAnnuity, EndsWithoutAnAnnuityWhereNoneCanRepay) {
    const auto never = [](double) { return false; };
    EXPECT_FALSE(SearchAnnuity(500.0, 100000, 0.005, 1, 716.43, never));
    const auto always = [](double) { return true; };
    EXPECT_EQ(SearchAnnuity(500.0, 100000, 0.005, 1, 716.43, always), 500.0);
    // The least annuity lies above the bracket's top: it is the answer when it repays.
    EXPECT_EQ(
        SearchAnnuity(2000.0, 1000, 0.005, 1, std::numeric_limits<double>::quiet_NaN(), always),
        2000.0);
    EXPECT_FALSE(
        SearchAnnuity(0.0, 1e13, 200.0, 1, std::numeric_limits<double>::quiet_NaN(), always));
}

}  // namespace
}  // namespace velunara
