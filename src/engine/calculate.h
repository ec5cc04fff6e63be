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

// The largest number the user can type into the field with this tag: every place of the field
// a nine (with two decimals in a two-decimal field; rates in percent), for a whole-number field
// at most the largest 32-bit value. The smallest is 0, as the fields take digits only.
double LargestFieldValue(int tag);

// Upper limit of both intervals, in months, so that every derived month count fits 32 bits.
inline constexpr int32_t kMaxIntervalMonths = 1200;

// What the calculation needs of the ten condition fields. The window implements it with its
// line edits; the command-line tool with plain strings.
class ConditionFieldAccess {
  public:
    virtual ~ConditionFieldAccess() = default;
    // The current text of the field with this tag.
    virtual std::string FieldText(int tag) const = 0;
    // Whether the field with this tag has the input focus.
    virtual bool FieldHasFocus(int tag) const = 0;
    // Writes a corrected text back into the field (keeping its caret if it has the focus).
    virtual void WriteConditionField(int tag, const std::string& text) = 0;
};

// The conditions with every value limited to what its field holds: 0 up to LargestFieldValue
// (rates as fractions). For values that were not typed, such as those of a stored file.
LoanConditions LimitToFieldRanges(const LoanConditions& conditions);

// The field text that a condition member is shown with (rates as percentages).
std::string ConditionFieldText(const LoanConditions& conditions, int tag, char decimalSeparator);

// The field step of a calculation: reads the ten fields in tag order (a text that does not parse
// keeps the value `conditions` holds on entry), limits the values, writes corrected texts back in
// the order the rules apply them (the maximum term only when writeBackMaxTerm is set), and sets
// the three derived members. Which of annuity and repayment rate drives the other follows the
// focus of the annuity field.
void ReadConditionFields(ConditionFieldAccess& fields, bool writeBackMaxTerm, char decimalSeparator,
                         LoanConditions& conditions);

// The arithmetic of a calculation, without any field: the whole schedule and its results for
// conditions as ReadConditionFields leaves them (limited, derived members set).
void ComputeSchedule(const LoanConditions& conditions, AmortisationSchedule& schedule,
                     LoanResults& results);

// ReadConditionFields followed by ComputeSchedule: what one run of the calculation does.
void CalculateSchedule(ConditionFieldAccess& fields, bool writeBackMaxTerm, char decimalSeparator,
                       LoanConditions& conditions, AmortisationSchedule& schedule,
                       LoanResults& results);

// round(x, n) of the calculation: x divided by the double nearest to 10^-n, rounded to the
// nearest integer with ties to even, multiplied back (n = 0, 2 or 4).
double RoundTiesEven(double x, int places);

}  // namespace velunara
