#include "graph/graph_input.h"

namespace velunara {

GraphInput BuildGraphInput(const LoanConditions& conditions, const LoanResults& results,
                           const AmortisationSchedule& schedule, const GraphAttributes& attributes,
                           int graphWidth, int languageIndex, char decimalSeparator) {
    GraphInput input;
    input.InitialLoan = conditions.InitialLoan;
    input.TermInYears = results.TermInYears;
    input.Schedule = &schedule;
    input.GraphWidth = graphWidth;
    input.Attributes = attributes;
    input.LanguageIndex = languageIndex;
    input.DecimalSeparator = decimalSeparator;
    return input;
}

}  // namespace velunara
