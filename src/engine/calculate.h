// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "conditions/condition_fields.h"
#include "conditions/loan_records.h"

namespace velunara {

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

// Which of annuity and initial repayment rate is the given one: the other follows from it.
enum class ConditionDriver { RepaymentRate, Annuity };

// A value the rules of the calculation set for a condition field, in the record's unit.
struct FieldCorrection {
    int Tag = 0;
    double Value = 0.0;
    bool operator==(const FieldCorrection&) const = default;
};

// The conditions limited by the rules of the calculation, and the values they set for fields, in
// the order the rules set them; the last one of a field is its final value. The maximum term is
// always among them first; the driven one of annuity and repayment rate always follows.
struct LimitedConditions {
    LoanConditions Conditions;
    std::vector<FieldCorrection> Corrections;
};

// The rules of a calculation on conditions as read: the maximum term normalised to whole years
// and months of at most 1200 steps, the loan at least 1, the driven one of annuity and repayment
// rate derived from the other, each value limited so that it fits its field (the interest rate
// and the repayment rate lowered where the annuity would not), the intervals 1 to
// kMaxIntervalMonths, the inflation rate below 100 %, and the three derived members set.
LimitedConditions LimitConditions(const LoanConditions& read, ConditionDriver driver);

// Conditions from outside a calculation (a settings file, the command line, a solved annuity)
// as the calculation leaves them once they are shown in the fields and read back:
// LimitConditions of the ShownConditions.
LoanConditions LimitGivenConditions(const LoanConditions& conditions, ConditionDriver driver);

// The field step of a calculation: reads the ten fields in tag order (a text that does not parse
// keeps the value `conditions` holds on entry), limits the values with LimitConditions and writes
// the corrected texts back (the maximum term only when writeBackMaxTerm is set). Which of annuity
// and repayment rate drives the other follows the focus of the annuity field.
void ReadConditionFields(ConditionFieldAccess& fields, bool writeBackMaxTerm, char decimalSeparator,
                         LoanConditions& conditions);

// The arithmetic of a calculation, without any field: the whole schedule and its results for
// conditions as ReadConditionFields leaves them (limited, derived members set), without details.
void ComputeSchedule(const LoanConditions& conditions, AmortisationSchedule& schedule,
                     LoanResults& results);

// ReadConditionFields followed by ComputeSchedule: what one run of the calculation does.
void CalculateSchedule(ConditionFieldAccess& fields, bool writeBackMaxTerm, char decimalSeparator,
                       LoanConditions& conditions, AmortisationSchedule& schedule,
                       LoanResults& results);

// Months are turned into years by multiplying with this constant, never by dividing by 12, so
// that every result is bit for bit the one the formulas describe.
inline constexpr double kOneTwelfth = 1.0 / 12.0;

// round(x, n) of the calculation: x divided by the double nearest to 10^-n, rounded to the
// nearest integer with ties to even, multiplied back (n = 0, 2 or 4).
double RoundTiesEven(double x, int places);

}  // namespace velunara
