// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/language_texts.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

namespace velunara {
namespace {

// Characters of a UTF-8 text.
size_t Characters(std::string_view text) {
    size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// Index of the first caption-table row of a control with that property (and item), or the
// table's size when there is none.
size_t RowOf(std::span<const CaptionRow> rows, std::string_view control, CaptionProperty property,
             int item = -1) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].control == control && rows[i].property == property && rows[i].item == item) {
            return i;
        }
    }
    return rows.size();
}

TEST(LanguageTexts, CaptionTableRowsInApplyOrder) {
    const auto rows = CaptionTable();
    ASSERT_FALSE(rows.empty());
    // The application's title comes first, then the window's caption.
    EXPECT_EQ(RowOf(rows, "Application", CaptionProperty::Title), 0u);
    const size_t window = RowOf(rows, "FormMain", CaptionProperty::Caption);
    ASSERT_LT(window, rows.size());
    EXPECT_STREQ(rows[window].text[0], " Velunara");
    EXPECT_STREQ(rows[window].text[1], " Velunarik");
    EXPECT_LT(RowOf(rows, "ListLabelHeadLine", CaptionProperty::Caption), rows.size());
    const size_t margin = RowOf(rows, "LabelMarginBottom", CaptionProperty::Caption);
    ASSERT_LT(margin, rows.size());
    EXPECT_STREQ(rows[margin].text[1], "unten");

    // The separator entries follow their hint, items 0 to 3 in order.
    const size_t hint = RowOf(rows, "ComboBoxCsvSeparator", CaptionProperty::Hint);
    ASSERT_LT(hint, rows.size());
    EXPECT_STREQ(rows[hint].text[0],
                 "Separator character between\nthe data fields of the CSV files");
    for (int item = 0; item < 4; ++item) {
        EXPECT_EQ(RowOf(rows, "ComboBoxCsvSeparator", CaptionProperty::Item, item),
                  hint + 1 + static_cast<size_t>(item))
            << item;
    }
    const size_t semicolon = RowOf(rows, "ComboBoxCsvSeparator", CaptionProperty::Item, 3);
    ASSERT_LT(semicolon, rows.size());
    EXPECT_STREQ(rows[semicolon].text[1], "Semikolon");
    for (const CaptionRow& row : rows) {
        EXPECT_EQ(row.item >= 0, row.property == CaptionProperty::Item) << row.control;
    }
}

TEST(LanguageTexts, CaptionLookupAndLanguageFallback) {
    EXPECT_EQ(CaptionOf("LabelMaxTerm", 1), "maximale Laufzeit");
    EXPECT_EQ(CaptionOf("LabelAnnuity", 1), "monatliche Belastung (Annuität)");
    EXPECT_EQ(CaptionOf("Application", 1), "Velunarik");
    EXPECT_EQ(CaptionOf("LabelColorFrame", 1), "Äußerer Rahmen");
    EXPECT_EQ(CaptionOf("NoSuchControl", 0), "");
    EXPECT_EQ(CaptionOf("LabelMaxTerm", 2), "Maximum term of the loan");  // unknown: English

    for (int language : {0, 1}) {  // the head lines are the 59 columns of the table
        EXPECT_EQ(Characters(CaptionOf("ListLabelHeadLine", language)), 59u);
    }
    EXPECT_EQ(Characters(CaptionOf("LabelInflationCorrectedAnnuitySum", 0)), 39u);

    EXPECT_EQ(Text(TextId::CannotCreateFile, 1), "Datei %1 kann nicht erstellt werden.");
    EXPECT_EQ(Text(TextId::LanguageName, 1), "German");
    EXPECT_EQ(Text(TextId::ChangeColorHint, 1), "Zum Ändern der Farbe hier klicken");
    EXPECT_EQ(Text(TextId::PrintJobAborted, 0), "Print job aborted.");

    const int languages[][2] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}, {255, 0}, {257, 0}};
    for (const auto& [stored, used] : languages) {
        EXPECT_EQ(NormalizeLanguage(stored), used) << stored;
    }
}

TEST(LanguageTexts, CannotCreateFileMessageNamesThePathOnce) {
    EXPECT_EQ(CannotCreateFileMessage("/tmp/out.txt", 0), "File /tmp/out.txt cannot be created.");
    // A path that itself holds the placeholder stays as it is.
    EXPECT_EQ(CannotCreateFileMessage("/tmp/%1.csv", 1),
              "Datei /tmp/%1.csv kann nicht erstellt werden.");
}

TEST(LanguageTexts, UnitLabelsAreSingularExactlyForOne) {
    // Arguments: repayment interval, extra interval, max term months, max term years, term
    // months, term years.
    const UnitLabelTexts english = SetUnitLabelTexts(0, 1, 0, 2, 1, 11, -1);
    EXPECT_EQ(english.RepaymentIntervalUnit, "month ");
    EXPECT_EQ(english.ExtraRepaymentIntervalUnit, "months");
    EXPECT_EQ(english.MaxTermMonthsUnit, "months");
    EXPECT_EQ(english.MaxTermYearsUnit, "year ");
    EXPECT_EQ(english.TermMonthsUnit, "months");
    EXPECT_EQ(english.TermYearsUnit, "years");

    const UnitLabelTexts german = SetUnitLabelTexts(1, 2, 1, 1, 0, 1, 1);
    EXPECT_EQ(german.RepaymentIntervalUnit, "Monate");
    EXPECT_EQ(german.ExtraRepaymentIntervalUnit, "Monat ");
    EXPECT_EQ(german.MaxTermMonthsUnit, "Monat ");
    EXPECT_EQ(german.MaxTermYearsUnit, "Jahre");
    EXPECT_EQ(german.TermMonthsUnit, "Monat ");
    EXPECT_EQ(german.TermYearsUnit, "Jahr ");

    // Singular and plural fill the same columns in both languages.
    for (int language : {0, 1}) {
        EXPECT_EQ(Text(TextId::MonthUnit, language).size(), 6u);
        EXPECT_EQ(Text(TextId::MonthsUnit, language).size(), 6u);
        EXPECT_EQ(Text(TextId::YearUnit, language).size(), 5u);
        EXPECT_EQ(Text(TextId::YearsUnit, language).size(), 5u);
    }
}

}  // namespace
}  // namespace velunara
