// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "compare/comparison_graph.h"
#include "compare/comparison_pages.h"
#include "compare/comparison_table.h"
#include "compare/offers.h"
#include "compare/offers_section.h"
#include "engine/calculate.h"
#include "settings/settings_file.h"
#include "test_support.h"

namespace velunara {
namespace {

TEST(EvaluateOffer, GivesTheScheduleOfTheCalculation) {
    Offer offer{{test_support::WorkedExample()}, "Worked example"};
    offer.Conditions = LimitGivenConditions(offer.Conditions, ConditionDriver::RepaymentRate);
    const OfferOutcome outcome = EvaluateOffer(offer);
    EXPECT_EQ(outcome.Name, "Worked example");
    EXPECT_DOUBLE_EQ(outcome.Conditions.Annuity, 2000.0);
    EXPECT_EQ(outcome.Schedule.StepCount, 58);
    EXPECT_NEAR(outcome.Results.InterestSum, 15361.35, 1e-6);
    EXPECT_EQ(outcome.Results.TermTotalMonths, 58);
}

TEST(LimitGivenConditions, LimitsAsTheCalculationAndKeepsTheGivenAnnuity) {
    LoanConditions c = test_support::WorkedExample();
    c.Annuity = 2345.67;
    c.RepaymentInterval = 0;
    const LoanConditions byAnnuity = LimitGivenConditions(c, ConditionDriver::Annuity);
    EXPECT_DOUBLE_EQ(byAnnuity.Annuity, 2345.67);
    // 2345.67 / 100000 - 0.06 / 12 = 0.0184567, to four places.
    EXPECT_DOUBLE_EQ(byAnnuity.InitialRepaymentRate, 0.0185);
    EXPECT_EQ(byAnnuity.RepaymentInterval, 1);
    EXPECT_EQ(byAnnuity.MaxTermTotalMonths, 0);  // limited by the interval as read: 0 x 1200

    c.Annuity = 100.0;  // below the monthly interest of 500
    const LoanConditions belowInterest = LimitGivenConditions(c, ConditionDriver::Annuity);
    EXPECT_DOUBLE_EQ(belowInterest.InitialRepaymentRate, 0.0);
    EXPECT_DOUBLE_EQ(belowInterest.Annuity, 500.0);

    const LoanConditions byRate =
        LimitGivenConditions(test_support::WorkedExample(), ConditionDriver::RepaymentRate);
    EXPECT_DOUBLE_EQ(byRate.Annuity, 2000.0);
}

// Every control character becomes a blank, so that a name stays one line of text in the
// settings file, the table and a terminal; blanks at either end go before the forty characters
// are counted.
TEST(CleanOfferName, ControlCharactersBecomeBlanksAndFortyCharactersRemain) {
    const std::string forty = "Sparkasse Musterstadt-Nord, Filiale 1234";
    ASSERT_EQ(forty.size(), 40u);
    const struct {
        std::string name;
        std::string clean;
    } cases[] = {
        {"Bank\rA", "Bank A"},
        {"Bank\r\nA", "Bank  A"},
        {"A\x01"
         "B\x1F"
         "C",
         "A B C"},
        {"\x1B[2JCleared", "[2JCleared"},  // no terminal escape survives
        {"Bank\x7F", "Bank"},
        {std::string("Bank\0A", 6), "Bank A"},
        {"\x7F\x01 Bank \x02", "Bank"},
        {"\v\fBank", "Bank"},
        {forty, forty},
        {forty + "5", forty},
        {"   " + forty, forty},
        {"\t\x01" + forty + "\n", forty},
        {forty.substr(0, 39) + "  x", forty.substr(0, 39)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CleanOfferName(c.name), c.clean);
    }
}

// The second range of control characters, U+0080 to U+009F, is no part of a name either: NEL
// (U+0085) is a line break, and the code page of the settings file has no byte for any of them.
TEST(CleanOfferName, TheSecondControlRangeBecomesBlanks) {
    const struct {
        std::string name;
        std::string clean;
    } cases[] = {
        {"Bank\xC2\x85"
         "A",
         "Bank A"},
        {"\xC2\x80\xC2\x9F"
         "Bank",
         "Bank"},
        {"Bank\xC2\x8D", "Bank"},
        {"Bank\xC2\xA0"
         "A",
         "Bank\xC2\xA0"
         "A"},  // a no-break space is a character of the name
        {std::string(39, 'n') + "\xC2\x81xy", std::string(39, 'n')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CleanOfferName(c.name), c.clean);
    }
    // Stored, such a name holds a blank where the character was, not a question mark.
    const Offer offer = {{},
                         "Bank\xC2\x85"
                         "A"};
    EXPECT_NE(FormatOfferEntry(offer, '.').find(";Bank A"), std::string::npos);
}

TEST(CleanOfferName, KeepsOneLineOfAtMostFortyCharacters) {
    EXPECT_EQ(CleanOfferName("  Bank A  "), "Bank A");
    EXPECT_EQ(CleanOfferName("Bank\nA\t1"), "Bank A 1");
    EXPECT_EQ(CleanOfferName("   "), "");
    const std::string umlauts(50, 'x');
    EXPECT_EQ(CleanOfferName(umlauts).size(), 40u);
    // Characters, not bytes: forty "ä" are eighty bytes.
    std::string wide;
    for (int i = 0; i < 45; ++i) {
        wide += "ä";
    }
    EXPECT_EQ(CleanOfferName(wide).size(), 80u);
}

// An outcome with the given results; the conditions are those of the worked example.
OfferOutcome Outcome(const std::string& name, std::optional<double> rate, double payment,
                     double interest, double correctedInterest, double annuities,
                     double correctedAnnuities, double remaining, int32_t termMonths) {
    OfferOutcome o;
    o.Name = name;
    o.Conditions = test_support::WorkedExample();
    if (rate) {
        // Without costs both effective rates are the compounded nominal rate.
        o.Rates.Complete.RoundedPercent = RoundRatePercent(*rate);
        o.Rates.FixedPeriod.RoundedPercent = RoundRatePercent(*rate);
    }
    o.Results.AnnualPayment = payment;
    o.Results.InterestSum = interest;
    o.Results.InflationCorrectedInterestSum = correctedInterest;
    o.Results.AnnuitySum = annuities;
    o.Results.InflationCorrectedAnnuitySum = correctedAnnuities;
    o.Results.RemainingLoan = remaining;
    o.Results.TermTotalMonths = termMonths;
    return o;
}

const ComparisonRow& RowLabelled(const ComparisonTable& table, const std::string& label) {
    for (const ComparisonRow& row : table.Rows) {
        if (row.Label == label) {
            return row;
        }
    }
    ADD_FAILURE() << "no row " << label;
    static const ComparisonRow none;
    return none;
}

std::vector<bool> Marks(const ComparisonRow& row) {
    std::vector<bool> marks;
    for (const ComparisonCell& cell : row.Cells) {
        marks.push_back(cell.Best);
    }
    return marks;
}

TEST(ComparisonTable, MarksTheLowestValueOfEachRankedRowAsShown) {
    const std::vector<OfferOutcome> outcomes = {
        Outcome("O1", 0.05, 12000, 100.004, 50, 3, 1, 0, 120),
        Outcome("O2", std::nullopt, 13000, 100.00, 50, 2, 1, 10, 60),
        Outcome("O3", 0.06, 11000, 150, 50, 1, 2, 0, 61),
    };
    const ComparisonTable table = BuildComparisonTable(outcomes, 0, "EUR", '.');
    ASSERT_EQ(table.Names, (std::vector<std::string>{"O1", "O2", "O3"}));
    ASSERT_EQ(table.Rows.size(), 28u);

    struct Expected {
        const char* label;
        std::vector<bool> marks;
    };
    const Expected expected[] = {
        // A value that does not exist is never the best.
        {"Effective annual rate (until repaid)", {true, false, false}},
        {"Effective annual rate (fixed period)", {true, false, false}},
        // The lowest annual expenses are not the cheapest offer: not ranked.
        {"Annual expenses", {false, false, false}},
        // 100.004 and 100.00 both show as 100.00, but O2 is not repaid within its term and is
        // not compared.
        {"Interest sum", {true, false, false}},
        // Equal among the offers repaid within their terms: both are the lowest of those.
        {"Interest sum (corrected for inflation)", {true, false, true}},
        // Lower payments only mean that less is repaid: not ranked either.
        {"Annuities sum", {false, false, false}},
        {"Annuities sum (corrected for inflation)", {false, false, false}},
        {"Remaining loan", {true, false, true}},
        // O2 has the shortest term only because it stops unpaid.
        {"Term of the loan", {false, false, true}},
        // Conditions are never ranked.
        {"Initial loan", {false, false, false}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.label);
        EXPECT_EQ(Marks(RowLabelled(table, e.label)), e.marks);
    }

    const ComparisonRow& rate = RowLabelled(table, "Effective annual rate (until repaid)");
    EXPECT_EQ(rate.Cells[0].Text, "5.00 %");
    EXPECT_EQ(rate.Cells[1].Text, "n/a");
    EXPECT_EQ(rate.Cells[1].Number, "");
    const ComparisonRow& term = RowLabelled(table, "Term of the loan");
    EXPECT_EQ(term.Cells[0].Text, "10 years 0 months");
    EXPECT_EQ(term.Cells[2].Text, "5 years 1 month");
    EXPECT_EQ(term.Cells[2].Number, "61");
    EXPECT_EQ(RowLabelled(table, "Interest sum").Cells[0].Text, "100.00 EUR");
    EXPECT_EQ(RowLabelled(table, "Repayment interval").Cells[0].Text, "1 month");
    EXPECT_EQ(RowLabelled(table, "Maximum term of the loan").Cells[0].Text, "20 years 0 months");
}

TEST(ComparisonTable, OneOfferHasNoBestValue) {
    const std::vector<OfferOutcome> outcomes = {Outcome("O1", 0.05, 1, 1, 1, 1, 1, 1, 1)};
    for (const ComparisonRow& row : BuildComparisonTable(outcomes, 0, "EUR", '.').Rows) {
        EXPECT_EQ(Marks(row), std::vector<bool>{false}) << row.Label;
    }
}

TEST(ComparisonTable, GermanTextsWithTheDecimalComma) {
    const std::vector<OfferOutcome> outcomes = {
        Outcome("A", 0.0617, 24000, 15361.35, 1, 1, 1, 0, 13),
        Outcome("B", 0.05, 24000, 15361.36, 1, 1, 1, 0, 24)};
    const ComparisonTable table = BuildComparisonTable(outcomes, 1, "€", ',');
    EXPECT_EQ(RowLabelled(table, "effektiver Jahreszins (Zinsbindung)").Cells[0].Text, "6,17 %");
    EXPECT_EQ(RowLabelled(table, "Summe aller Zinsen").Cells[0].Text, "15361,35 €");
    EXPECT_EQ(RowLabelled(table, "Laufzeit").Cells[0].Text, "1 Jahr 1 Monat");
    EXPECT_EQ(RowLabelled(table, "Laufzeit").Cells[1].Text, "2 Jahre 0 Monate");
    EXPECT_EQ(Marks(RowLabelled(table, "Summe aller Zinsen")), (std::vector<bool>{true, false}));
}

// Terms whose years and months take different forms of their unit, so that a swap of the two
// numbers or of the number that picks a unit's form shows.
TEST(ComparisonTable, TermsNameYearsAndMonthsEachInTheirOwnForm) {
    const struct {
        int32_t termMonths;
        int32_t maxYears, maxMonths;
        int language;
        const char* term;
        const char* maxTerm;
    } cases[] = {
        {14, 2, 1, 0, "1 year 2 months", "2 years 1 month"},
        {25, 1, 10, 0, "2 years 1 month", "1 year 10 months"},
        {1, 0, 12, 0, "0 years 1 month", "1 year 0 months"},
        {14, 2, 1, 1, "1 Jahr 2 Monate", "2 Jahre 1 Monat"},
        {25, 1, 10, 1, "2 Jahre 1 Monat", "1 Jahr 10 Monate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        OfferOutcome o = Outcome("O", 0.05, 1, 1, 1, 1, 1, 0, c.termMonths);
        o.Conditions.MaxTermYears = c.maxYears;
        o.Conditions.MaxTermMonths = c.maxMonths;
        const ComparisonTable table = BuildComparisonTable({&o, 1}, c.language, "EUR", '.');
        const ComparisonRow& term =
            RowLabelled(table, c.language == 0 ? "Term of the loan" : "Laufzeit");
        ASSERT_EQ(term.Cells.size(), 1u);
        EXPECT_EQ(term.Cells[0].Text, c.term);
        EXPECT_EQ(term.Cells[0].Number, std::to_string(c.termMonths));
        const ComparisonRow& maxTerm =
            RowLabelled(table, c.language == 0 ? "Maximum term of the loan" : "maximale Laufzeit");
        EXPECT_EQ(maxTerm.Cells[0].Text, c.maxTerm);
    }
}

// A name wider than every value of its column sets the column's width; the values stand
// right-aligned under its end.
TEST(ComparisonTable, TextLinesMakeAColumnAsWideAsAWideName) {
    const std::string wide = "Sparkasse Musterstadt-Nord";  // 26 characters
    const std::vector<OfferOutcome> outcomes = {
        Outcome(wide, 0.0617, 24000, 15361.35, 1, 1, 1, 0, 58),
        Outcome("B", 0.05, 13200, 40000.5, 1, 1, 1, 0, 126)};
    const std::vector<std::string> lines =
        BuildComparisonTextLines(BuildComparisonTable(outcomes, 0, "EUR", '.'), 0);
    ASSERT_GE(lines.size(), 21u);
    // Labels as wide as the longest row label, then two blanks and the 26 characters of the name;
    // the second column as wide as "10 years 6 months" (17).
    std::size_t labels = 0;
    for (const ComparisonRow& row : BuildComparisonTable(outcomes, 0, "EUR", '.').Rows) {
        labels = std::max(labels, row.Label.size());
    }
    EXPECT_EQ(lines[2], std::string(labels, ' ') + "  " + wide + std::string(2 + 16, ' ') + "B");
    EXPECT_EQ(lines[3], "Initial loan" + std::string(labels - 12, ' ') + std::string(2 + 13, ' ') +
                            "100000.00 EUR" + std::string(2 + 4, ' ') + "100000.00 EUR");
    const auto termLine = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("Term of the loan");
    });
    ASSERT_NE(termLine, lines.end());
    EXPECT_EQ(*termLine, "Term of the loan" + std::string(labels - 16, ' ') +
                             std::string(2 + 7, ' ') + "* 4 years 10 months" +
                             "  10 years 6 months");
}

TEST(ComparisonTable, TextLinesAlignTheColumnsAndMarkTheBest) {
    const std::vector<OfferOutcome> outcomes = {
        Outcome("Bank A", 0.0617, 24000, 15361.35, 1, 1, 1, 0, 58),
        Outcome("B", 0.05, 13200, 40000.5, 1, 1, 1, 0, 126)};
    const std::vector<std::string> lines =
        BuildComparisonTextLines(BuildComparisonTable(outcomes, 0, "EUR", '.'), 0);
    ASSERT_GE(lines.size(), 25u);
    EXPECT_EQ(lines[0], "Comparison of loan offers");
    EXPECT_EQ(lines[1], "");
    // Labels take 43 characters ("Total interest, follow-up rate + 3 %-points"); the first column
    // is as wide as "* 4 years 10 months" (19), the second as "10 years 6 months" (17); two blanks
    // before each column.
    EXPECT_EQ(lines[2], std::string(43, ' ') + std::string(2 + 13, ' ') + "Bank A" +
                            std::string(2 + 16, ' ') + "B");
    EXPECT_EQ(lines[3], "Initial loan" + std::string(31, ' ') + std::string(2 + 6, ' ') +
                            "100000.00 EUR" + std::string(2 + 4, ' ') + "100000.00 EUR");
    EXPECT_EQ(lines[12], "");  // between conditions and results
    // The two effective rates (without costs both the nominal rate compounded), the best marked.
    EXPECT_EQ(lines[13], "Effective annual rate (until repaid)" + std::string(7, ' ') +
                             std::string(2 + 13, ' ') + "6.17 %" + std::string(2 + 9, ' ') +
                             "* 5.00 %");
    EXPECT_EQ(lines[14], "Effective annual rate (fixed period)" + std::string(7 + 2 + 13, ' ') +
                             "6.17 %" + std::string(2 + 9, ' ') + "* 5.00 %");
    EXPECT_EQ(lines[16], "Interest sum" + std::string(31, ' ') + std::string(2 + 5, ' ') +
                             "* 15361.35 EUR" + std::string(2 + 5, ' ') + "40000.50 EUR");
    EXPECT_EQ(lines[21], "Term of the loan" + std::string(27, ' ') + "  * 4 years 10 months" +
                             "  10 years 6 months");
    EXPECT_EQ(lines[22], "");  // between the fixed period's results and the whole life
    EXPECT_EQ(lines[23].rfind("Annuity after the fixed-rate period", 0), 0u);
    EXPECT_EQ(lines[33], "");
    EXPECT_EQ(lines[34], "* best value of the row");
}

TEST(ComparisonTable, CsvLinesHoldNumbersUnitsAndTheBestOffers) {
    const std::vector<OfferOutcome> outcomes = {
        Outcome("Bank, A", 0.0617, 24000, 15361.35, 1, 1, 1, 0, 58),
        Outcome("Say \"B\"", 0.05, 13200, 15361.35, 1, 1, 1, 0, 126)};
    const ComparisonTable table = BuildComparisonTable(outcomes, 0, "EUR", '.');
    const std::vector<std::string> comma = BuildComparisonCsvLines(table, 0, ",");
    ASSERT_EQ(comma.size(), 29u);
    EXPECT_EQ(comma[0], "Parameter,\"Bank, A\",\"Say \"\"B\"\"\",Unit,Best");
    EXPECT_EQ(comma[1], "Initial loan,100000.00,100000.00,EUR,");
    EXPECT_EQ(comma[5], "Repayment interval,1,1,months,");
    EXPECT_EQ(comma[9], "Maximum term of the loan,240,240,months,");
    EXPECT_EQ(comma[10], "Effective annual rate (until repaid),6.17,5.00,%,\"Say \"\"B\"\"\"");
    EXPECT_EQ(comma[11], "Effective annual rate (fixed period),6.17,5.00,%,\"Say \"\"B\"\"\"");
    EXPECT_EQ(comma[13], "Interest sum,15361.35,15361.35,EUR,");
    EXPECT_EQ(comma[18], "Term of the loan,58,126,months,\"Bank, A\"");

    const std::vector<std::string> semicolon =
        BuildComparisonCsvLines(BuildComparisonTable(outcomes, 1, "EUR", '.'), 1, ";");
    EXPECT_EQ(semicolon[0], "Parameter;Bank, A;\"Say \"\"B\"\"\";Einheit;Bestes Angebot");
    EXPECT_EQ(semicolon[18], "Laufzeit;58;126;Monate;Bank, A");
}

// 250 000 at 3.5 % with a monthly repayment rate of 2 %, repaid in 47 months; "Capped" stops
// after one year owing 189 028.04 and so pays less interest within its term.
OfferOutcome Evaluated(const std::string& name, int maxYears, const LoanDetails& details = {}) {
    LoanConditions c = test_support::WorkedExample();
    c.InitialLoan = 250000;
    c.NominalInterestRate = 0.035;
    c.InitialRepaymentRate = 0.02;
    c.MaxTermYears = maxYears;
    c = LimitGivenConditions(c, ConditionDriver::RepaymentRate);
    return EvaluateOffer({{c, details}, name});
}

TEST(ComparisonTable, MarksCompareOnlyOffersThatQualify) {
    const std::vector<OfferOutcome> outcomes = {Evaluated("Full", 20), Evaluated("Capped", 1)};
    ASSERT_DOUBLE_EQ(outcomes[1].Results.RemainingLoan, 189028.04);
    const ComparisonTable table = BuildComparisonTable(outcomes, 0, "EUR", '.');
    struct Expected {
        const char* label;
        std::vector<bool> marks;
        const char* hint;  // of the marked cell of Full
    };
    const Expected expected[] = {
        // Capped pays less interest within its term only because it is not repaid.
        {"Interest sum",
         {true, false},
         "lowest among the offers repaid within their maximum term: Full"},
        {"Interest sum (corrected for inflation)", {true, false}, nullptr},
        {"Term of the loan", {true, false}, nullptr},
        // Owed after 20 years and after one: balances at different dates are not compared.
        {"Remaining loan", {false, false}, nullptr},
        // Over the whole life both are repaid alike: the fixed rate continues for Capped.
        {"Total interest to full repayment", {false, false}, nullptr},
        {"Total term to full repayment", {false, false}, nullptr},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.label);
        const ComparisonRow& row = RowLabelled(table, e.label);
        EXPECT_EQ(Marks(row), e.marks);
        if (e.hint != nullptr) {
            EXPECT_EQ(row.Cells[0].Hint, e.hint);
        }
        EXPECT_EQ(row.Cells[1].Hint, "");
    }
    EXPECT_EQ(RowLabelled(table, "Annuity after the fixed-rate period").Cells[0].Text,
              "none, repaid");
    EXPECT_EQ(RowLabelled(table, "Annuity after the fixed-rate period").Cells[1].Text,
              "5729.17 EUR");

    // Where no offer is repaid within its term the interest sums and the term are not marked.
    const std::vector<OfferOutcome> capped = {Evaluated("One", 1), Evaluated("Two", 2)};
    const ComparisonTable none = BuildComparisonTable(capped, 0, "EUR", '.');
    for (const char* label :
         {"Interest sum", "Interest sum (corrected for inflation)", "Term of the loan"}) {
        EXPECT_EQ(Marks(RowLabelled(none, label)), (std::vector<bool>{false, false})) << label;
    }
    EXPECT_EQ(Marks(RowLabelled(none, "Remaining loan")), (std::vector<bool>{false, false}));
}

// The lines below the last blank line of a page: the notes.
std::vector<std::string> NoteLines(const std::vector<std::string>& page) {
    const auto blank = std::find(page.rbegin(), page.rend(), std::string());
    return {blank.base(), page.end()};
}

// The words of the notes of a page, in one line.
std::string Notes(const std::vector<std::string>& page) {
    std::string words;
    for (const std::string& line : NoteLines(page)) {
        words += (words.empty() ? "" : " ") + line;
    }
    return words;
}

int Characters(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The same loan with an initial monthly repayment rate in percent and a maximum term in years:
// at one date a higher repayment rate leaves less owed.
OfferOutcome Repaying(const std::string& name, double repaymentPercent, int maxYears) {
    LoanConditions c = test_support::WorkedExample();
    c.InitialLoan = 250000;
    c.NominalInterestRate = 0.035;
    c.InitialRepaymentRate = repaymentPercent / 100;
    c.MaxTermYears = maxYears;
    return EvaluateOffer({{LimitGivenConditions(c, ConditionDriver::RepaymentRate)}, name});
}

// The remaining loan is compared only among offers with the same fixed-rate period, each such
// group on its own; an offer alone with its period is not marked, however low its balance.
TEST(ComparisonTable, TheRemainingLoanIsComparedOnlyAtTheSameFixedPeriod) {
    const std::string inGroup = "lowest among the offers with the same fixed-rate period: ";
    const struct {
        const char* name;
        std::vector<OfferOutcome> outcomes;
        std::vector<bool> marks;
        std::vector<std::string> hints;  // of each offer's cell
        bool mixed;                      // the legend names the rule for mixed periods
    } cases[] = {
        {"one period",
         {Repaying("A", 0.5, 1), Repaying("B", 0.4, 1)},
         {true, false},
         {"lowest of all offers: A, B", ""},
         false},
        {"a longer period alone",
         {Repaying("A", 0.5, 1), Repaying("B", 0.4, 1), Repaying("C", 0.6, 2)},
         {true, false, false},
         {inGroup + "A, B", "", ""},
         true},
        {"two periods, one offer each",
         {Repaying("A", 0.5, 1), Repaying("C", 0.6, 2)},
         {false, false},
         {"", ""},
         true},
        {"two groups",
         {Repaying("A", 0.5, 1), Repaying("C", 0.6, 2), Repaying("B", 0.4, 1),
          Repaying("D", 0.7, 2)},
         {true, false, false, true},
         {inGroup + "A, B", "", "", inGroup + "C, D"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ComparisonTable table = BuildComparisonTable(c.outcomes, 0, "EUR", '.');
        const ComparisonRow& row = RowLabelled(table, "Remaining loan");
        EXPECT_EQ(Marks(row), c.marks);
        for (size_t i = 0; i < c.hints.size(); ++i) {
            EXPECT_EQ(row.Cells[i].Hint, c.hints[i]) << i;
        }
        const std::string legend = Notes(BuildComparisonTextLines(table, 0));
        EXPECT_EQ(
            legend.find("the remaining loan among the offers with the same fixed-rate period") !=
                std::string::npos,
            c.mixed)
            << legend;
        EXPECT_EQ(legend.find("the remaining loan and the effective rate among all offers") !=
                      std::string::npos,
                  !c.mixed)
            << legend;
    }
    // C owes least of all after its two years: among all offers it would have been marked.
    EXPECT_LT(Repaying("C", 0.6, 2).Results.RemainingLoan,
              Repaying("A", 0.5, 1).Results.RemainingLoan);
    EXPECT_LT(Repaying("A", 0.5, 1).Results.RemainingLoan,
              Repaying("B", 0.4, 1).Results.RemainingLoan);

    const ComparisonTable german = BuildComparisonTable(
        std::vector{Repaying("A", 0.5, 1), Repaying("B", 0.4, 1), Repaying("C", 0.6, 2)}, 1, "€",
        ',');
    EXPECT_EQ(RowLabelled(german, "Rest-Darlehen").Cells[0].Hint,
              "niedrigster Wert unter den Angeboten mit gleicher Zinsbindung: A, B");
    EXPECT_NE(Notes(BuildComparisonTextLines(german, 1))
                  .find("das Restdarlehen unter den Angeboten mit gleicher Zinsbindung"),
              std::string::npos);
}

// When exactly one offer qualifies among others that have an entry, it is marked: in the rows of
// the fixed period (the one offer repaid within its term) and of the whole life (the one offer
// repaid in full) alike. An offer alone in the table is never marked.
TEST(ComparisonTable, TheOneOfferThatQualifiesIsMarkedInEveryKindOfRow) {
    LoanDetails never;
    never.FollowUpRate = 0.40;
    const std::vector<OfferOutcome> fixedPeriod = {Evaluated("Full", 20), Evaluated("Capped", 1)};
    const std::vector<OfferOutcome> wholeLife = {Evaluated("Repaid", 1),
                                                 Evaluated("Never", 1, never)};
    const std::string inTerm = "lowest among the offers repaid within their maximum term: ";
    const std::string inLife = "lowest among the offers repaid in full over their whole life: ";
    const struct {
        const std::vector<OfferOutcome>* outcomes;
        const char* label;
        std::string hint;
    } cases[] = {
        {&fixedPeriod, "Interest sum", inTerm + "Full"},
        {&fixedPeriod, "Term of the loan", inTerm + "Full"},
        {&wholeLife, "Total term to full repayment", inLife + "Repaid"},
        {&wholeLife, "Total interest to full repayment", inLife + "Repaid"},
        {&wholeLife, "Total interest, follow-up rate + 3 %-points", inLife + "Repaid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ComparisonTable table = BuildComparisonTable(*c.outcomes, 0, "EUR", '.');
        const ComparisonRow& row = RowLabelled(table, c.label);
        EXPECT_EQ(Marks(row), (std::vector<bool>{true, false}));
        EXPECT_EQ(row.Cells[0].Hint, c.hint);
        const ComparisonTable alone =
            BuildComparisonTable(std::span(*c.outcomes).first(1), 0, "EUR", '.');
        EXPECT_EQ(Marks(RowLabelled(alone, c.label)), std::vector<bool>{false});
    }
    EXPECT_EQ(
        RowLabelled(BuildComparisonTable(wholeLife, 0, "EUR", '.'), "Total term to full repayment")
            .Cells[1]
            .Text,
        "not repaid");
}

// The details of the whole life are conditions of the table, a row each only when an offer has
// it, so that the table, its CSV and its print say what they assume; an offer without a
// follow-up rate shows its fixed rate, the rate its stress rows add to.
TEST(ComparisonTable, EachDetailOfTheWholeLifeIsARowWhenAnOfferHasIt) {
    const auto with = [](auto set) {
        LoanDetails d;
        set(d);
        return d;
    };
    const struct {
        const char* name;
        LoanDetails details;
        const char* label;
        std::vector<std::string> texts;  // of the offer with the detail, and of one without
        const char* csv;
    } cases[] = {
        {"special repayment",
         with([](LoanDetails& d) {
             d.SpecialRepayments = {{12, 5000.5}};
         }),
         "Special repayment 1",
         {"5000.50 EUR in month 12", "none"},
         "Special repayment 1,5000.50 in month 12,none,EUR,"},
        {"one repayment-free month",
         with([](LoanDetails& d) { d.RepaymentFreeMonths = 1; }),
         "Repayment-free months",
         {"1 month", "0 months"},
         "Repayment-free months,1,0,months,"},
        {"target term",
         with([](LoanDetails& d) { d.PayoffYears = 3; }),
         "Target term",
         {"3 years 0 months", "none"},
         "Target term,36,none,months,"},
        {"follow-up rate",
         with([](LoanDetails& d) { d.FollowUpRate = 0.08; }),
         "Follow-up rate",
         {"8.00 %", "3.50 % (unchanged)"},
         "Follow-up rate,8.00,3.50,%,"},
        {"given instalment",
         with([](LoanDetails& d) {
             d.FollowUpChoice = FollowUpInstalment::Given;
             d.FollowUpAnnuity = 1500;
         }),
         "Instalment after the fixed period",
         {"1500.00 EUR", "unchanged"},
         "Instalment after the fixed period,1500.00,unchanged,EUR,"},
        {"rest repaid within years",
         with([](LoanDetails& d) {
             d.FollowUpChoice = FollowUpInstalment::PayoffYears;
             d.FollowUpYears = 10;
         }),
         "Instalment after the fixed period",
         {"rest within 10 years", "unchanged"},
         "Instalment after the fixed period,rest within 10 years,unchanged,EUR,"},
        {"rest repaid within one year",
         with([](LoanDetails& d) {
             d.FollowUpChoice = FollowUpInstalment::PayoffYears;
             d.FollowUpYears = 1;
         }),
         "Instalment after the fixed period",
         {"rest within 1 year", "unchanged"},
         "Instalment after the fixed period,rest within 1 year,unchanged,EUR,"},
    };
    const std::vector<OfferOutcome> plain = {Evaluated("Plain", 1), Evaluated("Other", 1)};
    const ComparisonTable without = BuildComparisonTable(plain, 0, "EUR", '.');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<OfferOutcome> outcomes = {Evaluated("With", 1, c.details),
                                                    Evaluated("Plain", 1)};
        const ComparisonTable table = BuildComparisonTable(outcomes, 0, "EUR", '.');
        // One row more than without details, a condition right after the maximum term.
        ASSERT_EQ(table.Rows.size(), without.Rows.size() + 1);
        ASSERT_EQ(table.Rows[8].Label, "Maximum term of the loan");
        const ComparisonRow& row = table.Rows[9];
        EXPECT_EQ(row.Label, c.label);
        EXPECT_FALSE(row.Result);
        EXPECT_FALSE(row.Ranked);
        ASSERT_EQ(row.Cells.size(), 2u);
        EXPECT_EQ(row.Cells[0].Text, c.texts[0]);
        EXPECT_EQ(row.Cells[1].Text, c.texts[1]);
        EXPECT_EQ(BuildComparisonCsvLines(table, 0, ",")[10], c.csv);
        // The text layout and the print list it with the conditions, before the blank line.
        const std::vector<std::string> lines = BuildComparisonTextLines(table, 0);
        ASSERT_TRUE(lines[12].starts_with(c.label)) << lines[12];
        EXPECT_TRUE(lines[12].ends_with(c.texts[1])) << lines[12];
        EXPECT_EQ(lines[13], "");
    }
    // The stress rows add to the follow-up rate, or to the fixed rate where none is given.
    const OfferOutcome followed = Evaluated("With", 1, cases[3].details);
    EXPECT_DOUBLE_EQ(followed.Life.Stress[0].FollowUpRate, 0.08 + 0.01);
    EXPECT_DOUBLE_EQ(Evaluated("Plain", 1).Life.Stress[0].FollowUpRate, 0.035 + 0.01);

    // Every special repayment in a row of its own, with all details at once; in German with the
    // decimal comma, and quoted in CSV where the words hold the separator.
    LoanDetails all;
    all.SpecialRepayments = {{12, 5000}, {30, 250.25}};
    all.RepaymentFreeMonths = 2;
    all.FollowUpRate = 0.045;
    all.FollowUpChoice = FollowUpInstalment::PayoffYears;
    all.FollowUpYears = 1;
    const std::vector<OfferOutcome> both = {Evaluated("All", 1, all), Evaluated("Plain", 1)};
    const std::vector<std::string> german =
        BuildComparisonCsvLines(BuildComparisonTable(both, 1, "€", ','), 1, ";");
    const std::vector<std::string> expected = {
        "maximale Laufzeit;12;12;Monate;",
        "Sondertilgung 1;5000,00 im Monat 12;keine;€;",
        "Sondertilgung 2;250,25 im Monat 30;keine;€;",
        "tilgungsfreie Monate;2;0;Monate;",
        "Anschlusszins;4,50;3,50;%;",
        "Rate nach der Zinsbindung;Rest in 1 Jahr;unverändert;€;",
        "effektiver Jahreszins (bis zur Tilgung);",
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(german[9 + i].starts_with(expected[i])) << german[9 + i];
    }
    const ComparisonTable english = BuildComparisonTable(both, 0, "EUR", '.');
    EXPECT_EQ(RowLabelled(english, "Follow-up rate").Cells[1].Text, "3.50 % (unchanged)");
    EXPECT_EQ(BuildComparisonCsvLines(english, 0, " ")[10],
              "Special repayment 1 \"5000.00 in month 12\" none EUR ");
    // Numbers stay as they were, also where they hold the separator; words are quoted there.
    const std::vector<std::string> comma =
        BuildComparisonCsvLines(BuildComparisonTable(both, 1, "€", ','), 1, ",");
    EXPECT_EQ(comma[1], "Anfangs-Darlehen,250000,00,250000,00,€,");
    EXPECT_EQ(comma[10], "Sondertilgung 1,\"5000,00 im Monat 12\",keine,€,");
}

TEST(ComparisonTable, WholeLifeRowsCompareTotalsToFullRepayment) {
    // "Dear" follows at 9 %: its unchanged instalment still repays, later and at a higher cost;
    // "Never" follows at 40 %, where the instalment does not cover the interest.
    LoanDetails dear;
    dear.FollowUpRate = 0.09;
    LoanDetails never;
    never.FollowUpRate = 0.40;
    const std::vector<OfferOutcome> outcomes = {Evaluated("Cheap", 1), Evaluated("Dear", 1, dear),
                                                Evaluated("Never", 1, never)};
    const ComparisonTable table = BuildComparisonTable(outcomes, 0, "EUR", '.');
    const ComparisonRow& interest = RowLabelled(table, "Total interest to full repayment");
    EXPECT_EQ(Marks(interest), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(interest.Cells[0].Hint,
              "lowest among the offers repaid in full over their whole life: Cheap, Dear");
    EXPECT_EQ(interest.Cells[2].Text, "not repaid");
    EXPECT_EQ(interest.Cells[2].Number, "");
    EXPECT_EQ(Marks(RowLabelled(table, "Total term to full repayment")),
              (std::vector<bool>{true, false, false}));
    EXPECT_EQ(RowLabelled(table, "Total paid to full repayment").Cells[2].Text, "not repaid");
    // The stress rows raise the follow-up rate of each offer.
    const ComparisonRow& stress = RowLabelled(table, "Total term, follow-up rate + 3 %-points");
    EXPECT_NE(stress.Cells[0].Text,
              RowLabelled(table, "Total term to full repayment").Cells[0].Text);
    EXPECT_EQ(stress.Cells[2].Text, "not repaid");

    // No instalment repays the rest while repayment-free months last beyond the follow-up term.
    LoanDetails unreachable;
    unreachable.RepaymentFreeMonths = 60;
    unreachable.FollowUpChoice = FollowUpInstalment::PayoffYears;
    unreachable.FollowUpYears = 1;
    const std::vector<OfferOutcome> stuck = {Evaluated("Stuck", 1, unreachable)};
    const ComparisonTable stuckTable = BuildComparisonTable(stuck, 0, "EUR", '.');
    EXPECT_EQ(RowLabelled(stuckTable, "Annuity after the fixed-rate period").Cells[0].Text, "n/a");
    EXPECT_EQ(RowLabelled(stuckTable, "Total term to full repayment").Cells[0].Text, "not repaid");

    const ComparisonTable german = BuildComparisonTable(outcomes, 1, "€", ',');
    EXPECT_EQ(RowLabelled(german, "Zinsen bis zur vollständigen Tilgung").Cells[2].Text,
              "nicht getilgt");
}

// The offers whose target term no annuity meets are named with their term, in both languages; a
// name holding "%2" stays as it is.
TEST(ComparisonTable, NamesTheOffersWhoseTargetTermNoAnnuityMeets) {
    LoanDetails outlasted;
    outlasted.RepaymentFreeMonths = 24;
    outlasted.PayoffYears = 1;
    LoanDetails twoYears = outlasted;
    twoYears.RepaymentFreeMonths = 36;
    twoYears.PayoffYears = 2;
    LoanDetails met = outlasted;
    met.PayoffYears = 3;
    const std::vector<OfferOutcome> outcomes = {Evaluated("Bank %2", 20, outlasted),
                                                Evaluated("Met", 20, met),
                                                Evaluated("C", 20, twoYears)};
    EXPECT_EQ(TargetTermUnmetNotice(outcomes, 0),
              "\"Bank %2\": no annuity repays the loan within its target term (1 year); the "
              "figures shown are those of the annuity given. \"C\": no annuity repays the loan "
              "within its target term (2 years); the figures shown are those of the annuity "
              "given.");
    const std::vector<OfferOutcome> one = {outcomes[2]};
    EXPECT_EQ(TargetTermUnmetNotice(one, 1),
              "„C“: Keine Annuität tilgt das Darlehen innerhalb seiner Ziellaufzeit (2 Jahre); "
              "die gezeigten Zahlen sind die der vorgegebenen Annuität.");
    const std::vector<OfferOutcome> none = {outcomes[1], Evaluated("Plain", 20)};
    EXPECT_EQ(TargetTermUnmetNotice(none, 0), "");
}

// ---------------------------------------------------------------------------------------------
// The offers section of the settings file.

Offer MakeOffer(const std::string& name, double rate, double annuity, int32_t interval) {
    LoanConditions c = test_support::WorkedExample();
    c.NominalInterestRate = rate;
    c.Annuity = annuity;
    c.RepaymentInterval = interval;
    return {{LimitGivenConditions(c, ConditionDriver::Annuity)}, name};
}

void ExpectSameOffers(const std::vector<Offer>& actual, const std::vector<Offer>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(actual[i].Name, expected[i].Name);
        const LoanConditions& a = actual[i].Conditions;
        const LoanConditions& e = expected[i].Conditions;
        EXPECT_DOUBLE_EQ(a.InitialLoan, e.InitialLoan);
        EXPECT_DOUBLE_EQ(a.NominalInterestRate, e.NominalInterestRate);
        EXPECT_DOUBLE_EQ(a.Annuity, e.Annuity);
        EXPECT_DOUBLE_EQ(a.InitialRepaymentRate, e.InitialRepaymentRate);
        EXPECT_EQ(a.RepaymentInterval, e.RepaymentInterval);
        EXPECT_EQ(a.ExtraRepaymentInterval, e.ExtraRepaymentInterval);
        EXPECT_EQ(a.MaxTermTotalMonths, e.MaxTermTotalMonths);
        EXPECT_DOUBLE_EQ(a.StepInterestRate, e.StepInterestRate);
    }
}

TEST(OffersSection, ReadsBackWhatWasSavedAndKeepsForeignContent) {
    const std::vector<Offer> offers = {MakeOffer("Bank A; Zweigstelle Köln", 0.035, 1200.5, 1),
                                       MakeOffer("B", 0.0405, 900, 3)};
    const std::string existing =
        "[Foreign]\r\nKey=1\r\n[Offers]\r\nComment=mine\r\nOffer5=stale\r\nOffer9=kept\r\n";
    Settings settings;
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        const std::string bytes = MergeSettingsText(
            existing, settings, separator, OffersSectionEdits(offers, separator, existing));
        ExpectSameOffers(ReadOffersSection(bytes, 0), offers);
        EXPECT_NE(bytes.find("[Foreign]\r\nKey=1\r\n"), std::string::npos);
        EXPECT_NE(bytes.find("Comment=mine\r\n"), std::string::npos);
        EXPECT_NE(bytes.find("Offer9=kept\r\n"), std::string::npos);
        EXPECT_NE(bytes.find("Offer5=stale\r\n"), std::string::npos);  // not read, kept
        EXPECT_NE(bytes.find("Count=2\r\n"), std::string::npos);
        // The name is stored in the file's code page: "ö" is one byte.
        EXPECT_NE(bytes.find("Zweigstelle K\xF6ln\r\n"), std::string::npos);
    }

    // With saving switched off the section stays as it was.
    settings.SaveSettingsFlag = false;
    const std::string unchanged =
        MergeSettingsText(existing, settings, '.', OffersSectionEdits(offers, '.'));
    EXPECT_NE(unchanged.find("Offer5=stale\r\n"), std::string::npos);
    EXPECT_EQ(unchanged.find("Count="), std::string::npos);
}

// A name holding line breaks or other control characters is stored as one line: it cannot add
// a key or a section to the file, and reads back cleaned.
TEST(OffersSection, NamesWithControlCharactersStayOnTheirLine) {
    const std::vector<Offer> offers = {
        MakeOffer("Evil\r\n[General]\r\nLanguage=1\x01", 0.035, 1200.5, 1),
        MakeOffer("\tB\x1B", 0.0405, 900, 3)};
    const std::string bytes =
        MergeSettingsText("", Settings(), '.', OffersSectionEdits(offers, '.'));
    EXPECT_EQ(bytes.find("\r\nLanguage=1"), std::string::npos);
    EXPECT_EQ(bytes.find("\r\n[General]\r\nLanguage=1"), std::string::npos);
    EXPECT_EQ(bytes.find('\x01'), std::string::npos);
    EXPECT_EQ(bytes.find('\x1B'), std::string::npos);
    EXPECT_EQ(ParseSettingsText(bytes, '.', "/opt/").LanguageIndex, 0);
    const std::vector<Offer> read = ReadOffersSection(bytes, 0);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Name, "Evil  [General]  Language=1");
    EXPECT_EQ(read[1].Name, "B");

    // A hand-written file's control characters are dropped when read.
    const std::vector<Offer> handWritten = ReadOffersSection(
        "[Offers]\r\nCount=1\r\nOffer1=100000;0.06;2000;0.015;1;0;3;0;20;0;\x01Na\x1Bme\x7F\r\n",
        0);
    ASSERT_EQ(handWritten.size(), 1u);
    EXPECT_EQ(handWritten[0].Name, "Name");
}

// An entry that does not read as an offer is kept exactly as it was, under its number, also when
// the offers around it change; the offers take the other numbers.
TEST(OffersSection, EntriesThatDoNotParseAreKeptUnchanged) {
    const std::string good = "100000;0.06;2000;0.015;1;0;3;0;20;0;";
    const std::string badField = "Offer2=100000;0.06;2000;0.015;1;0;3;0;abc;0;Bad \x80 year";
    const std::string existing = "[Offers]\r\nCount=3\r\nOffer1=" + good + "A\r\n" + badField +
                                 "\r\nOffer3=" + good + "C\r\n";
    std::vector<Offer> offers = ReadOffersSection(existing, 0);
    ASSERT_EQ(offers.size(), 2u);
    offers.push_back(MakeOffer("D", 0.05, 1000, 1));
    offers.erase(offers.begin());  // A removed, D added

    Settings settings;
    const std::string bytes =
        MergeSettingsText(existing, settings, '.', OffersSectionEdits(offers, '.', existing));
    EXPECT_NE(bytes.find("\r\n" + badField + "\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Count=3\r\n"), std::string::npos);  // 1 and 3 hold the offers
    ExpectSameOffers(ReadOffersSection(bytes, 0), offers);
    // Saving again changes nothing.
    EXPECT_EQ(MergeSettingsText(bytes, settings, '.', OffersSectionEdits(offers, '.', bytes)),
              bytes);
    // Without offers the line stays too.
    const std::string none =
        MergeSettingsText(bytes, settings, '.', OffersSectionEdits({}, '.', bytes));
    EXPECT_NE(none.find("\r\n" + badField + "\r\n"), std::string::npos);
    EXPECT_EQ(none.find("Offer1="), std::string::npos);
}

// Values of a stored offer are limited to their fields before the calculation's own limits.
TEST(OffersSection, StoredValuesAreLimitedToTheirFields) {
    const auto offer = ParseOfferEntry("1E20;-5;0;1.7976931348623157E308;1;0;3;-2;20;0;X");
    ASSERT_TRUE(offer);
    EXPECT_DOUBLE_EQ(offer->Conditions.InitialLoan, 9999999999999.99);
    EXPECT_DOUBLE_EQ(offer->Conditions.NominalInterestRate, 0.0);
    EXPECT_DOUBLE_EQ(offer->Conditions.InflationRate, 0.0);
    EXPECT_TRUE(std::isfinite(offer->Conditions.Annuity));
    EXPECT_LE(offer->Conditions.Annuity, 9999999999999.99);
    EXPECT_EQ(FormatOfferEntry(*offer, '.').find("INF"), std::string::npos);
}

TEST(OffersSection, SkipsDamagedEntriesAndNamesTheUnnamed) {
    const std::string good = "100000;0,06;2000;0.015;1;0;3;0;20;0;";
    const std::string bytes =
        "[Offers]\r\nCount=7\r\n"
        "Offer1=" +
        good + "First\r\n" + "Offer2=100000;0.06;2000;0.015;1;0;3;0;20\r\n" +  // a field short
        "Offer3=100000;0.06;zwei;0.015;1;0;3;0;20;0;Words\r\n" +
        "Offer4=100000;0.06;2000;0.015;1.5;0;3;0;20;0;Half\r\n" + "Offer5=" + good +
        "\r\n" +  // no name
        "Offer6=100000;0.06;2000;0.015;0;0;0;0;20;0;Limited\r\n" + "Offer8=" + good +
        "Beyond the count\r\n";
    const std::vector<Offer> offers = ReadOffersSection(bytes, 1);
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0].Name, "First");
    EXPECT_DOUBLE_EQ(offers[0].Conditions.NominalInterestRate, 0.06);
    EXPECT_EQ(offers[1].Name, "Angebot 2");  // named by its place in the list
    EXPECT_EQ(offers[2].Name, "Limited");
    EXPECT_EQ(offers[2].Conditions.RepaymentInterval, 1);
    EXPECT_EQ(offers[2].Conditions.ExtraRepaymentInterval, 1);

    // Without a readable Count every entry up to the largest number of offers is read.
    EXPECT_EQ(ReadOffersSection("[offers]\r\ncount=x\r\noffer8=" + good + "Eight\r\n", 0).size(),
              1u);
    EXPECT_TRUE(ReadOffersSection("", 0).empty());
    EXPECT_TRUE(ReadOffersSection("[Offers]\r\nCount=-3\r\nOffer1=" + good + "\r\n", 0).empty());
}

LoanDetails SomeDetails() {
    LoanDetails d;
    d.SpecialRepayments = {{12, 5000.5}, {30, 1000}};
    d.RepaymentFreeMonths = 6;
    d.PayoffYears = 25;
    d.FollowUpRate = 0.0475;
    d.FollowUpChoice = FollowUpInstalment::PayoffYears;
    d.FollowUpAnnuity = 0;
    d.FollowUpYears = 15;
    return d;
}

TEST(OffersSection, KeepsTheDetailsBesideEntriesThatEarlierVersionsRead) {
    std::vector<Offer> offers = {MakeOffer("Plain", 0.035, 1200.5, 1),
                                 MakeOffer("Detailed; Köln", 0.0405, 900, 3)};
    offers[1].Details = SomeDetails();
    Settings settings;
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        const std::string bytes =
            MergeSettingsText("", settings, separator, OffersSectionEdits(offers, separator));
        const std::vector<Offer> read = ReadOffersSection(bytes, 0);
        ExpectSameOffers(read, offers);
        EXPECT_TRUE(read[0].Details.IsEmpty());
        EXPECT_EQ(read[1].Details, SomeDetails());
        // An offer without details is stored exactly as before; the details have a key of their
        // own that earlier versions do not read.
        EXPECT_EQ(bytes.find("Offer1Life"), std::string::npos);
        EXPECT_NE(bytes.find("Offer2Life=1;6;25;"), std::string::npos);
        const auto entry = FindSettingsValue(bytes, kOffersSection, "Offer2");
        ASSERT_TRUE(entry);
        EXPECT_EQ(ParseOfferEntry(*entry)->Name, "Detailed; Köln");

        // Saving fewer offers removes the details left behind.
        const std::string shorter = MergeSettingsText(
            bytes, settings, separator, OffersSectionEdits(std::span(offers).first(1), separator));
        EXPECT_EQ(shorter.find("Life"), std::string::npos);
    }
}

TEST(OffersSection, DropsDetailsThatNoLongerBelongToTheirEntry) {
    std::vector<Offer> offers = {MakeOffer("A", 0.035, 1200.5, 1)};
    offers[0].Details = SomeDetails();
    const auto details = FormatOfferDetailsEntry(offers[0], '.');
    ASSERT_TRUE(details);
    const std::string entry = FormatOfferEntry(offers[0], '.');
    EXPECT_EQ(ParseOfferDetailsEntry(*details, entry), SomeDetails());
    // The other decimal separator and another name leave the check alone.
    std::string comma = entry;
    std::replace(comma.begin(), comma.end(), '.', ',');
    EXPECT_TRUE(ParseOfferDetailsEntry(*details, comma + "renamed"));

    // An entry replaced by a program that does not know the details, and damaged details.
    const std::string other = FormatOfferEntry(MakeOffer("A", 0.036, 1200.5, 1), '.');
    EXPECT_FALSE(ParseOfferDetailsEntry(*details, other));
    std::string damaged = *details;
    damaged.replace(damaged.find("12:"), 3, "x:");
    EXPECT_FALSE(ParseOfferDetailsEntry(damaged, entry));
    EXPECT_FALSE(ParseOfferDetailsEntry("2;" + details->substr(2), entry));

    // The offer itself is kept without the details.
    const std::string bytes =
        "[Offers]\r\nCount=1\r\nOffer1=" + other + "\r\nOffer1Life=" + *details + "\r\n";
    const std::vector<Offer> read = ReadOffersSection(bytes, 0);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0].Details.IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// The graph.

// Keeps the polylines with their pen and the texts.
class CurveCanvas : public GraphCanvas {
  public:
    struct Curve {
        ColorRef color;
        int width;
        std::vector<GraphPoint> points;
    };
    void SetOrigin(int x, int y) override { origin = {x, y}; }
    void SetFont(std::string_view, int height, bool) override { fontHeight_ = height; }
    int TextWidth(std::string_view text) override {
        return static_cast<int>(text.size()) * (fontHeight_ / 2);
    }
    void TextOut(int x, int y, std::string_view text) override {
        texts.emplace_back(text);
        textAt.push_back({x, y});
    }
    void TextOutRotated(int x, int y, double, std::string_view text) override {
        texts.emplace_back(text);
        textAt.push_back({x, y});
    }
    void SetPen(ColorRef color, int width) override {
        color_ = color;
        width_ = width;
    }
    void SetBrush(ColorRef) override {}
    void SetBrushClear() override {}
    void Rectangle(int left, int top, int right, int bottom) override {
        ++rectangles;
        boxes.push_back({left, top, right, bottom, color_});
    }
    void MoveTo(int, int) override {}
    void LineTo(int x, int y) override { lines.push_back({x, y}); }
    void Polyline(std::span<const GraphPoint> points) override {
        curves.push_back({color_, width_, {points.begin(), points.end()}});
    }
    bool IsScreenImage() const override { return false; }

    struct Box {
        int left, top, right, bottom;
        ColorRef pen;
    };
    GraphPoint origin;
    int rectangles = 0;
    std::vector<Box> boxes;
    std::vector<GraphPoint> lines;  // the ends of every line drawn
    std::vector<Curve> curves;
    std::vector<std::string> texts;
    std::vector<GraphPoint> textAt;

  private:
    int fontHeight_ = 14;
    ColorRef color_ = 0;
    int width_ = 0;
};

TEST(ComparisonGraph, OneNumberedCurveOfTheRemainingLoanPerOffer) {
    Offer small = MakeOffer("Small", 0.06, 2000, 1);
    small.Conditions.InitialLoan = 50000;
    small.Conditions = LimitGivenConditions(small.Conditions, ConditionDriver::Annuity);
    const std::vector<OfferOutcome> outcomes = {EvaluateOffer(MakeOffer("Large", 0.06, 2000, 1)),
                                                EvaluateOffer(small)};
    CurveCanvas canvas;
    DrawComparisonGraph(canvas, 0, 0, 624, 412, BuildComparisonGraphInput(outcomes, 624, 0, '.'));
    EXPECT_EQ(canvas.origin.X, 1);  // off screen: one pixel right and down
    ASSERT_EQ(canvas.curves.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& curve = canvas.curves[i];
        EXPECT_EQ(curve.color, ComparisonCurveColor(static_cast<int>(i)));
        EXPECT_EQ(curve.width, 2);
        EXPECT_EQ(curve.points.size(),
                  static_cast<size_t>(outcomes[i].Schedule.StepCount) + 1);  // steps 0 .. count
    }
    const auto& large = canvas.curves[0].points;
    const auto& half = canvas.curves[1].points;
    // Both start at the left edge; the loan axis runs to 120000, so the smaller loan starts at
    // the height of half the larger one, and both end on the axis when repaid.
    EXPECT_EQ(large.front().X, half.front().X);
    const int bottom = large.back().Y;
    EXPECT_EQ(half.back().Y, bottom);
    EXPECT_NEAR(bottom - half.front().Y, (bottom - large.front().Y) / 2.0, 1.0);
    // The shorter schedule ends further left.
    EXPECT_LT(half.back().X, large.back().X);

    for (const char* text : {"1 Large", "2 Small", "1", "2", "Years", "Loan"}) {
        EXPECT_NE(std::find(canvas.texts.begin(), canvas.texts.end(), text), canvas.texts.end())
            << text;
    }
    EXPECT_NE(ComparisonCurveColor(0), ComparisonCurveColor(7));

    CurveCanvas empty;
    DrawComparisonGraph(empty, 0, 0, 624, 412, BuildComparisonGraphInput({}, 624, 0, '.'));
    EXPECT_EQ(empty.rectangles, 0);
    EXPECT_TRUE(empty.curves.empty());
}

// A canvas that keeps the box of every text (fixed pitch: half the font height per character),
// the lines, the polylines and the closed rectangles drawn with lines, for tests of the layout
// that hold whatever the exact margins.
class LayoutCanvas : public GraphCanvas {
  public:
    struct Box {
        int left, top, right, bottom;
        bool Overlaps(const Box& o) const {
            return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
        }
        bool Inside(const Box& o) const {
            return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
        }
        double CentreX() const { return (left + right) * 0.5; }
        double CentreY() const { return (top + bottom) * 0.5; }
    };
    struct Text {
        std::string text;
        Box box;
        bool rotated;
    };
    struct Poly {
        ColorRef color;
        std::vector<GraphPoint> points;
    };

    explicit LayoutCanvas(bool screen) : screen_(screen) {}

    void SetOrigin(int, int) override {}
    void SetFont(std::string_view, int height, bool) override { font_ = height; }
    int TextWidth(std::string_view text) override {
        return static_cast<int>(text.size()) * (font_ / 2);
    }
    void TextOut(int x, int y, std::string_view text) override {
        texts.push_back({std::string(text), {x, y, x + TextWidth(text), y + font_}, false});
    }
    // Turned a quarter left: the text runs upwards from (x, y), its top to the left.
    void TextOutRotated(int x, int y, double, std::string_view text) override {
        texts.push_back({std::string(text), {x, y - TextWidth(text), x + font_, y}, true});
    }
    void SetPen(ColorRef color, int) override { color_ = color; }
    void SetBrush(ColorRef) override {}
    void SetBrushClear() override {}
    void Rectangle(int l, int t, int r, int b) override { rectangles.push_back({l, t, r, b}); }
    void MoveTo(int x, int y) override { path_.assign(1, {x, y}); }
    void LineTo(int x, int y) override {
        lines.push_back({color_, {path_.back(), {x, y}}});
        path_.push_back({x, y});
        // Four axis-parallel lines back to the start: a frame.
        if (path_.size() == 5 && path_.front().X == x && path_.front().Y == y) {
            const auto [minX, maxX] = std::minmax({path_[0].X, path_[1].X, path_[2].X});
            const auto [minY, maxY] = std::minmax({path_[0].Y, path_[1].Y, path_[2].Y});
            frames.push_back({minX, minY, maxX, maxY});
        }
    }
    void Polyline(std::span<const GraphPoint> points) override {
        polylines.push_back({color_, {points.begin(), points.end()}});
    }
    bool IsScreenImage() const override { return screen_; }

    // The innermost frame: the edges of the plot.
    Box Plot() const {
        Box plot{0, 0, 0, 0};
        long area = -1;
        for (const Box& f : frames) {
            const long a = static_cast<long>(f.right - f.left) * (f.bottom - f.top);
            if (area < 0 || a < area) {
                area = a;
                plot = f;
            }
        }
        return plot;
    }

    std::vector<Text> texts;
    std::vector<Poly> lines;
    std::vector<Poly> polylines;
    std::vector<Box> rectangles;
    std::vector<Box> frames;

  private:
    bool screen_;
    int font_ = 0;
    ColorRef color_ = 0;
    std::vector<GraphPoint> path_;
};

// A label of an axis: the number it shows and where.
struct AxisLabel {
    double value;
    LayoutCanvas::Box box;
};

std::optional<double> NumberOf(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str() + first, &end);
    if (end == text.c_str() + first || *end != '\0') {
        return std::nullopt;
    }
    return value;
}

// The offer with its conditions: loan, rate in percent, annuity, months per step, maximum term.
OfferOutcome Evaluated(const std::string& name, double loan, double ratePercent, double annuity,
                       int32_t interval, int32_t maxYears, int32_t maxMonths) {
    LoanConditions c = test_support::WorkedExample();
    c.InitialLoan = loan;
    c.NominalInterestRate = ratePercent / 100;
    c.Annuity = annuity;
    c.RepaymentInterval = interval;
    c.MaxTermYears = maxYears;
    c.MaxTermMonths = maxMonths;
    return EvaluateOffer({{LimitGivenConditions(c, ConditionDriver::Annuity)}, name});
}

// The layout holds for every set of offers: curves inside the plot, from the loan at the left
// edge to the term on the years axis (also for one step and a term ending within a year), the
// legend inside the image, its items apart from each other and clear of the plot, the axis
// labels and the titles.
TEST(ComparisonGraph, LayoutKeepsCurvesInThePlotAndTheLegendClearOfTheAxes) {
    const std::string forty = "Sparkasse Musterstadt-Nord, Filiale 1234";  // 40 characters
    ASSERT_EQ(forty.size(), 40u);
    struct Case {
        const char* name;
        std::vector<OfferOutcome> outcomes;
        int width, height, graphWidth;
        int language;
        bool screen;
    };
    std::vector<OfferOutcome> eight;
    for (int i = 0; i < 8; ++i) {
        eight.push_back(Evaluated(forty.substr(0, 39) + std::to_string(i), 100000 + 20000 * i,
                                  3 + 0.5 * i, 800 + 100 * i, 1, 30, 0));
    }
    std::vector<Case> cases = {
        // 4 years 10 months and 2 years 3 months: both end within a year.
        {"terms ending within a year",
         {Evaluated("Bank A", 100000, 6, 2000, 1, 20, 0), Evaluated("B", 50000, 6, 2000, 1, 20, 0)},
         624,
         412,
         624,
         0,
         false},
        // One step of a year, the loan not repaid; and one of half a year.
        {"one step of a year",
         {Evaluated("Annual", 100000, 5, 20000, 12, 1, 0)},
         624,
         412,
         624,
         0,
         true},
        {"one step of half a year",
         {Evaluated("Half", 100000, 5, 20000, 6, 0, 6)},
         624,
         412,
         624,
         1,
         false},
        {"eight offers with long names", eight, 624, 412, 624, 0, true},
        {"eight offers, German, printed at twice the size", eight, 1248, 824, 624, 1, false},
        {"eight offers in a small window", eight, 400, 330, 400, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutCanvas canvas(c.screen);
        DrawComparisonGraph(canvas, 0, 0, c.width, c.height,
                            BuildComparisonGraphInput(c.outcomes, c.graphWidth, c.language, '.'));
        const LayoutCanvas::Box image{0, 0, c.width, c.height};
        const LayoutCanvas::Box plot = canvas.Plot();
        ASSERT_LT(plot.left, plot.right);
        ASSERT_LT(plot.top, plot.bottom);
        ASSERT_TRUE(plot.Inside(image));

        // Every text inside the image; the legend's texts are those holding an offer's name.
        std::vector<LayoutCanvas::Text> legend;
        std::vector<LayoutCanvas::Text> others;
        for (const auto& text : canvas.texts) {
            EXPECT_TRUE(text.box.Inside(image)) << text.text;
            bool named = false;
            for (const OfferOutcome& o : c.outcomes) {
                named = named || text.text.find(o.Name) != std::string::npos;
            }
            (named ? legend : others).push_back(text);
        }
        ASSERT_EQ(legend.size(), c.outcomes.size());
        for (size_t i = 0; i < legend.size(); ++i) {
            EXPECT_FALSE(legend[i].box.Overlaps(plot)) << legend[i].text;
            for (size_t j = i + 1; j < legend.size(); ++j) {
                EXPECT_FALSE(legend[i].box.Overlaps(legend[j].box))
                    << legend[i].text << " / " << legend[j].text;
            }
            for (const auto& other : others) {
                EXPECT_FALSE(legend[i].box.Overlaps(other.box))
                    << legend[i].text << " / " << other.text;
            }
        }
        // The legend's lines of the curves' colours lie inside the image, off the plot.
        for (const auto& line : canvas.lines) {
            for (const GraphPoint& p : line.points) {
                EXPECT_TRUE(p.X >= 0 && p.X <= c.width && p.Y >= 0 && p.Y <= c.height)
                    << p.X << "," << p.Y;
            }
        }

        // The axes' labels: numbers below the plot and left of it.
        std::vector<AxisLabel> years;
        std::vector<AxisLabel> loans;
        for (const auto& text : others) {
            const std::optional<double> value = NumberOf(text.text);
            if (!value || text.rotated) {
                continue;
            }
            if (text.box.top >= plot.bottom) {
                years.push_back({*value, text.box});
            } else if (text.box.right <= plot.left) {
                loans.push_back({*value, text.box});
            }
        }
        ASSERT_GE(years.size(), 2u);
        ASSERT_GE(loans.size(), 2u);
        const auto byValue = [](const AxisLabel& a, const AxisLabel& b) {
            return a.value < b.value;
        };
        const AxisLabel yearsZero = *std::min_element(years.begin(), years.end(), byValue);
        const AxisLabel yearsTop = *std::max_element(years.begin(), years.end(), byValue);
        const AxisLabel loanZero = *std::min_element(loans.begin(), loans.end(), byValue);
        const AxisLabel loanTop = *std::max_element(loans.begin(), loans.end(), byValue);
        // The axes span the plot: the first and last labels stand at its edges.
        EXPECT_EQ(yearsZero.value, 0.0);
        EXPECT_NEAR(yearsZero.box.CentreX(), plot.left, 1.0);
        EXPECT_NEAR(yearsTop.box.CentreX(), plot.right, 1.0);
        EXPECT_EQ(loanZero.value, 0.0);
        EXPECT_NEAR(loanZero.box.CentreY(), plot.bottom, 1.0);
        EXPECT_NEAR(loanTop.box.CentreY(), plot.top, 1.0);

        // One curve per offer, inside the plot, from its loan at the left edge to its term.
        ASSERT_EQ(canvas.polylines.size(), c.outcomes.size());
        double longest = 0.0;
        for (size_t i = 0; i < c.outcomes.size(); ++i) {
            SCOPED_TRACE(c.outcomes[i].Name);
            const OfferOutcome& o = c.outcomes[i];
            const std::vector<GraphPoint>& points = canvas.polylines[i].points;
            // The curve follows the whole life: the fixed period, then the follow-up until the
            // loan is repaid. A life that is never repaid is cut at the end of the years axis.
            const std::vector<LifeStep>& life = o.Life.Steps;
            ASSERT_FALSE(life.empty());
            for (const GraphPoint& p : points) {
                EXPECT_TRUE(p.X >= plot.left && p.X <= plot.right && p.Y >= plot.top &&
                            p.Y <= plot.bottom)
                    << p.X << "," << p.Y;
            }
            const double xPerYear = (plot.right - plot.left) / yearsTop.value;
            const double yPerLoan = (plot.bottom - plot.top) / loanTop.value;
            EXPECT_EQ(points.front().X, plot.left);
            EXPECT_NEAR(points.front().Y, plot.bottom - o.Conditions.InitialLoan * yPerLoan, 1.0);
            if (!o.Life.Result.Repaid) {
                continue;
            }
            ASSERT_EQ(points.size(), life.size());
            const double termYears = life.back().Month / 12.0;
            longest = std::max(longest, termYears);
            EXPECT_NEAR(points.back().X, plot.left + termYears * xPerYear, 1.0);
            EXPECT_NEAR(points.back().Y, plot.bottom - life.back().Balance * yPerLoan, 1.0);
        }
        // The years axis ends at the longest term or within its last step.
        EXPECT_GE(yearsTop.value, longest);
    }
}

// A loan of 250000 at 3.5 % with 2 % initial repayment: repaid after some 29 years, or capped
// after one year with most of the loan still owed.
TEST(ComparisonGraph, EachNumberSitsOnItsOwnCurveAndNoCurveRunsAlongTheFrame) {
    LoanConditions full = test_support::WorkedExample();
    full.InitialLoan = 250000;
    full.NominalInterestRate = 0.035;
    full.Annuity = 1145.83;
    full.InflationRate = 0;
    full.MaxTermYears = 100;
    LoanConditions capped = full;
    capped.MaxTermYears = 1;
    LoanConditions smaller = full;
    smaller.InitialLoan = 200000;
    const std::vector<OfferOutcome> outcomes = {
        EvaluateOffer({{LimitGivenConditions(full, ConditionDriver::Annuity)}, "Full"}),
        EvaluateOffer({{LimitGivenConditions(capped, ConditionDriver::Annuity)}, "Capped"}),
        EvaluateOffer({{LimitGivenConditions(smaller, ConditionDriver::Annuity)}, "Smaller"})};
    ASSERT_GT(outcomes[1].Results.RemainingLoan, 200000.0);
    CurveCanvas canvas;
    DrawComparisonGraph(canvas, 0, 0, 624, 412, BuildComparisonGraphInput(outcomes, 624, 0, '.'));
    ASSERT_EQ(canvas.curves.size(), 3u);
    int frameTop = 412;
    for (const GraphPoint& p : canvas.lines) {
        frameTop = std::min(frameTop, p.Y);
    }
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        const auto& points = canvas.curves[static_cast<size_t>(c)].points;
        // Clear of the frame: the thick curve does not touch its top line.
        for (const GraphPoint& p : points) {
            EXPECT_GT(p.Y, frameTop + 3);
        }
        // The number's box has the curve's colour, lies below the frame's top and holds a point
        // of its own curve.
        const auto box =
            std::find_if(canvas.boxes.begin(), canvas.boxes.end(), [&](const CurveCanvas::Box& b) {
                return b.pen == ComparisonCurveColor(c) && b.left > 0;
            });
        ASSERT_NE(box, canvas.boxes.end());
        EXPECT_GT(box->top, frameTop);
        EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const GraphPoint& p) {
            return p.X >= box->left && p.X <= box->right && p.Y >= box->top && p.Y <= box->bottom;
        }));
        const auto label =
            std::find(canvas.texts.begin(), canvas.texts.end(), std::to_string(c + 1));
        ASSERT_NE(label, canvas.texts.end());
        const GraphPoint at = canvas.textAt[static_cast<size_t>(label - canvas.texts.begin())];
        EXPECT_TRUE(at.X >= box->left && at.X < box->right && at.Y >= box->top &&
                    at.Y < box->bottom);
    }
}

// ---------------------------------------------------------------------------------------------
// Printing.

// The notes below the table wrap within the characters of a printed line, at most the width of
// a text file, in both languages and with the legend of mixed fixed-rate periods; a word longer
// than a line is split.
TEST(ComparisonPrintPages, TheNotesWrapWithinThePage) {
    const std::vector<OfferOutcome> outcomes = {Evaluated("A", 1), Evaluated("B", 2)};
    const char* const legends[] = {"* best value of the row", "* bester Wert der Zeile"};
    for (const int language : {0, 1}) {
        const ComparisonTable table = BuildComparisonTable(outcomes, language, "EUR", '.');
        const std::string whole = Notes(BuildComparisonTextLines(table, language));
        EXPECT_TRUE(whole.starts_with(legends[language])) << whole;
        EXPECT_TRUE(whole.ends_with(table.Hint)) << whole;
        for (const int width : {200, 70, 50, 8}) {
            SCOPED_TRACE(std::to_string(language) + " " + std::to_string(width));
            for (const auto& page : BuildComparisonPrintPages(table, language, width)) {
                const std::vector<std::string> notes = NoteLines(page);
                ASSERT_GE(notes.size(), 3u);
                for (const std::string& line : notes) {
                    EXPECT_LE(Characters(line), std::min(78, width)) << line;
                }
                if (width > 8) {
                    EXPECT_EQ(Notes(page), whole);
                }
            }
        }
        // Without offers: one page with the heading and the notes, wrapped likewise.
        const auto empty = BuildComparisonPrintPages(
            BuildComparisonTable(std::span<const OfferOutcome>(), language, "EUR", '.'), language,
            50);
        ASSERT_EQ(empty.size(), 1u);
        EXPECT_EQ(empty[0][0],
                  language == 1 ? "Vergleich von Darlehensangeboten" : "Comparison of loan offers");
        for (const std::string& line : NoteLines(empty[0])) {
            EXPECT_LE(Characters(line), 50) << line;
        }
    }
}

TEST(ComparisonPrintPages, SplitsTheOffersOverPagesEachWithTheRowCaptions) {
    std::vector<OfferOutcome> outcomes;
    for (int i = 0; i < 8; ++i) {
        outcomes.push_back(
            EvaluateOffer(MakeOffer("Bank " + std::string(1, static_cast<char>('A' + i)),
                                    0.03 + 0.001 * i, 1500 + 10 * i, 1)));
    }
    const ComparisonTable table = BuildComparisonTable(outcomes, 0, "EUR", '.');
    const std::vector<std::string> whole = BuildComparisonTextLines(table, 0);

    // Wide enough for everything: the one page of the text file.
    const auto one = BuildComparisonPrintPages(table, 0, 1000);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], whole);

    const int width = 70;  // a portrait page at 12 points
    const auto pages = BuildComparisonPrintPages(table, 0, width);
    ASSERT_GE(pages.size(), 3u);
    std::string names;
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        const auto& page = pages[p];
        EXPECT_EQ(page[0], whole[0] + " (" + std::to_string(p + 1) + "/" +
                               std::to_string(pages.size()) + ")");
        // The table lines fit; every row caption is there; the notes close every page.
        EXPECT_LE(page[2].size(), static_cast<size_t>(width)) << page[2];
        for (const std::string& line : page) {
            if (line.starts_with("Interest sum ") || line.starts_with("Initial loan ")) {
                EXPECT_LE(line.size(), static_cast<size_t>(width)) << line;
            }
        }
        for (const ComparisonRow& row : table.Rows) {
            EXPECT_TRUE(std::any_of(page.begin(), page.end(), [&](const std::string& line) {
                return line.starts_with(row.Label);
            })) << row.Label;
        }
        // The notes close every page, wrapped within it.
        EXPECT_EQ(Notes(page), Notes(whole));
        names += page[2];
    }
    // Every offer once, in order.
    size_t at = 0;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "Bank " + std::string(1, static_cast<char>('A' + i));
        const size_t found = names.find(name, at);
        ASSERT_NE(found, std::string::npos) << name;
        EXPECT_EQ(names.find(name, found + 1), std::string::npos) << name;
        at = found;
    }
}

TEST(OfferNames, DefaultNamesAreKnownAndBytesThatAreNoUtf8CountAsCharacters) {
    EXPECT_TRUE(IsDefaultOfferName("Offer 6", 0));
    EXPECT_TRUE(IsDefaultOfferName("Angebot 12", 1));
    for (const char* name : {"Offer 6", "Offer", "Offer 0", "Offer 6a", "Offer x", "Bank 1"}) {
        EXPECT_FALSE(IsDefaultOfferName(name, 1)) << name;
    }
    EXPECT_FALSE(IsDefaultOfferName("Offer 06", 0));
    // One hundred stray continuation bytes are one hundred characters, cut to forty; the name
    // that remains is valid UTF-8 (each byte shown as the replacement character).
    const std::string stray(100, '\x80');
    std::string expected;
    for (int i = 0; i < kMaxOfferNameLength; ++i) {
        expected += "\xEF\xBF\xBD";
    }
    EXPECT_EQ(CleanOfferName(stray), expected);
    EXPECT_EQ(CleanOfferName("Bank\xFF"
                             "A"),
              "Bank\xEF\xBF\xBD"
              "A");
}

TEST(ComparisonGraph, CurvesRunOverTheWholeLifeWithTheEndOfTheFixedPeriodMarked) {
    // Capped after one year: the fixed rate continues to full repayment, with a stroke at month 12.
    // "Never" follows at 40 %: its debt grows again, within the years axis not beyond its start.
    LoanDetails never;
    never.FollowUpRate = 0.40;
    const std::vector<OfferOutcome> outcomes = {Evaluated("Full", 20), Evaluated("Capped", 1),
                                                Evaluated("Never", 1, never)};
    CurveCanvas canvas;
    DrawComparisonGraph(canvas, 0, 0, 624, 412, BuildComparisonGraphInput(outcomes, 624, 0, '.'));
    ASSERT_EQ(canvas.curves.size(), 3u);
    const auto& full = canvas.curves[0].points;
    const auto& capped = canvas.curves[1].points;
    EXPECT_EQ(full.size(), 48u);  // 47 steps to repayment
    EXPECT_EQ(capped.size(), outcomes[1].Life.Steps.size());
    EXPECT_GT(capped.size(), static_cast<size_t>(outcomes[1].Schedule.StepCount) + 1);
    EXPECT_EQ(capped.back().Y, full.back().Y);  // repaid: down on the axis
    int highest = full.front().Y;
    for (const GraphPoint& p : canvas.curves[2].points) {
        EXPECT_GE(p.Y, 0);  // never above the graph
        highest = std::min(highest, p.Y);
    }
    EXPECT_EQ(highest, full.front().Y);  // its highest point is the loan it started with
    // The life that is never repaid does not stretch the years axis: it is cut at its end, which
    // the repaid lives set.
    EXPECT_LT(canvas.curves[2].points.size(), outcomes[2].Life.Steps.size());
    EXPECT_GE(canvas.curves[2].points.back().X, full.back().X);
    EXPECT_GT(full.back().X - full.front().X, 300);
    EXPECT_NE(std::find(canvas.texts.begin(), canvas.texts.end(), "end of the fixed-rate period"),
              canvas.texts.end());

    CurveCanvas plain;
    DrawComparisonGraph(plain, 0, 0, 624, 412,
                        BuildComparisonGraphInput(std::span(outcomes).first(1), 624, 1, '.'));
    EXPECT_EQ(std::find(plain.texts.begin(), plain.texts.end(), "Ende der Zinsbindung"),
              plain.texts.end());
}

// 100000 at 6 % with a monthly annuity and a fixed-rate period of some years, then the details.
OfferOutcome Planned(const std::string& name, double annuity, int32_t maxYears,
                     std::optional<double> followUp = std::nullopt) {
    LoanConditions c = test_support::WorkedExample();
    c.Annuity = annuity;
    c.MaxTermYears = maxYears;
    LoanDetails details;
    details.FollowUpRate = followUp;
    return EvaluateOffer({{LimitGivenConditions(c, ConditionDriver::Annuity), details}, name});
}

// A loan that is never repaid: the years axis runs to the end of its fixed-rate period and half
// that period again (at least a year), or to the longest repaid life where that is longer; its
// curve ends with an arrowhead where it leaves the plot (through the top where its debt grows
// beyond the loan axis, at the right end where it is still owed) or where its life ends owing
// money, and the legend says "not repaid".
TEST(ComparisonGraph, ALoanNeverRepaidEndsWithAnArrowWhereItLeavesThePlot) {
    // 600 a month on 100000 leaves some 83600 after ten years; at 9 % after it the debt grows
    // slowly, at 40 % through the top of the loan axis. 700 a month repay in 21 years, 2000 in 5.
    LoanDetails unreachable;  // no instalment repays the rest: the life ends after a year
    unreachable.RepaymentFreeMonths = 60;
    unreachable.FollowUpChoice = FollowUpInstalment::PayoffYears;
    unreachable.FollowUpYears = 1;
    enum End { kRepaid, kTop, kRight, kInside };
    const struct {
        const char* name;
        std::vector<OfferOutcome> outcomes;
        std::vector<End> ends;
        double yearsTop;
        int language;
    } cases[] = {
        {"growing alone", {Planned("Grows", 600, 10, 0.09)}, {kRight}, 15, 0},
        {"beside a longer repaid life",
         {Planned("Repaid", 700, 30), Planned("Grows", 600, 10, 0.09)},
         {kRepaid, kRight},
         25,
         1},
        {"beside a shorter repaid life",
         {Planned("Repaid", 2000, 30), Planned("Grows", 600, 10, 0.09)},
         {kRepaid, kRight},
         15,
         0},
        {"through the top", {Planned("Steep", 600, 10, 0.40)}, {kTop}, 15, 0},
        {"a fixed period of one year", {Planned("Short", 600, 1, 0.09)}, {kRight}, 2, 0},
        {"a life that ends owing money",
         {Evaluated("Stuck", 1, unreachable), Evaluated("Full", 20)},
         {kInside, kRepaid},
         4,
         0},
        {"all repaid",
         {Planned("Repaid", 700, 30), Planned("Soon", 2000, 30)},
         {kRepaid, kRepaid},
         25,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutCanvas canvas(false);
        DrawComparisonGraph(canvas, 0, 0, 624, 412,
                            BuildComparisonGraphInput(c.outcomes, 624, c.language, '.'));
        const LayoutCanvas::Box plot = canvas.Plot();
        double yearsTop = 0.0;
        for (const auto& text : canvas.texts) {
            if (const std::optional<double> value = NumberOf(text.text);
                value && text.box.top >= plot.bottom) {
                yearsTop = std::max(yearsTop, *value);
            }
        }
        EXPECT_DOUBLE_EQ(yearsTop, c.yearsTop);
        ASSERT_EQ(canvas.polylines.size(), c.ends.size());
        bool notRepaid = false;
        for (size_t i = 0; i < c.ends.size(); ++i) {
            SCOPED_TRACE(i);
            const ColorRef color = ComparisonCurveColor(static_cast<int>(i));
            const std::vector<GraphPoint>& points = canvas.polylines[i].points;
            const GraphPoint tip = points.back();
            for (const GraphPoint& p : points) {
                EXPECT_TRUE(p.X >= plot.left && p.X <= plot.right && p.Y >= plot.top &&
                            p.Y <= plot.bottom)
                    << p.X << "," << p.Y;
            }
            // The arms of the arrowhead: lines of the curve's colour ending at its last point,
            // each 12 pixels long at the design width.
            std::vector<GraphPoint> arms;
            for (const auto& line : canvas.lines) {
                if (line.color == color && line.points[1].X == tip.X && line.points[1].Y == tip.Y) {
                    arms.push_back(line.points[0]);
                    EXPECT_NEAR(std::hypot(line.points[0].X - tip.X, line.points[0].Y - tip.Y),
                                12.0, 1.0);
                }
            }
            EXPECT_EQ(c.outcomes[i].Life.Result.Repaid, c.ends[i] == kRepaid);
            notRepaid = notRepaid || c.ends[i] != kRepaid;
            switch (c.ends[i]) {
                case kRepaid:
                    EXPECT_TRUE(arms.empty());
                    EXPECT_EQ(tip.Y, plot.bottom);
                    break;
                case kTop:
                    EXPECT_EQ(tip.Y, plot.top);
                    EXPECT_LT(tip.X, plot.right);
                    for (const GraphPoint& p : std::span(points).first(points.size() - 1)) {
                        EXPECT_GT(p.Y, plot.top);
                    }
                    ASSERT_EQ(arms.size(), 2u);
                    EXPECT_GT(arms[0].Y, tip.Y);  // both below the tip: it points up
                    EXPECT_GT(arms[1].Y, tip.Y);
                    break;
                case kRight:
                case kInside:
                    EXPECT_EQ(tip.X == plot.right, c.ends[i] == kRight) << tip.X;
                    EXPECT_GT(tip.Y, plot.top);
                    EXPECT_LT(tip.Y, plot.bottom);
                    ASSERT_EQ(arms.size(), 2u);
                    EXPECT_LT(arms[0].X, tip.X);  // both left of the tip: it points right
                    EXPECT_LT(arms[1].X, tip.X);
                    EXPECT_NE(arms[0].Y, arms[1].Y);
                    break;
            }
        }
        const std::string legend = c.language == 1 ? "nicht getilgt" : "not repaid";
        const bool named = std::any_of(canvas.texts.begin(), canvas.texts.end(),
                                       [&](const auto& text) { return text.text == legend; });
        EXPECT_EQ(named, notRepaid);
    }
}

}  // namespace
}  // namespace velunara
