// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "graph/graph_attributes.h"

namespace velunara {

struct GraphPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

// The drawing operations the graph renderer needs from a target. Coordinates are device pixels
// relative to the logical origin. Texts are UTF-8.
class GraphCanvas {
  public:
    virtual ~GraphCanvas() = default;

    // Drawing point (0, 0) falls on device point (x, y) from now on.
    virtual void SetOrigin(int x, int y) = 0;

    // Font by name, cell height in pixels (internal leading included) and weight.
    virtual void SetFont(std::string_view name, int height, bool bold) = 0;
    // Width of text in the current font, unrotated.
    virtual int TextWidth(std::string_view text) = 0;
    // Text with the top-left corner of its cell at (x, y), on the brush colour when the brush is
    // solid and without background when it is clear. Texts keep the canvas's text colour.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // Text turned counter-clockwise by angle degrees around (x, y), the top-left corner of the
    // unrotated cell; at 90 it reads bottom to top and covers x .. x + font height across and
    // y - text width .. y upward. The current font stays selected afterwards.
    virtual void TextOutRotated(int x, int y, double angle, std::string_view text) = 0;

    // Pen colour and width in pixels; 0 and 1 both give the thinnest line.
    virtual void SetPen(ColorRef color, int width) = 0;
    // A solid brush of that colour.
    virtual void SetBrush(ColorRef color) = 0;
    // No brush: shapes are not filled and texts have no background.
    virtual void SetBrushClear() = 0;

    // Rectangle filled with the brush and outlined with the pen; right and bottom exclusive.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // Line from the current point to (x, y): the start point is painted, the end point is not.
    virtual void LineTo(int x, int y) = 0;
    virtual void Polyline(std::span<const GraphPoint> points) = 0;

    // True only for the on-screen graph image; every other target gets the drawing one pixel
    // right and one pixel down.
    virtual bool IsScreenImage() const = 0;
};

}  // namespace velunara
