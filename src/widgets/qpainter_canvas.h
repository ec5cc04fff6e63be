// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QPainter>
#include <QPolygon>
#include <QTransform>
#include <string_view>

#include "graph/graph_canvas.h"

namespace velunara {

// The graph font at a cell height in pixels (internal leading included), fixed pitch: where the
// named face is missing, the monospace style hint keeps a fixed-pitch stand-in.
QFont GraphFont(std::string_view name, int cellHeight, bool bold);

// Width of text in that font as the screen measures it; the metafile takes its text advances
// from here, since the screen is its reference device.
int ScreenTextWidth(std::string_view text, std::string_view fontName, int cellHeight, bool bold);

// Draws on any QPainter target: the on-screen graph image, a bitmap, an SVG generator or a
// printer. Lines are aliased one-pixel-exact like the graph's layout expects; texts are black.
class QPainterCanvas : public GraphCanvas {
  public:
    // screenImage: the painter draws into the on-screen graph image (no one-pixel offset).
    QPainterCanvas(QPainter& painter, bool screenImage);

    void SetOrigin(int x, int y) override;
    void SetFont(std::string_view name, int height, bool bold) override;
    int TextWidth(std::string_view text) override;
    void TextOut(int x, int y, std::string_view text) override;
    void TextOutRotated(int x, int y, double angle, std::string_view text) override;
    void SetPen(ColorRef color, int width) override;
    void SetBrush(ColorRef color) override;
    void SetBrushClear() override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(std::span<const GraphPoint> points) override;
    bool IsScreenImage() const override { return screenImage_; }

  private:
    void DrawTextCell(int x, int y, const QString& text);

    QPainter& painter_;
    bool screenImage_;
    QTransform base_;
    QPen pen_;
    QBrush brush_;
    QFont font_;
    int ascent_ = 0;
    QPoint current_;
    QPolygon points_;
};

}  // namespace velunara
