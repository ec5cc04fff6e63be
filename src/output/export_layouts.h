// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "conditions/loan_records.h"

namespace velunara {

// The separators offered for CSV files, by CsvSeparatorIndex 0..3: blank, TAB, comma, semicolon.
std::string_view CsvSeparatorFor(int csvSeparatorIndex);

// label, blanks up to column `width`, value, one blank, unit.
std::string FormatLabelLine(std::string_view label, int width, std::string_view value,
                            std::string_view unit);

// The fields with `separator` between neighbours; nothing is quoted.
std::string JoinCsvFields(const std::vector<std::string>& fields, std::string_view separator);

// What the conditions tab shows, as the text export reads it: the label captions, the field texts
// and the unit captions, in the current language.
struct ConditionsView {
    // Captions of LabelInitialLoan .. LabelInflationRate, LabelMaxTerm (9), then LabelAnnualPayment
    // .. LabelRemainingLoan, LabelTerm (7).
    std::vector<std::string> labels;  // 16 entries
    // Texts of EditInitialLoan .. EditInflationRate (8), EditMaxTermYears, EditMaxTermMonths,
    // then EditAnnualPayment .. EditRemainingLoan (6), EditTermYears, EditTermMonths.
    std::vector<std::string> fields;  // 18 entries
    // Captions of the six unit labels.
    std::string repaymentIntervalUnit;
    std::string extraRepaymentIntervalUnit;
    std::string maxTermYearsUnit;
    std::string maxTermMonthsUnit;
    std::string termYearsUnit;
    std::string termMonthsUnit;
    std::string currency;
};

// The 17 lines of the conditions block (line 10 empty).
std::vector<std::string> FormatConditionLines(const ConditionsView& view);

// The TXT layout: conditions block, two empty lines, heading, 59 hyphens, the table lines.
std::vector<std::string> BuildTextLayout(const ConditionsView& view, std::string_view headLine,
                                         const std::vector<std::string>& tableLines);

// The CSV layout from the numbers of the last calculation.
std::vector<std::string> BuildCsvLayout(const ConditionsView& view, int languageIndex,
                                        std::string_view separator,
                                        const LoanConditions& conditions,
                                        const LoanResults& results,
                                        const AmortisationSchedule& schedule,
                                        char decimalSeparator);

}  // namespace velunara
