// SPDX-License-Identifier: GPL-3.0-or-later
// Rounding and limiting at their edges: an effective rate within a hair of a half in its last
// place, and the rates lowered for an annuity too large for its field, rounded down.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

#include "conditions/loan_fields.h"
#include "engine/calculate.h"
#include "engine/effective_rate.h"

namespace velunara {
namespace {

// The solution of an effective rate is accurate to about 1e-10; a rate that lies less than
// 1e-7 basis points below a half of its last place is taken as the half and rounded up, one
// further below is rounded down.
TEST(RoundingEdges, ARateWithinAHairOfAHalfRoundsUp) {
    struct Case {
        double rate;  // fraction
        double percent;
    };
    const Case cases[] = {
        {0.123449999995, 12.35},   // 5e-8 basis points below the half
        {0.1234499999915, 12.35},  // 8.5e-8 below
        {0.123449999985, 12.34},   // 1.5e-7 below
        {0.12344999998, 12.34},    // 2e-7 below
        {0.12345000001, 12.35},    // just above
        {-0.123449999995, -12.35}, {-0.12344999998, -12.34},
        {0.000049999995, 0.01},                            // the smallest rate that rounds up
        {0.00004999998, 0.0},      {-0.00004999998, 0.0},  // never -0.00
        {0.0999949999999, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(15) << c.rate);
        const double rounded = RoundRatePercent(c.rate);
        EXPECT_EQ(rounded, c.percent);
        EXPECT_EQ(std::signbit(rounded), std::signbit(c.percent));
    }
}

// An annuity too large for its field lowers the rates that make it, each to four places of the
// fraction rounded down, so that the annuity they give fits; rounded to nearest they would give
// an annuity beyond the field. Worked out by hand for a loan of 1,500,000,000,000, whose largest
// annuity 9,999,999,999,999.99 is 6.66666666666666 of it a month.
TEST(RoundingEdges, RatesLimitedForAnOversizedAnnuityAreRoundedDown) {
    struct Case {
        const char* what;
        double loan;
        double rate;           // fraction, as given
        double repaymentRate;  // fraction, as given
        double annuity;        // as given
        ConditionDriver driver;
        double limitedRate;
        double limitedRepaymentRate;
        double limitedAnnuity;
    };
    const Case cases[] = {
        // 6.66666666666666 - 0.005 = 6.66166666666666: 6.6616 (nearest: 6.6617), and the
        // annuity (0.005 + 6.6616) x loan = 9,999,900,000,000.
        {"the repayment rate", 1.5e12, 0.06, 10.0, 0.0, ConditionDriver::RepaymentRate, 0.06,
         6.6616, 9999900000000.0},
        // The interest alone exceeds the field: the rate becomes 12 x 6.66666666666666 =
        // 79.9999999999999, so 79.9999 (nearest: 80, whose interest would not fit); the
        // repayment rate what is left, 0.0000083 of the loan, so 0; the annuity the interest
        // 79.9999 / 12 x loan = 9,999,987,500,000.
        {"the interest rate", 1.5e12, 90.0, 0.01, 0.0, ConditionDriver::RepaymentRate, 79.9999, 0.0,
         9999987500000.0},
        // A given annuity beyond the field, from a file: the rate it gives is lowered to
        // 99,999,999.9999999 - 0.005, so 99,999,999.9949 (nearest: 99,999,999.995), and the
        // annuity (0.005 + 99,999,999.9949) x 100,000 = 9,999,999,999,990.
        {"the repayment rate of a given annuity", 100000, 0.06, 0.0, 2e13, ConditionDriver::Annuity,
         0.06, 99999999.9949, 9999999999990.0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        LoanConditions c;
        c.InitialLoan = t.loan;
        c.NominalInterestRate = t.rate;
        c.InitialRepaymentRate = t.repaymentRate;
        c.Annuity = t.annuity;
        c.MaxTermYears = 1;
        const LoanConditions limited = LimitConditions(c, t.driver).Conditions;
        EXPECT_DOUBLE_EQ(limited.NominalInterestRate, t.limitedRate);
        EXPECT_DOUBLE_EQ(limited.InitialRepaymentRate, t.limitedRepaymentRate);
        EXPECT_DOUBLE_EQ(limited.Annuity, t.limitedAnnuity);
        EXPECT_LE(limited.Annuity, kLargestAmount);
    }
}

}  // namespace
}  // namespace velunara
