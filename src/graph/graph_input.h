#pragma once

#include "conditions/loan_records.h"
#include "graph/graph_attributes.h"
#include "graph/graph_renderer.h"

namespace velunara {

// The graph of a calculation as DrawGraph takes it, for every target (screen image, clipboard,
// graphic files, printer). The input points at `schedule`, which must outlive it.
GraphInput BuildGraphInput(const LoanConditions& conditions, const LoanResults& results,
                           const AmortisationSchedule& schedule, const GraphAttributes& attributes,
                           int graphWidth, int languageIndex, char decimalSeparator);

}  // namespace velunara
