// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "graph/graph_renderer.h"

namespace velunara {

// Width in pixels of text in a font (name, cell height, bold) on the reference device. The window
// passes the screen's font metrics; without one, a fixed-pitch estimate is used.
using TextWidthFunction =
    std::function<int(std::string_view text, std::string_view fontName, int height, bool bold)>;

// Fixed-pitch estimate: every character as wide as a digit of a monospaced face whose cell is
// `height` pixels tall.
int EstimateMonospaceTextWidth(std::string_view text, std::string_view fontName, int height,
                               bool bold);

// The graph as a complete enhanced metafile (pixel units, one logical unit per pixel of the
// reference device; texts in Windows-1252 with explicit character advances, so that readers with
// other fonts keep the measured positions) of (width + 1) x (height + 1) pixels, drawn by
// DrawGraph at (0, 0, width, height) with the one-pixel offset of off-screen targets. Returns
// the file's bytes, or an empty string when the metafile could not be produced. Saving goes
// through WriteFileAtomically (output/text_file.h).
std::string RenderGraphMetafile(int width, int height, const GraphInput& input,
                                const TextWidthFunction& measure = EstimateMonospaceTextWidth);

// Any drawing as such a metafile: `draw` draws into the rectangle (0, 0, width, height) of the
// recording canvas, which places it one pixel right and down like every off-screen target.
std::string RenderMetafile(int width, int height, const std::function<void(GraphCanvas&)>& draw,
                           const TextWidthFunction& measure = EstimateMonospaceTextWidth);

}  // namespace velunara
