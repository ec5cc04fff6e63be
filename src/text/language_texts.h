// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velunara {

// 0 English, 1 German; any other stored value is treated as English.
int NormalizeLanguage(int languageIndex);

// The nineteen language-dependent texts that other parts look up.
enum class TextId {
    LanguageName,
    MonthUnit,
    MonthsUnit,
    MonthHeading,
    YearUnit,
    YearsUnit,
    YearHeading,
    YearsHeading,
    Loan,
    Interest,
    Repayment,
    Bold,
    Parameter,
    Value,
    Unit,
    ChangeColorHint,
    LineWidthHint,
    CannotCreateFile,
    PrintJobAborted,
};

struct LanguageText {
    const char* english;
    const char* german;
    const char* operator[](int languageIndex) const {
        return NormalizeLanguage(languageIndex) == 1 ? german : english;
    }
};

// Text of a pair in a language (UTF-8).
const LanguageText& LanguageTextTable(TextId id);
inline std::string_view Text(TextId id, int languageIndex) {
    return LanguageTextTable(id)[languageIndex];
}

// The message for a file that cannot be written: TextCannotCreateFile in the language, with its
// "%1" replaced by the path.
std::string CannotCreateFileMessage(std::string_view path, int languageIndex);

// One row of the caption table: the control's objectName, the property and its texts.
enum class CaptionProperty { Title, Caption, Hint, Item };
struct CaptionRow {
    const char* control;  // objectName; "Application" and "FormMain" for rows 1 and 2
    CaptionProperty property;
    int item;  // entry index for CaptionProperty::Item, else -1
    LanguageText text;
};

// All rows in the order in which they are applied.
std::span<const CaptionRow> CaptionTable();

// The caption of one control in a language (first Caption row of that control; the Title row for
// "Application"), or "" if none.
std::string_view CaptionOf(std::string_view control, int languageIndex);

// The six unit labels, singular exactly for 1 and plural otherwise.
struct UnitLabelTexts {
    std::string RepaymentIntervalUnit;
    std::string ExtraRepaymentIntervalUnit;
    std::string MaxTermYearsUnit;
    std::string MaxTermMonthsUnit;
    std::string TermYearsUnit;
    std::string TermMonthsUnit;
};
UnitLabelTexts SetUnitLabelTexts(int languageIndex, int repaymentInterval,
                                 int extraRepaymentInterval, int maxTermMonths, int maxTermYears,
                                 int termMonths, int termYears);

}  // namespace velunara
