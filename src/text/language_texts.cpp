// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/language_texts.h"

#include <array>
#include <cstddef>

namespace velunara {

namespace {

// Indexed by TextId; the order of the enumeration is the order of this table.
constexpr std::array<LanguageText, 19> kLanguageTexts = {{
    {"English", "German"},
    {"month ", "Monat "},
    {"months", "Monate"},
    {"Month", "Monat"},
    {"year ", "Jahr "},
    {"years", "Jahre"},
    {"Year", "Jahr"},
    {"Years", "Jahre"},
    {"Loan", "Restdarlehen"},
    {"Interest", "Zinsen"},
    {"Repayment", "Tilgung"},
    {"bold", "fett"},
    {"Parameter", "Parameter"},
    {"Value", "Wert"},
    {"Unit", "Einheit"},
    {"Click here to change color", "Zum Ändern der Farbe hier klicken"},
    {"Line width", "Strichstärke"},
    {"File %1 cannot be created.", "Datei %1 kann nicht erstellt werden."},
    {"Print job aborted.", "Druckauftrag abgebrochen."},
}};
// Ties the table's declared size to the last enumerator: PrintJobAborted is 18, and 18 + 1 matches
// the 19 entries. An enumerator inserted before it stops the build until the size is raised. The
// check compares counts only, so the order of the rows has to be kept in step by hand, and an
// enumerator added after PrintJobAborted has to take its place here.
static_assert(static_cast<std::size_t>(TextId::PrintJobAborted) + 1 == kLanguageTexts.size());

constexpr CaptionProperty kTitle = CaptionProperty::Title;
constexpr CaptionProperty kCaption = CaptionProperty::Caption;
constexpr CaptionProperty kHint = CaptionProperty::Hint;
// Rows with kItem carry the position of the list entry, counted from 0, in their third field; rows
// with another property carry -1 there.
constexpr CaptionProperty kItem = CaptionProperty::Item;

// Every text the language switch sets, in the order it applies them.
constexpr std::array<CaptionRow, 53> kCaptionRows = {{
    {"Application", kTitle, -1, {"Velunara", "Velunarik"}},
    {"FormMain", kCaption, -1, {" Velunara", " Velunarik"}},
    {"TabSheetData", kCaption, -1, {"Conditions", "Vorgaben"}},
    {"LabelInitialLoan", kCaption, -1, {"Initial loan", "Anfangs-Darlehen"}},
    {"LabelNominalInterestRate", kCaption, -1, {"Nominal interest rate", "nominaler Zinssatz"}},
    {"LabelAnnuity", kCaption, -1, {"Monthly rate (annuity)", "monatliche Belastung (Annuität)"}},
    {"LabelInitialRepaymentRate",
     kCaption,
     -1,
     {"Initial monthly repayment rate", "anfängliche monatliche Tilgungsrate"}},
    {"LabelRepaymentInterval", kCaption, -1, {"Repayment interval", "Tilgungsintervall"}},
    {"LabelAnnualExtraRepayment",
     kCaption,
     -1,
     {"Annual extraordinary repayment", "jährliche Sondertilgung"}},
    {"LabelExtraRepaymentInterval",
     kCaption,
     -1,
     {"Extraordinary repayment interval", "Sondertilgungsintervall"}},
    {"LabelInflationRate", kCaption, -1, {"Inflation rate", "Inflationsrate"}},
    {"LabelMaxTerm", kCaption, -1, {"Maximum term of the loan", "maximale Laufzeit"}},
    {"LabelAnnualPayment", kCaption, -1, {"Annual expenses", "jährliche Belastung"}},
    {"LabelInterestSum", kCaption, -1, {"Interest sum", "Summe aller Zinsen"}},
    {"LabelInflationCorrectedInterestSum",
     kCaption,
     -1,
     {"Interest sum (corrected for inflation)", "inflationsbereinigte Zinssumme"}},
    {"LabelAnnuitySum", kCaption, -1, {"Annuities sum", "Summe aller Annuitäten"}},
    {"LabelInflationCorrectedAnnuitySum",
     kCaption,
     -1,
     {"Annuities sum (corrected for inflation)", "inflationsbereinigte Annuitätensumme"}},
    {"LabelRemainingLoan", kCaption, -1, {"Remaining loan", "Rest-Darlehen"}},
    {"LabelTerm", kCaption, -1, {"Term of the loan", "Laufzeit"}},
    {"TabSheetTable", kCaption, -1, {"Repayment (table)", "Verlauf (Tabelle)"}},
    {"ListLabelHeadLine",
     kCaption,
     -1,
     {" Year  Month          Loan    Interest   Repayment     in %",
      " Jahr  Monat    Restschuld      Zinsen     Tilgung     in %"}},
    {"TabSheetGraph", kCaption, -1, {"Repayment (graphic)", "Verlauf (Grafik)"}},
    {"PopupMenuImageGraphCopy",
     kCaption,
     -1,
     {"Copy graphic to clipboard", "Grafik in die Zwischenablage kopieren"}},
    {"TabSheetSettings", kCaption, -1, {"Settings", "Einstellungen"}},
    {"LabelLanguage", kCaption, -1, {"Language", "Sprache"}},
    {"LabelCurrency", kCaption, -1, {"Currency", "Währung"}},
    {"LabelCsvSeparator", kCaption, -1, {"CSV data separator", "CSV-Trennzeichen"}},
    {"ComboBoxCsvSeparator",
     kHint,
     -1,
     {"Separator character between\nthe data fields of the CSV files",
      "Trennzeichen zwischen den\nDatenfeldern der CSV-Datei"}},
    {"ComboBoxCsvSeparator", kItem, 0, {"Space character", "Leerzeichen"}},
    {"ComboBoxCsvSeparator", kItem, 1, {"TAB character", "Tabulator"}},
    {"ComboBoxCsvSeparator", kItem, 2, {"Comma", "Komma"}},
    {"ComboBoxCsvSeparator", kItem, 3, {"Semicolon", "Semikolon"}},
    {"LabelDelayTime",
     kCaption,
     -1,
     {"Calculation delay time in ms", "Berechnungsverzögerungszeit in ms"}},
    {"GroupBoxGraphAttributes", kCaption, -1, {" Graphic attributes ", " Grafik-Attribute "}},
    {"LabelColorFrame", kCaption, -1, {"Outer frame", "Äußerer Rahmen"}},
    {"LabelColorLoan", kCaption, -1, {"Curve loan", "Kurve Restdarlehen"}},
    {"LabelColorInterest", kCaption, -1, {"Curve interest", "Kurve Zinsen"}},
    {"LabelColorRepayment", kCaption, -1, {"Curve repayment", "Kurve Tilgung"}},
    {"CheckBoxOuterFrameVisible", kCaption, -1, {"visible", "sichtbar"}},
    {"CheckBoxGraphBoldLoan", kCaption, -1, {"bold", "fett"}},
    {"CheckBoxGraphBoldInterest", kCaption, -1, {"bold", "fett"}},
    {"CheckBoxGraphBoldRepayment", kCaption, -1, {"bold", "fett"}},
    {"CheckBoxSaveSettings",
     kCaption,
     -1,
     {"Save conditions and settings", "Vorgaben und Einstellungen speichern"}},
    {"ButtonPrinterSetup", kCaption, -1, {"Printer setup", "Drucker einrichten"}},
    {"ButtonPrinterFont", kCaption, -1, {"Printer font", "Drucker-Schriftart"}},
    {"RadioGroupPageOrientation",
     kCaption,
     -1,
     {" Printer page orientation ", " Drucker-Seitenausrichtung "}},
    {"RadioGroupPageOrientation", kItem, 0, {"Portrait", "Hochformat"}},
    {"RadioGroupPageOrientation", kItem, 1, {"Landscape", "Querformat"}},
    {"GroupBoxPageSize",
     kCaption,
     -1,
     {" Printer page margins in mm ", " Drucker-Seitenränder in mm "}},
    {"LabelMarginTop", kCaption, -1, {"top", "oben"}},
    {"LabelMarginLeft", kCaption, -1, {"left", "links"}},
    {"LabelMarginRight", kCaption, -1, {"right", "rechts"}},
    {"LabelMarginBottom", kCaption, -1, {"bottom", "unten"}},
}};

// Picks one of two table entries for a number's unit. The singular unit texts end in a blank that
// makes them as long as their plurals: "month " and "months" have six characters each, "Jahr " and
// "Jahre" five. Trimming the blank in the table would make the label text change length between 1
// and 2.
const char* UnitText(bool singular, TextId singularText, TextId pluralText, int languageIndex) {
    return LanguageTextTable(singular ? singularText : pluralText)[languageIndex];
}

}  // namespace

// Maps every index other than 1 to 0, negative ones and 2 included, so the result is always a
// valid position in an English and German pair. The settings messages and the command hints rely
// on this for indexes that come in unchecked.
int NormalizeLanguage(int languageIndex) {
    return languageIndex == 1 ? 1 : 0;
}

// The reference points into a constant table that lives as long as the program, so callers may
// keep it.
const LanguageText& LanguageTextTable(TextId id) {
    // The conversion to an unsigned type turns a negative id into a very large number, so the
    // single upper bound below covers both ends of the range.
    const auto index = static_cast<std::size_t>(id);
    // An id outside the table gets entry 0, the "English"/"German" pair, instead of a read past
    // the end.
    return kLanguageTexts[index < kLanguageTexts.size() ? index : 0];
}

std::string CannotCreateFileMessage(std::string_view path, int languageIndex) {
    // The text is copied because the placeholder is replaced in place and the table is constant.
    std::string message(Text(TextId::CannotCreateFile, languageIndex));
    // One search and one replacement: the inserted path is not searched again, so a path that
    // contains "%1" appears unchanged. For German and the path "a.txt" the result is "Datei a.txt
    // kann nicht erstellt werden."
    const auto placeholder = message.find("%1");
    if (placeholder != std::string::npos) {
        message.replace(placeholder, 2, path);
    }
    return message;
}

// Hands out a view of the constant table, not a copy; it stays valid for the whole run, and its
// rows come in the order in which they are to be applied.
std::span<const CaptionRow> CaptionTable() {
    return kCaptionRows;
}

// Walks the rows from the top and returns the first title or caption whose control name matches
// exactly. The text comes back as stored, outer blanks included: "RadioGroupPageOrientation" gives
// " Printer page orientation " in English.
std::string_view CaptionOf(std::string_view control, int languageIndex) {
    for (const CaptionRow& row : kCaptionRows) {
        // Titles count as well because "Application" has only a title row. Hint and item rows are
        // passed over, so the name of a list entry is never taken for the caption of its control.
        if (row.control == control && (row.property == kCaption || row.property == kTitle)) {
            return row.text[languageIndex];
        }
    }
    // Reached for an unknown name and for a control without a caption row, such as
    // "ComboBoxCsvSeparator", which has only a hint and items.
    return {};
}

// Chooses each unit from its own number. All parameters are int, so swapped arguments compile
// without notice: in both term pairs the months come before the years. The language index is
// passed on as it comes, without NormalizeLanguage.
UnitLabelTexts SetUnitLabelTexts(int languageIndex, int repaymentInterval,
                                 int extraRepaymentInterval, int maxTermMonths, int maxTermYears,
                                 int termMonths, int termYears) {
    // Only exactly 1 takes the singular; 0 and negative numbers take the plural, as in "0 months".
    const auto months = [&](int n) {
        return UnitText(n == 1, TextId::MonthUnit, TextId::MonthsUnit, languageIndex);
    };
    const auto years = [&](int n) {
        return UnitText(n == 1, TextId::YearUnit, TextId::YearsUnit, languageIndex);
    };
    UnitLabelTexts texts;
    texts.RepaymentIntervalUnit = months(repaymentInterval);
    texts.ExtraRepaymentIntervalUnit = months(extraRepaymentInterval);
    // Years and months of a term are decided separately, so a maximum term of 1 year and 6 months
    // gets "year " and "months".
    texts.MaxTermYearsUnit = years(maxTermYears);
    texts.MaxTermMonthsUnit = months(maxTermMonths);
    texts.TermYearsUnit = years(termYears);
    texts.TermMonthsUnit = months(termMonths);
    return texts;
}

}  // namespace velunara
