// SPDX-License-Identifier: GPL-3.0-or-later
// The break-even rows of the comparison table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compare/comparison_pages.h"
#include "compare/comparison_table.h"
#include "test_support.h"

namespace velunara {
namespace {

using test_support::AnnuityLoan;

OfferOutcome Outcome(const std::string& name, double ratePercent, int years,
                     std::optional<double> followUpPercent = std::nullopt) {
    Offer offer{{AnnuityLoan(200000, ratePercent, 900, years)}, name};
    if (followUpPercent) {
        offer.Details.FollowUpRate = *followUpPercent * 0.01;
    }
    return EvaluateOffer(offer);
}

const ComparisonRow* FindRow(const ComparisonTable& table, const std::string& label) {
    const auto it = std::find_if(table.Rows.begin(), table.Rows.end(),
                                 [&](const ComparisonRow& row) { return row.Label == label; });
    return it == table.Rows.end() ? nullptr : &*it;
}

// Two offers share the shortest period (10 years); each gets its rate against each longer offer,
// beside the follow-up rate it assumes. The rate of A against B (5.124 on the grid of
// tests/fixtures/break_even/reference.py) shows as 5.12.
TEST(BreakEvenRows, TheShortestPeriodAgainstEachLongerOne) {
    const std::vector<OfferOutcome> outcomes = {Outcome("A", 3.4, 10), Outcome("B", 3.8, 15),
                                                Outcome("C", 3.5, 10, 6.0), Outcome("D", 4.0, 20)};
    const ComparisonTable table =
        BuildComparisonTable(outcomes, 0, "EUR", '.', BreakEvenHorizon::FixedPeriod);
    const ComparisonRow* againstB = FindRow(table, "Break-even follow-up rate against B");
    const ComparisonRow* againstD = FindRow(table, "Break-even follow-up rate against D");
    ASSERT_TRUE(againstB && againstD);
    EXPECT_FALSE(FindRow(table, "Break-even follow-up rate against A"));
    EXPECT_FALSE(FindRow(table, "Break-even follow-up rate against C"));
    EXPECT_EQ(&table.Rows.back(), againstD);
    ASSERT_EQ(againstB->Cells.size(), 4u);
    EXPECT_EQ(againstB->Cells[0].Number, "5.12");
    EXPECT_EQ(againstB->Cells[0].Text, "5.12 % (follow-up 3.40 %)");
    EXPECT_EQ(againstB->Cells[1].Text, "n/a");
    EXPECT_EQ(againstB->Cells[1].Number, "");
    EXPECT_NE(againstB->Cells[2].Text.find("(follow-up 6.00 %)"), std::string::npos);
    EXPECT_EQ(againstB->Cells[3].Text, "n/a");
    EXPECT_TRUE(againstB->Life && againstB->Result && !againstB->Ranked);
    EXPECT_EQ(againstB->Unit, "%");
    EXPECT_NE(table.BreakEvenNote.find("until the end of the other's fixed-rate period"),
              std::string::npos);
    EXPECT_NE(table.BreakEvenNote.find("99.99 %"), std::string::npos);

    const auto hasNote = [](const std::vector<std::string>& lines) {
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("Break-even follow-up rate: ");
        });
    };
    EXPECT_TRUE(hasNote(BuildComparisonTextLines(table, 0)));
    // Printed on pages of a few columns each, every page keeps the note.
    const auto pages = BuildComparisonPrintPages(table, 0, 78);
    ASSERT_GT(pages.size(), 1u);
    for (const auto& page : pages) {
        EXPECT_TRUE(hasNote(page));
    }
}

// The horizon until repaid has its own label and note; German texts; and no rows without a
// horizon or where every fixed period is the same.
TEST(BreakEvenRows, LabelsAndWhenThereAreNone) {
    const std::vector<OfferOutcome> mixed = {Outcome("A", 3.4, 10), Outcome("B", 3.8, 15, 4.5)};
    const ComparisonTable repaid =
        BuildComparisonTable(mixed, 1, "EUR", ',', BreakEvenHorizon::Repaid);
    const ComparisonRow* row =
        FindRow(repaid, "Break-even-Anschlusszins gegenüber B bis zur Tilgung");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Cells[0].Text, "4,77 % (Anschlusszins 3,40 %)");
    EXPECT_NE(repaid.BreakEvenNote.find("wenn jedes vollständig getilgt wird"), std::string::npos);
    EXPECT_NE(repaid.BreakEvenNote.find("99,99 %"), std::string::npos);

    const ComparisonTable without = BuildComparisonTable(mixed, 0, "EUR", '.');
    EXPECT_EQ(
        without.Rows.size() + 1,
        BuildComparisonTable(mixed, 0, "EUR", '.', BreakEvenHorizon::FixedPeriod).Rows.size());
    EXPECT_EQ(without.BreakEvenNote, "");

    const std::vector<OfferOutcome> same = {Outcome("A", 3.4, 10), Outcome("B", 3.8, 10)};
    const ComparisonTable alike =
        BuildComparisonTable(same, 0, "EUR", '.', BreakEvenHorizon::FixedPeriod);
    EXPECT_EQ(alike.Rows.size(), BuildComparisonTable(same, 0, "EUR", '.').Rows.size());
    EXPECT_EQ(alike.BreakEvenNote, "");
}

// "none" where no rate balances them, in both languages, as words in CSV.
TEST(BreakEvenRows, NoneWhereNoRateBalancesThem) {
    Offer shortOffer{{AnnuityLoan(100000, 6, 800, 5)}, "Short"};
    Offer longOffer{{AnnuityLoan(100000, 2, 800, 10)}, "Long"};
    const std::vector<OfferOutcome> outcomes = {EvaluateOffer(shortOffer),
                                                EvaluateOffer(longOffer)};
    for (const auto& [language, word] : {std::pair{0, "none"}, std::pair{1, "keiner"}}) {
        const ComparisonTable table =
            BuildComparisonTable(outcomes, language, "EUR", '.', BreakEvenHorizon::FixedPeriod);
        const ComparisonCell& cell = table.Rows.back().Cells[0];
        EXPECT_EQ(cell.Text, word);
        EXPECT_EQ(cell.Number, word);
        EXPECT_TRUE(cell.Words);
    }
}

}  // namespace
}  // namespace velunara
