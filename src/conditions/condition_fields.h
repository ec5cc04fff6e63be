// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "conditions/field_editor.h"
#include "conditions/loan_records.h"

namespace velunara {

// Tags of the ten condition fields: tag order is also tab order and Up/Down order.
enum ConditionTag : int {
    kTagInitialLoan = 1,
    kTagNominalInterestRate = 2,
    kTagAnnuity = 3,
    kTagInitialRepaymentRate = 4,
    kTagRepaymentInterval = 5,
    kTagAnnualExtraRepayment = 6,
    kTagExtraRepaymentInterval = 7,
    kTagInflationRate = 8,
    kTagMaxTermYears = 9,
    kTagMaxTermMonths = 10,
};
inline constexpr int kFirstConditionTag = 1;
inline constexpr int kLastConditionTag = 10;

// Widths of the condition fields in characters: every field but the two of the maximum term
// holds 16, those two hold 3.
inline constexpr int kConditionFieldWidth = 16;
inline constexpr int kMaxTermFieldWidth = 3;

// The width and kind of the condition field with this tag.
int ConditionFieldWidth(int tag);
FieldKind ConditionFieldKind(int tag);

// The row of the table of loan fields that holds the limits of the condition with this tag.
LoanField FieldOfConditionTag(int tag);

// The largest number the user can type into the field with this tag: every place of the field
// a nine (with two decimals in a two-decimal field; rates in percent), for a whole-number field
// at most the largest 32-bit value. The smallest is 0, as the fields take digits only.
double LargestFieldValue(int tag);

// The field text of the condition field with this tag for a value in the record's unit (a rate
// as a fraction is shown as a percentage).
std::string ConditionValueText(int tag, double value, char decimalSeparator);

// The field text that a condition member is shown with (rates as percentages).
std::string ConditionFieldText(const LoanConditions& conditions, int tag, char decimalSeparator);

// The conditions as their fields show them: each value at the places of its field (two decimals,
// rates in percent), as if written into the field and read back; a value no field can show (not
// a number) stays as it is.
LoanConditions ShownConditions(const LoanConditions& conditions);

// The conditions with every value limited to what its field holds: 0 up to LargestFieldValue
// (rates as fractions). For values that were not typed, such as those of a stored file.
LoanConditions LimitToFieldRanges(const LoanConditions& conditions);

}  // namespace velunara
