// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "conditions/loan_records.h"
#include "graph/graph_attributes.h"
#include "graph/graph_canvas.h"

namespace velunara {

// The graph font; fixed pitch, so that right-aligned labels line up.
inline constexpr std::string_view kGraphFontName = "Lucida Console";

// The on-screen graph image at the window's design size: the client area of a tab sheet.
inline constexpr int kDesignGraphWidth = 624;
inline constexpr int kDesignGraphHeight = 412;

// What the graph shows and how.
struct GraphInput {
    double InitialLoan = 0.0;
    double TermInYears = 0.0;
    const AmortisationSchedule* Schedule = nullptr;
    // Width of the on-screen graph image: every size scales with width / GraphWidth.
    int32_t GraphWidth = 0;
    GraphAttributes Attributes;
    int32_t LanguageIndex = 0;
    char DecimalSeparator = '.';
};

// Draws the whole repayment graph into the rectangle x, y, width, height of canvas. Draws nothing
// when there is no loan, no schedule, no steps or no room.
void DrawGraph(GraphCanvas& canvas, int x, int y, int width, int height, const GraphInput& input);

}  // namespace velunara
