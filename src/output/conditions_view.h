// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "conditions/loan_records.h"
#include "engine/calculate.h"
#include "output/export_layouts.h"

namespace velunara {

// What the conditions tab shows after a calculation, as the text export and the printed
// conditions page read it: the captions of the labels in the language, the ten condition field
// texts as the fields hold them, the eight result texts, the singular/plural unit captions of the
// last calculation and the currency.
ConditionsView BuildConditionsView(const ConditionFieldAccess& fields,
                                   const LoanConditions& conditions, const LoanResults& results,
                                   int languageIndex, const std::string& currency,
                                   char decimalSeparator);

}  // namespace velunara
