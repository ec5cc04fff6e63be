// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "compare/offers.h"
#include "graph/graph_attributes.h"
#include "graph/graph_canvas.h"

namespace velunara {

// One curve of the comparison graph: the remaining loan of an offer over its whole life, or over
// its schedule where no whole life is given.
struct ComparisonCurve {
    std::string Name;
    const AmortisationSchedule* Schedule = nullptr;
    double InitialLoan = 0.0;
    // The whole life (start and every step); empty: the schedule alone.
    const std::vector<LifeStep>* Life = nullptr;
    // The step that ends the fixed-rate period, marked on the curve when the life goes on after
    // it; 0: no mark.
    int32_t FixedPeriodSteps = 0;
    // Whether the loan is repaid in the end. A life that is not repaid stretches the years axis to
    // the end of its fixed-rate period and half that period again (at least a year) at most; its
    // curve ends with an arrow where it leaves the plot or where its life ends.
    bool Repaid = true;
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
// a years axis, a loan axis, one numbered curve per offer over its whole life with a short
// upright stroke where its fixed-rate period ends and a follow-up begins, and, below the axes, a
// legend of the numbers, colours and names (and of the stroke and the arrow, when there are
// any). The years axis runs to the longest repaid life, or to the end of a fixed-rate period and
// half that period again (at least a year) where a loan is never repaid, whichever is longer; the
// loan axis to the largest loan with some room above. The curve of a loan that is never repaid
// ends with an arrowhead, which the legend calls "not repaid": pointing up where its debt grows
// through the top of the loan axis, right where it is still owed at the end of the years axis or
// where its life ends. Off-screen canvases get the drawing one pixel right and down like the
// repayment graph. Draws nothing without curves, reference width or room.
void DrawComparisonGraph(GraphCanvas& canvas, int x, int y, int width, int height,
                         const ComparisonGraphInput& input);

}  // namespace velunara
