// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/command_hints.h"

#include <gtest/gtest.h>

namespace velunara {
namespace {

TEST(CommandHints, FollowPageAndLanguage) {
    const CommandHintTexts table = CommandHintsFor(1, 0);
    EXPECT_EQ(table.printHint, "Print repayment (table)\n(Ctrl+P)");
    EXPECT_EQ(table.saveHint, CommandHintsFor(0, 0).saveHint);  // the text tabs share a file
    EXPECT_EQ(table.dialogFilter,
              "ASCII text files (*.txt)|*.txt|Comma separated value files (*.csv)|*.csv");

    const CommandHintTexts graphGerman = CommandHintsFor(2, 1);
    EXPECT_EQ(graphGerman.saveHint, "Grafik speichern\n(Strg+S)");
    EXPECT_EQ(graphGerman.saveAsHint, "Grafik unter neuem Namen speichern\n(Strg+U)");
    EXPECT_EQ(graphGerman.dialogFilter,
              "Bitmap-Dateien (*.bmp)|*.bmp|Erweiterte Grafik-Metadateien (*.emf)|*.emf");
    EXPECT_EQ(graphGerman.helpHint, "Hilfe (F1)");
    EXPECT_EQ(graphGerman.listHomeHint, "Zum Tabellen-Anfang\n(Strg+Pos1)");

    // The settings tab changes only the help and home hints; an unknown language is English.
    const CommandHintTexts settings = CommandHintsFor(3, 7);
    EXPECT_FALSE(settings.hasSaveTexts);
    EXPECT_TRUE(settings.saveHint.empty());
    EXPECT_EQ(settings.helpHint, "Help (F1)");
}

// The accessible names of the buttons: only a shortcut is left off, never a word in parentheses.
TEST(CommandHints, WithoutShortcutLeavesTheWordsOfTheHint) {
    const struct {
        const char* hint;
        const char* name;
    } cases[] = {
        {"Save conditions and repayment (table)\n(Ctrl+S)",
         "Save conditions and repayment (table)"},
        {"Vorgaben und Verlauf (Tabelle)\nunter neuem Namen speichern\n(Strg+U)",
         "Vorgaben und Verlauf (Tabelle) unter neuem Namen speichern"},
        {"Help (F1)", "Help"},
        {"Zum Tabellen-Anfang\n(Strg+Pos1)", "Zum Tabellen-Anfang"},
        {"Print repayment (table)", "Print repayment (table)"},  // a word, no key
        {"Fit (F)", "Fit (F)"},
        {"Column\n(F1x)", "Column (F1x)"},
        {"(F12)", "(F12)"},  // nothing but a key: kept, so that the name is never empty
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutShortcut(c.hint), c.name) << c.hint;
    }
}

}  // namespace
}  // namespace velunara
