// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/command_hints.h"

#include "text/language_texts.h"

namespace velunara {

namespace {

// Chooses the button hints and save dialog texts for a tab and language, and turns a hint into a
// plain command name. CommandHintsFor normalizes the language index once and uses the result to
// pick from the English and German pairs. WithoutShortcut relies on how these hints are laid out:
// the shortcut stands in parentheses, either as the whole last line or after the last blank. A new
// hint has to keep to one of these two forms for its shortcut to be removed.
constexpr LanguageText kTextSaveHint{"Save conditions and repayment (table)\n(Ctrl+S)",
                                     "Vorgaben und Verlauf (Tabelle) speichern\n(Strg+S)"};
constexpr LanguageText kTextSaveAsHint{
    "Save conditions and repayment (table)\nwith new file name\n(Ctrl+U)",
    "Vorgaben und Verlauf (Tabelle)\nunter neuem Namen speichern\n(Strg+U)"};
constexpr LanguageText kConditionsPrintHint{"Print conditions\n(Ctrl+P)",
                                            "Vorgaben drucken\n(Strg+P)"};
constexpr LanguageText kTablePrintHint{"Print repayment (table)\n(Ctrl+P)",
                                       "Verlauf (Tabelle) drucken\n(Strg+P)"};
constexpr LanguageText kTextDialogTitle{"Save conditions and repayment (table)",
                                        "Vorgaben und Verlauf (Tabelle) speichern"};
// Both languages list the same patterns in the same order, so a position in the filter list means
// the same file type in either language.
constexpr LanguageText kTextFilter{
    "ASCII text files (*.txt)|*.txt|Comma separated value files (*.csv)|*.csv",
    "ASCII-Text-Dateien (*.txt)|*.txt|Comma separated value Dateien (*.csv)|*.csv"};

constexpr LanguageText kGraphicSaveHint{"Save graphic\n(Ctrl+S)", "Grafik speichern\n(Strg+S)"};
constexpr LanguageText kGraphicSaveAsHint{"Save graphic with new file name\n(Ctrl+U)",
                                          "Grafik unter neuem Namen speichern\n(Strg+U)"};
constexpr LanguageText kGraphicPrintHint{"Print graphic\n(Ctrl+P)", "Grafik drucken\n(Strg+P)"};
constexpr LanguageText kGraphicDialogTitle{"Save graphic", "Grafik speichern"};
constexpr LanguageText kGraphicFilter{
    "Bitmap files (*.bmp)|*.bmp|Enhanced graphic metafiles (*.emf)|*.emf",
    "Bitmap-Dateien (*.bmp)|*.bmp|Erweiterte Grafik-Metadateien (*.emf)|*.emf"};

constexpr LanguageText kHelpHint{"Help (F1)", "Hilfe (F1)"};
constexpr LanguageText kListHomeHint{"To the top of the table\n(Ctrl+Home)",
                                     "Zum Tabellen-Anfang\n(Strg+Pos1)"};

}  // namespace

CommandHintTexts CommandHintsFor(int page, int languageIndex) {
    const int language = NormalizeLanguage(languageIndex);
    CommandHintTexts texts;
    // Any other page, a negative one included, leaves hasSaveTexts false and the five texts set
    // below empty.
    if (page >= 0 && page <= 2) {
        const bool graphic = page == 2;
        texts.hasSaveTexts = true;
        texts.saveHint = (graphic ? kGraphicSaveHint : kTextSaveHint)[language];
        texts.saveAsHint = (graphic ? kGraphicSaveAsHint : kTextSaveAsHint)[language];
        // Only the print hint tells page 0 from page 1; the two share all save and dialog texts.
        texts.printHint = (graphic     ? kGraphicPrintHint
                           : page == 1 ? kTablePrintHint
                                       : kConditionsPrintHint)[language];
        texts.dialogTitle = (graphic ? kGraphicDialogTitle : kTextDialogTitle)[language];
        texts.dialogFilter = (graphic ? kGraphicFilter : kTextFilter)[language];
    }
    texts.helpHint = kHelpHint[language];
    texts.listHomeHint = kListHomeHint[language];
    return texts;
}

namespace {

// "(F1)", "(Ctrl+S)", "(Strg+Pos1)": a key name or a combination, no words.
bool IsShortcut(std::string_view text) {
    // The length test comes first: it keeps front() and back() off an empty view and leaves at
    // least one character between the parentheses.
    if (text.size() < 3 || text.front() != '(' || text.back() != ')') {
        return false;
    }
    const std::string_view key = text.substr(1, text.size() - 2);
    if (key.find(' ') != std::string_view::npos) {
        return false;
    }
    if (key.find('+') != std::string_view::npos) {
        return true;
    }
    // "F1" passes; "F" alone is too short, and "Fx" fails on the character that is no digit.
    return key.size() >= 2 && key.front() == 'F' &&
           key.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string WithoutShortcut(std::string_view hint) {
    // Only the last line is tested and dropped. "Save graphic\n(Ctrl+S)" becomes "Save graphic",
    // while a three-line hint keeps its first two lines, which are joined further down.
    const auto lastBreak = hint.rfind('\n');
    if (lastBreak != std::string_view::npos && IsShortcut(hint.substr(lastBreak + 1))) {
        hint = hint.substr(0, lastBreak);
    } else {
        // "Help (F1)" becomes "Help". A title ending in "(table)" stays whole, since "table" has
        // no plus sign and is no function key.
        const auto lastBlank = hint.rfind(' ');
        if (lastBlank != std::string_view::npos && IsShortcut(hint.substr(lastBlank + 1))) {
            hint = hint.substr(0, lastBlank);
        }
    }
    std::string name(hint);
    for (char& c : name) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return name;
}

}  // namespace velunara
