// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

#include "conditions/loan_records.h"

namespace velunara {

// "   0     0" followed by the initial loan in 16 columns.
std::string FormatStartLine(double initialLoan, char decimalSeparator);

// The table line of schedule step k (1 <= k <= StepCount).
std::string FormatStepLine(const AmortisationSchedule& schedule, int k, char decimalSeparator);

// The start line and every step line, each followed by '\n' except the last.
std::string BuildTableText(const LoanConditions& conditions, const AmortisationSchedule& schedule,
                           char decimalSeparator);

// The texts of the eight result fields in their display order: annual payment, interest sum,
// inflation-corrected interest sum, annuity sum, inflation-corrected annuity sum, remaining loan,
// term years, term months.
std::array<std::string, 8> ResultFieldTexts(const LoanResults& results, char decimalSeparator);

}  // namespace velunara
