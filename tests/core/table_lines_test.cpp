// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/table_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "engine/calculate.h"
#include "engine/text_condition_fields.h"
#include "test_support.h"
#include "text/text_helpers.h"

namespace velunara {
namespace {

using test_support::WorkedExample;

// Checks the table text of a repayment schedule and the result fields character by character, so
// column widths, rounding and the decimal separator are all pinned. Compute runs the real
// calculation on a set of conditions and keeps the conditions, schedule and results together. The
// table tests pass the first two to BuildTableText and cut the text with SplitLines, so that index
// 0 is the start line and index k is step k. The wide-value test and the end of the last test fill
// their structs by hand instead.
struct Computed {
    LoanConditions c;
    AmortisationSchedule s;
    LoanResults r;
};

Computed Compute(LoanConditions c, char separator) {
    Computed out{c, {}, {}};
    TextConditionFields fields(c, separator);
    // The calculation may change out.c, for instance by limiting the loan, so the table must be
    // built from the returned conditions and not from the caller's.
    CalculateSchedule(fields, true, separator, out.c, out.s, out.r);
    return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line break and yields no extra empty line after a final one, so a trailing
    // break has to be checked on the text itself.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(TableLines, WorkedExampleByteForByte) {
    const Computed run = Compute(WorkedExample(), '.');
    const std::string text = BuildTableText(run.c, run.s, '.');
    EXPECT_NE(text.back(), '\n');
    const auto lines = SplitLines(text);
    // The start line plus 58 monthly steps, which end at 4 years and 10 months. Stopping here on a
    // mismatch keeps the fixed indexes below in range.
    ASSERT_EQ(lines.size(), 59u);
    EXPECT_EQ(lines[0], "   0     0       100000.00");
    EXPECT_EQ(lines[1], "   0     1        98500.00      500.00     1500.00 =  1.50%");
    // Interest is 98500.00 * 0.06 / 12 = 492.50, and the constant payment of 2000.00 leaves
    // 1507.50 as repayment. The percentage relates to the balance before the step: 1507.50 /
    // 98500.00 = 1.53 %.
    EXPECT_EQ(lines[2], "   0     2        96992.50      492.50     1507.50 =  1.53%");
    EXPECT_EQ(lines[3], "   0     3        95477.46      484.96     1515.04 =  1.56%");
    EXPECT_EQ(lines[58], "   4    10            0.00        6.77     1354.58 =100.00%");
    for (size_t k = 1; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].size(), 59u) << k;
        EXPECT_EQ(lines[k], FormatStepLine(run.s, static_cast<int>(k), '.'));
    }
    EXPECT_EQ(FormatStartLine(run.c.InitialLoan, '.'), lines[0]);
}

TEST(TableLines, CommaSeparator) {
    const Computed run = Compute(WorkedExample(), ',');
    const auto lines = SplitLines(BuildTableText(run.c, run.s, ','));
    ASSERT_EQ(lines.size(), 59u);
    EXPECT_EQ(lines[0], "   0     0       100000,00");
    EXPECT_EQ(lines[1], "   0     1        98500,00      500,00     1500,00 =  1,50%");
}

TEST(TableLines, OneStepScheduleHasTwoLines) {
    LoanConditions c = WorkedExample();
    // With the months already 0 the longest term is zero, yet one step is still calculated.
    c.MaxTermYears = 0;
    c.InitialLoan = 0.5;  // limited to 1.00, which the start line shows
    const Computed run = Compute(c, '.');
    ASSERT_EQ(run.s.StepCount, 1);
    const auto lines = SplitLines(BuildTableText(run.c, run.s, '.'));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "   0     0            1.00");
    // The share follows the repayment shown, 0.02 of 1.00, and not the 1.5 % in the conditions.
    EXPECT_EQ(lines[1], "   0     1            0.98        0.00        0.02 =  2.00%");
}

TEST(TableLines, YearlyIntervalCountsYears) {
    LoanConditions c = WorkedExample();
    c.RepaymentInterval = 12;
    const Computed run = Compute(c, '.');
    ASSERT_GE(run.s.StepCount, 3);
    const auto lines = SplitLines(BuildTableText(run.c, run.s, '.'));
    for (size_t k = 1; k <= 3; ++k) {
        // The first ten characters are the year in four columns and the month in six; twelve
        // months carry into the year, so the month stays 0.
        EXPECT_EQ(lines[k].substr(0, 10), FormatInt(static_cast<int32_t>(k), 4) + "     0");
    }
}

// Values wider than their columns are written whole and push the rest of the line right.
TEST(TableLines, WideValuesLengthenTheLine) {
    AmortisationSchedule s;
    s.StepCount = 1;
    // 1440000 / 12 = 120000 years, six digits in a column of four.
    s.ElapsedMonths[1] = 1440000;
    s.Balance[1] = 123456789012.5;
    s.InterestPaid[1] = 1234567890.0;
    s.RepaymentPaid[1] = 1;
    s.RepaymentPercent[1] = 1000;
    EXPECT_EQ(FormatStepLine(s, 1, '.'),
              "120000     0 123456789012.501234567890.00        1.00 =1000.00%");
}

TEST(TableLines, ResultFieldTexts) {
    const Computed run = Compute(WorkedExample(), ',');
    const auto texts = ResultFieldTexts(run.r, ',');
    // Twelve payments of 2000.00.
    EXPECT_EQ(texts[0], "        24000,00");
    EXPECT_EQ(texts[1], "        15361,35");
    EXPECT_EQ(texts[2], "        15361,35");
    // The loan of 100000 plus the interest of 15361.35.
    EXPECT_EQ(texts[3], "       115361,35");
    EXPECT_EQ(texts[4], "       115361,35");
    EXPECT_EQ(texts[5], "            0,00");
    EXPECT_EQ(texts[6], "  4");
    EXPECT_EQ(texts[7], " 10");

    // Without inflation the plain and the corrected sums are equal; distinct values between whole
    // cents show that each field shows its own member, rounded to cents.
    LoanResults r;
    r.AnnualPayment = 1.114;
    r.InterestSum = 2.225;
    r.InflationCorrectedInterestSum = 3.336;
    r.AnnuitySum = 4.444;
    r.InflationCorrectedAnnuitySum = 5.556;
    r.RemainingLoan = 6.661;
    r.TermYears = 7;
    r.TermMonths = 8;
    const std::array<std::string, 8> expected = {
        "            1.11",
        "            2.23",
        "            3.34",
        "            4.44",
        "            5.56",
        "            6.66",
        "  7",
        "  8",
    };
    EXPECT_EQ(ResultFieldTexts(r, '.'), expected);
}

}  // namespace
}  // namespace velunara
