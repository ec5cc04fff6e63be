// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace velunara {

// Colours are 0x00BBGGRR values (red in the low byte).
using ColorRef = uint32_t;

// The eight settings of the graph.
struct GraphAttributes {
    ColorRef ColorFrame = 0x808080;
    ColorRef ColorLoan = 0x0000FF;
    ColorRef ColorInterest = 0xFF0000;
    ColorRef ColorRepayment = 0x00C000;
    bool OuterFrameVisible = true;
    bool GraphBoldLoan = true;
    bool GraphBoldInterest = true;
    bool GraphBoldRepayment = true;
};

}  // namespace velunara
