#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "compare/offers.h"
#include "graph/graph_attributes.h"
#include "graph/graph_canvas.h"

namespace velunara {

// One curve of the comparison graph: the remaining loan of an offer over its schedule.
struct ComparisonCurve {
    std::string Name;
    const AmortisationSchedule* Schedule = nullptr;
    double InitialLoan = 0.0;
};

// What the comparison graph shows. The curves point at schedules that must outlive the input.
struct ComparisonGraphInput {
    std::vector<ComparisonCurve> Curves;
    // Width of the on-screen graph: every size scales with width / GraphWidth.
    int32_t GraphWidth = 0;
    int32_t LanguageIndex = 0;
    char DecimalSeparator = '.';
};

ComparisonGraphInput BuildComparisonGraphInput(std::span<const OfferOutcome> outcomes,
                                               int graphWidth, int languageIndex,
                                               char decimalSeparator);

// The colour of the curve of offer `index` (0-based): eight colours that stay apart for most
// forms of colour blindness. Every curve also carries its number, so the graph reads without
// colour too.
ColorRef ComparisonCurveColor(int index);

// Draws the remaining loan of every offer over the years into the rectangle x, y, width, height:
// a years axis, a loan axis, one numbered curve per offer and, below the axes, a legend of the
// numbers, colours and names. Off-screen canvases get the drawing one pixel right and down like
// the repayment graph. Draws nothing without curves, reference width or room.
void DrawComparisonGraph(GraphCanvas& canvas, int x, int y, int width, int height,
                         const ComparisonGraphInput& input);

}  // namespace velunara
