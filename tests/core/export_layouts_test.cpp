// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/export_layouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/text_file.h"
#include "test_support.h"
#include "text/language_texts.h"

namespace velunara {
namespace {

namespace fs = std::filesystem;

using test_support::ReadBytes;

// The value "12" and the unit "EUR" are fixed in the test loop, so a row varies only the label and
// its pad width.
struct LabelLineCase {
    const char* label;
    int width;
    const char* expected;
};

// The padding is the width minus the label's character count, with zero as the lower bound.
// "jährliche" has 9 characters but 10 bytes in UTF-8, so width 12 must give three blanks; counting
// bytes would give two and shift the value column in German texts.
TEST(ExportLayouts, FormatLabelLinePadsLabelToWidthAndNeverCuts) {
    const LabelLineCase cases[] = {
        {"Initial loan", 16, "Initial loan    12 EUR"},
        {"Initial loan", 12, "Initial loan12 EUR"},  // as long as the width: no blank
        {"Initial loan", 5, "Initial loan12 EUR"},   // longer: neither blanks nor cut
        {"", 3, "   12 EUR"},
        {"jährliche", 12, "jährliche   12 EUR"},  // columns count characters, not bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatLabelLine(c.label, c.width, "12", "EUR"), c.expected) << c.label;
    }
    EXPECT_EQ(FormatLabelLine("x", 2, "1", ""), "x 1 ");  // the blank before an empty unit stays
}

TEST(ExportLayouts, JoinCsvFieldsAndSeparators) {
    EXPECT_EQ(JoinCsvFields({}, ";"), "");
    EXPECT_EQ(JoinCsvFields({"a"}, ";"), "a");
    EXPECT_EQ(JoinCsvFields({"a", "", "b"}, ";"), "a;;b");
    // A separator inside a field splits it for the reader: these two fields come out looking like
    // three. Callers therefore have to pick a separator that does not occur in their numbers.
    EXPECT_EQ(JoinCsvFields({"a,b", "c"}, ","), "a,b,c");  // nothing is quoted
    EXPECT_EQ(CsvSeparatorFor(0), " ");
    EXPECT_EQ(CsvSeparatorFor(1), "\t");
    EXPECT_EQ(CsvSeparatorFor(2), ",");
    EXPECT_EQ(CsvSeparatorFor(3), ";");
    // An index outside 0 to 3 is drawn to the nearer end of the list: -4 acts like 0 and 9 like 3.
    EXPECT_EQ(CsvSeparatorFor(-4), " ");
    EXPECT_EQ(CsvSeparatorFor(9), ";");
}

// A three-step schedule with a six-month interval, filled by hand: it passes a year boundary,
// and the extra repayment interval of 1 and the term of 1 year take the singular unit texts.
struct SmallLoan {
    LoanConditions conditions;
    LoanResults results;
    AmortisationSchedule schedule;

    // The figures agree with each other, so change them together. Six payments of 105 make 630 per
    // step. Half a year of 6 % on 1800 is 54, which leaves 576 for repayment and a balance of
    // 1224. The last step pays off the remaining 630.72 plus 18.9216 interest, and the three
    // interest amounts add up to the 109.64 in InterestSum.
    SmallLoan() {
        conditions.InitialLoan = 1800;
        conditions.NominalInterestRate = 0.06;
        conditions.Annuity = 105;
        conditions.InitialRepaymentRate = 0.0533333333;
        conditions.RepaymentInterval = 6;
        conditions.AnnualExtraRepayment = 0;
        conditions.ExtraRepaymentInterval = 1;
        conditions.InflationRate = 0.02;
        conditions.MaxTermYears = 2;
        conditions.MaxTermMonths = 0;
        results.AnnualPayment = 1260;
        results.InterestSum = 109.64;
        results.InflationCorrectedInterestSum = 107.5213;
        results.AnnuitySum = 1909.64;
        results.InflationCorrectedAnnuitySum = 1873.2149;
        results.RemainingLoan = 0;
        results.TermTotalMonths = 18;
        results.TermYears = 1;
        results.TermMonths = 6;
        // Columns are elapsed months, balance, interest, repayment and percent. The percentage
        // relates to the balance before the step, not to the initial loan: 593.28 / 1224 gives
        // 48.470588.
        const double rows[4][5] = {
            {0, 1800, 0, 0, 0},
            {6, 1224, 54, 576, 32},
            {12, 630.72, 36.72, 593.28, 48.470588},
            {18, 0, 18.9216, 630.72, 100},
        };
        for (int k = 0; k < 4; ++k) {
            schedule.ElapsedMonths[k] = rows[k][0];
            schedule.Balance[k] = rows[k][1];
            schedule.InterestPaid[k] = rows[k][2];
            schedule.RepaymentPaid[k] = rows[k][3];
            schedule.RepaymentPercent[k] = rows[k][4];
        }
        // Entry 0 is the state before the first payment, so three steps fill the four entries 0 to
        // 3.
        schedule.StepCount = 3;
    }

    // What the window would show after the calculation, in one language.
    ConditionsView View(int language, bool comma) const {
        // Only texts with decimals go through this helper; the whole-number fields below have no
        // separator to replace.
        const auto field = [comma](std::string text) {
            if (comma) {
                for (char& c : text) {
                    c = c == '.' ? ',' : c;
                }
            }
            return text;
        };
        ConditionsView view;
        // Labels are matched to lines by position, so this order is part of the test data. There
        // are 16 labels for 18 fields because the maximum term and the resulting term each show
        // years and months under one label.
        for (const char* control :
             {"LabelInitialLoan", "LabelNominalInterestRate", "LabelAnnuity",
              "LabelInitialRepaymentRate", "LabelRepaymentInterval", "LabelAnnualExtraRepayment",
              "LabelExtraRepaymentInterval", "LabelInflationRate", "LabelMaxTerm",
              "LabelAnnualPayment", "LabelInterestSum", "LabelInflationCorrectedInterestSum",
              "LabelAnnuitySum", "LabelInflationCorrectedAnnuitySum", "LabelRemainingLoan",
              "LabelTerm"}) {
            view.labels.emplace_back(CaptionOf(control, language));
        }
        // The texts keep the leading blanks of right-aligned fields, 16 characters wide for most
        // and 3 for the years and months. The order follows the labels, with years before months
        // in both term pairs.
        view.fields = {
            field("         1800.00"),
            field("            6.00"),
            field("          105.00"),
            field("            5.33"),
            "               6",
            field("            0.00"),
            "               1",
            field("            2.00"),
            "  2",
            "  0",
            field("         1260.00"),
            field("          109.64"),
            field("          107.52"),
            field("         1909.64"),
            field("         1873.21"),
            field("            0.00"),
            "  1",
            "  6",
        };
        // Here months come before years in both pairs, the reverse of their order in the fields.
        const UnitLabelTexts units =
            SetUnitLabelTexts(language, conditions.RepaymentInterval,
                              conditions.ExtraRepaymentInterval, conditions.MaxTermMonths,
                              conditions.MaxTermYears, results.TermMonths, results.TermYears);
        view.repaymentIntervalUnit = units.RepaymentIntervalUnit;
        view.extraRepaymentIntervalUnit = units.ExtraRepaymentIntervalUnit;
        view.maxTermYearsUnit = units.MaxTermYearsUnit;
        view.maxTermMonthsUnit = units.MaxTermMonthsUnit;
        view.termYearsUnit = units.TermYearsUnit;
        view.termMonthsUnit = units.TermMonthsUnit;
        view.currency = "€";
        return view;
    }

    // The table is written out by hand instead of being derived from the schedule, so the text
    // layout is checked against fixed input. Month 18 appears as year 1, month 6, and 18.9216 as
    // 18.92. The start row ends after the balance.
    static std::vector<std::string> TableLines(char separator) {
        std::vector<std::string> lines = {
            "   0     0         1800.00",
            "   0     6         1224.00       54.00      576.00 = 32.00%",
            "   1     0          630.72       36.72      593.28 = 48.47%",
            "   1     6            0.00       18.92      630.72 =100.00%",
        };
        for (auto& line : lines) {
            for (char& c : line) {
                c = c == '.' ? separator : c;
            }
        }
        return lines;
    }
};

class ExportFiles : public test_support::TempDirTest {
  protected:
    // Writes the lines as the Save command does and returns the file's bytes.
    std::string Written(const std::vector<std::string>& lines, int language) {
        const fs::path path = dir_ / "out";
        // An empty string means the write succeeded. This has to be EXPECT, since the ASSERT
        // macros return without a value and cannot be used in a function that returns one.
        EXPECT_EQ(WriteTextLines(path.string(), lines, language), "");
        return ReadBytes(path);
    }

    // The comparison is made on whole files as bytes, so encoding and line ends count as well as
    // the visible text.
    static std::string Fixture(const char* name) {
        return ReadBytes(fs::path(VELUNARA_FIXTURES_DIR) / "export" / name);
    }

    // GoogleTest builds a new fixture object for each test, so changes to the loan do not carry
    // over.
    SmallLoan loan_;
};

TEST_F(ExportFiles, TextLayoutMatchesFixtureInBothLanguages) {
    const auto english = BuildTextLayout(loan_.View(0, false), CaptionOf("ListLabelHeadLine", 0),
                                         SmallLoan::TableLines('.'));
    EXPECT_EQ(Written(english, 0), Fixture("loan_en.txt"));

    // German needs language 1 for the view, the head line and the writer, and commas in both the
    // fields and the table lines. Both files use the same path, so the second write has to replace
    // the first.
    const auto german = BuildTextLayout(loan_.View(1, true), CaptionOf("ListLabelHeadLine", 1),
                                        SmallLoan::TableLines(','));
    EXPECT_EQ(Written(german, 1), Fixture("loan_de.txt"));
}

TEST_F(ExportFiles, CsvLayoutMatchesFixtureInBothLanguages) {
    const auto english = BuildCsvLayout(loan_.View(0, false), 0, CsvSeparatorFor(1),
                                        loan_.conditions, loan_.results, loan_.schedule, '.');
    EXPECT_EQ(Written(english, 0), Fixture("loan_en.csv"));

    // Amounts carry a decimal comma here and fields are not quoted, so the separator is the
    // semicolon; a comma would break 1800,00 into two fields.
    const auto german = BuildCsvLayout(loan_.View(1, true), 1, CsvSeparatorFor(3), loan_.conditions,
                                       loan_.results, loan_.schedule, ',');
    EXPECT_EQ(Written(german, 1), Fixture("loan_de.csv"));
}

// The head takes 21 lines, followed by the rows for indices 0 to StepCount. Three steps thus give
// 21 + 3 + 1 = 25 lines, and the first row stands at index 21.
TEST(ExportLayouts, CsvHasOneRowPerScheduleIndex) {
    SmallLoan loan;
    for (int steps : {1, 3}) {
        loan.schedule.StepCount = steps;
        const auto lines = BuildCsvLayout(loan.View(0, false), 0, ";", loan.conditions,
                                          loan.results, loan.schedule, '.');
        ASSERT_EQ(lines.size(), 21u + static_cast<size_t>(steps) + 1);
        EXPECT_EQ(lines[21], "0;0;1800.00;0.00;0.00;=;0.00;%");  // the start row comes first
    }
}

// Each line of the conditions block and of the CSV head takes its value from its own field or
// member: every value differs from the others, and the amounts lie between whole cents.
TEST(ExportLayouts, EveryValueComesFromItsOwnField) {
    ConditionsView view;
    for (int i = 0; i < 16; ++i) {
        view.labels.push_back(std::string(1, 'L').append(std::to_string(i)));
    }
    for (int i = 0; i < 18; ++i) {
        view.fields.push_back(std::string(1, 'F').append(std::to_string(i)));
    }
    view.repaymentIntervalUnit = "uRI";
    view.extraRepaymentIntervalUnit = "uERI";
    view.maxTermYearsUnit = "uMY";
    view.maxTermMonthsUnit = "uMM";
    view.termYearsUnit = "uTY";
    view.termMonthsUnit = "uTM";
    view.currency = "C";

    // Label, blanks, then value and unit.
    const std::vector<std::pair<std::string, std::string>> block = {
        {"L0", "F0 C"},
        {"L1", "F1 %"},
        {"L2", "F2 C"},
        {"L3", "F3 %"},
        {"L4", "F4 uRI"},
        {"L5", "F5 C"},
        {"L6", "F6 uERI"},
        {"L7", "F7 %"},
        {"L8", "F8 uMY F9 uMM"},
        {"", ""},
        {"L9", "F10 C"},
        {"L10", "F11 C"},
        {"L11", "F12 C"},
        {"L12", "F13 C"},
        {"L13", "F14 C"},
        {"L14", "F15 C"},
        {"L15", "F16 uTY F17 uTM"},
    };
    const auto lines = FormatConditionLines(view);
    ASSERT_EQ(lines.size(), block.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const auto& [label, rest] = block[i];
        EXPECT_TRUE(line.starts_with(label)) << line;
        // For the blank line the search finds nothing and returns npos, which would make substr
        // throw; the minimum turns it into the line's length. The exact comparison of the rest
        // also tells L1 from L10, which the prefix check alone would let through.
        const auto valueStart = std::min(line.find_first_not_of(' ', label.size()), line.size());
        EXPECT_EQ(line.substr(valueStart), rest) << line;
    }

    // The CSV takes labels and units from the view but its values from these two structures, so no
    // F text may show up in it. Rates are stored as fractions and printed as percent, 0.02222 as
    // 2.22, and amounts are rounded, not cut: 66.666 becomes 66.67.
    LoanConditions c;
    c.InitialLoan = 1111.111;
    c.NominalInterestRate = 0.02222;
    c.Annuity = 33.333;
    c.InitialRepaymentRate = 0.04444;
    c.RepaymentInterval = 5;
    c.AnnualExtraRepayment = 66.666;
    c.ExtraRepaymentInterval = 7;
    c.InflationRate = 0.08888;
    c.MaxTermYears = 9;
    c.MaxTermMonths = 10;
    LoanResults r;
    r.AnnualPayment = 111.114;
    r.InterestSum = 121.2121;
    r.InflationCorrectedInterestSum = 131.3131;
    r.AnnuitySum = 141.4141;
    r.InflationCorrectedAnnuitySum = 151.5151;
    r.RemainingLoan = 161.6161;
    r.TermYears = 17;
    r.TermMonths = 11;
    const AmortisationSchedule schedule;
    const auto csv = BuildCsvLayout(view, 0, ";", c, r, schedule, '.');
    const std::vector<std::string> expected = {
        "L0;1111.11;C", "L1;2.22;%",         "L2;33.33;C",   "L3;4.44;%",       "L4;5;uRI",
        "L5;66.67;C",   "L6;7;uERI",         "L7;8.89;%",    "L8;9;uMY;10;uMM", "",
        "L9;111.11;C",  "L10;121.21;C",      "L11;131.31;C", "L12;141.41;C",    "L13;151.52;C",
        "L14;161.62;C", "L15;17;uTY;11;uTM",
    };
    ASSERT_GT(csv.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(csv.begin() + 1, csv.begin() + 18), expected);
}

TEST(ExportLayouts, BadInputsDoNotCrash) {
    SmallLoan loan;
    loan.schedule.StepCount = 5000;  // beyond the arrays: only the entries that exist are read
    loan.schedule.ElapsedMonths[1] = std::numeric_limits<double>::quiet_NaN();
    const auto lines =
        BuildCsvLayout(ConditionsView{}, 7, ";", loan.conditions, loan.results, loan.schedule, '.');
    EXPECT_EQ(lines.size(), 21u + AmortisationSchedule::kEntries);
    EXPECT_EQ(lines[0], "Parameter;Value;Unit;Value;Unit");  // unknown language reads as English
    EXPECT_EQ(lines[22].substr(0, 4), "0;0;");

    // The line count stays the same without any labels or fields, so missing entries must be
    // treated as empty texts and not indexed.
    const auto block = FormatConditionLines(ConditionsView{});  // no captions or fields at all
    ASSERT_EQ(block.size(), 17u);
    EXPECT_EQ(block[9], "");
}

// The 17 condition lines fill 0 to 16, two blank lines follow, and index 19 is left for the head
// line before the rule. The 59 dashes match the width of a full table row such as those in
// TableLines.
TEST(ExportLayouts, TextLayoutWithEmptyTableEndsWithTheRule) {
    SmallLoan loan;
    const auto lines = BuildTextLayout(loan.View(0, false), CaptionOf("ListLabelHeadLine", 0), {});
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[17], "");
    EXPECT_EQ(lines[18], "");
    EXPECT_EQ(lines.back(), std::string(59, '-'));
}

}  // namespace
}  // namespace velunara
