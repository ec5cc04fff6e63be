// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "conditions/loan_records.h"
#include "graph/graph_attributes.h"
#include "graph/graph_renderer.h"

namespace velunara {

// The graph of a calculation as DrawGraph takes it, for every target (screen image, clipboard,
// graphic files, printer). The input points at `schedule`, which must outlive it.
GraphInput BuildGraphInput(const LoanConditions& conditions, const LoanResults& results,
                           const AmortisationSchedule& schedule, const GraphAttributes& attributes,
                           int graphWidth, int languageIndex, char decimalSeparator);

// What the graph shows, in words for a screen reader: the three curves, their axes and the term,
// e.g. "Curves Loan (left axis), Interest and Repayment (right axis) over a term of 6 years
// 10 months".
std::string GraphDescription(int languageIndex, int termYears, int termMonths);

}  // namespace velunara
