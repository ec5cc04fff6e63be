/*
 * Picks the texts of the save, save-as, print, help and list-home buttons and of the save dialog
 * for one tab and one language. The texts are constant pairs of English and German;
 * CommandHintsFor normalizes the language, chooses pairs by page number and copies one side of
 * each into the result. Nothing is kept between calls. UpdateCommandHints turns the hint texts
 * into tool tips and reads hasSaveTexts first, to know whether the save and print hints apply.
 */
#include "settings/command_hints.h"

#include "settings/language_texts.h"

namespace velunara {

namespace {

struct Pair {
    const char* english;
    const char* german;
    // Only 1 selects German; another number falls back to English.
    const char* In(int language) const { return language == 1 ? german : english; }
};

constexpr Pair kTextSaveHint{"Save conditions and repayment (table)\n(Ctrl+S)",
                             "Vorgaben und Verlauf (Tabelle) speichern\n(Strg+S)"};
constexpr Pair kTextSaveAsHint{
    "Save conditions and repayment (table)\nwith new file name\n(Ctrl+U)",
    "Vorgaben und Verlauf (Tabelle)\nunter neuem Namen speichern\n(Strg+U)"};
constexpr Pair kConditionsPrintHint{"Print conditions\n(Ctrl+P)", "Vorgaben drucken\n(Strg+P)"};
constexpr Pair kTablePrintHint{"Print repayment (table)\n(Ctrl+P)",
                               "Verlauf (Tabelle) drucken\n(Strg+P)"};
constexpr Pair kTextDialogTitle{"Save conditions and repayment (table)",
                                "Vorgaben und Verlauf (Tabelle) speichern"};
// Labels and patterns alternate, split by bars. Both languages list the types in the same order,
// so a filter position means the same file type in either.
constexpr Pair kTextFilter{
    "ASCII text files (*.txt)|*.txt|Comma separated value files (*.csv)|*.csv",
    "ASCII-Text-Dateien (*.txt)|*.txt|Comma separated value Dateien (*.csv)|*.csv"};

constexpr Pair kGraphicSaveHint{"Save graphic\n(Ctrl+S)", "Grafik speichern\n(Strg+S)"};
constexpr Pair kGraphicSaveAsHint{"Save graphic with new file name\n(Ctrl+U)",
                                  "Grafik unter neuem Namen speichern\n(Strg+U)"};
constexpr Pair kGraphicPrintHint{"Print graphic\n(Ctrl+P)", "Grafik drucken\n(Strg+P)"};
constexpr Pair kGraphicDialogTitle{"Save graphic", "Grafik speichern"};
constexpr Pair kGraphicFilter{
    "Bitmap files (*.bmp)|*.bmp|Enhanced graphic metafiles (*.emf)|*.emf",
    "Bitmap-Dateien (*.bmp)|*.bmp|Erweiterte Grafik-Metadateien (*.emf)|*.emf"};

constexpr Pair kHelpHint{"Help (F1)", "Hilfe (F1)"};
constexpr Pair kListHomeHint{"To the top of the table\n(Ctrl+Home)",
                             "Zum Tabellen-Anfang\n(Strg+Pos1)"};

}  // namespace

CommandHintTexts CommandHintsFor(int page, int languageIndex) {
    const int language = NormalizeLanguage(languageIndex);
    CommandHintTexts texts;
    // Page 3, the settings tab, skips this block, so its buttons keep the hints of the tab shown
    // before.
    if (page >= 0 && page <= 2) {
        const bool graphic = page == 2;
        texts.hasSaveTexts = true;
        texts.saveHint = (graphic ? kGraphicSaveHint : kTextSaveHint).In(language);
        texts.saveAsHint = (graphic ? kGraphicSaveAsHint : kTextSaveAsHint).In(language);
        // Pages 0 and 1 share their save texts but not the print hint: page 1 prints the table,
        // page 0 the conditions.
        texts.printHint = (graphic     ? kGraphicPrintHint
                           : page == 1 ? kTablePrintHint
                                       : kConditionsPrintHint)
                              .In(language);
        texts.dialogTitle = (graphic ? kGraphicDialogTitle : kTextDialogTitle).In(language);
        texts.dialogFilter = (graphic ? kGraphicFilter : kTextFilter).In(language);
    }
    texts.helpHint = kHelpHint.In(language);
    texts.listHomeHint = kListHomeHint.In(language);
    return texts;
}

}  // namespace velunara
