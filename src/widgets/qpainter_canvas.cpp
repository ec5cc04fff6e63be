// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/qpainter_canvas.h"

#include <QFontMetrics>
#include <QHash>

#include "widgets/to_qstring.h"

namespace velunara {

namespace {

QColor ToQColor(ColorRef color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// The pixel size of a face whose cell (ascent + descent) is cellHeight pixels. Fonts are asked
// for by em size, so the size is searched once per face and height and then kept.
int PixelSizeForCell(const QFont& face, int cellHeight) {
    static QHash<QString, int> cache;
    const QString key = face.family() + QLatin1Char('/') + QString::number(face.weight()) +
                        QLatin1Char('/') + QString::number(cellHeight);
    if (const auto found = cache.constFind(key); found != cache.constEnd()) {
        return *found;
    }
    QFont probe = face;
    int size = cellHeight;
    for (; size > 1; --size) {
        probe.setPixelSize(size);
        if (QFontMetrics(probe).height() <= cellHeight) {
            break;
        }
    }
    cache.insert(key, size);
    return size;
}

}  // namespace

QFont GraphFont(std::string_view name, int cellHeight, bool bold) {
    QFont font(ToQString(name));
    // Where the named face is missing, fixed-pitch faces whose cell is close to their em size
    // stand in before whatever monospace face fontconfig would pick, so that the text keeps the
    // size it was laid out for.
    font.setFamilies(
        {ToQString(name), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setKerning(false);
    font.setPixelSize(PixelSizeForCell(font, cellHeight > 0 ? cellHeight : 1));
    return font;
}

int ScreenTextWidth(std::string_view text, std::string_view fontName, int cellHeight, bool bold) {
    return QFontMetrics(GraphFont(fontName, cellHeight, bold)).horizontalAdvance(ToQString(text));
}

QPainterCanvas::QPainterCanvas(QPainter& painter, bool screenImage)
    : painter_(painter), screenImage_(screenImage), base_(painter.transform()) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    pen_ = QPen(Qt::black, 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    brush_ = QBrush(Qt::white);
    points_.reserve(1201);
}

void QPainterCanvas::SetOrigin(int x, int y) {
    painter_.setTransform(QTransform::fromTranslate(x, y) * base_);
}

void QPainterCanvas::SetFont(std::string_view name, int height, bool bold) {
    font_ = GraphFont(name, height, bold);
    painter_.setFont(font_);
    ascent_ = QFontMetrics(font_, painter_.device()).ascent();
}

int QPainterCanvas::TextWidth(std::string_view text) {
    return QFontMetrics(font_, painter_.device()).horizontalAdvance(ToQString(text));
}

void QPainterCanvas::DrawTextCell(int x, int y, const QString& text) {
    const QFontMetrics metrics(font_, painter_.device());
    if (brush_.style() != Qt::NoBrush) {
        painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), brush_);
    }
    // Texts keep the font's colour (black), whatever the pen.
    painter_.setPen(Qt::black);
    painter_.drawText(QPoint(x, y + ascent_), text);
    painter_.setPen(pen_);
}

void QPainterCanvas::TextOut(int x, int y, std::string_view text) {
    DrawTextCell(x, y, ToQString(text));
}

void QPainterCanvas::TextOutRotated(int x, int y, double angle, std::string_view text) {
    // Turned around the top-left corner of the unrotated cell, counter-clockwise.
    painter_.save();
    painter_.translate(x, y);
    painter_.rotate(-angle);
    DrawTextCell(0, 0, ToQString(text));
    painter_.restore();
}

void QPainterCanvas::SetPen(ColorRef color, int width) {
    if (width <= 1) {
        // Cosmetic one-pixel pen; the flat cap leaves a line's end point unpainted. On a device
        // with several pixels to the graph's pixel the line is as wide as one graph pixel.
        const qreal ratio = painter_.device()->devicePixelRatioF();
        pen_ = QPen(ToQColor(color), ratio > 1.0 ? ratio : 0.0, Qt::SolidLine, Qt::FlatCap,
                    Qt::MiterJoin);
        pen_.setCosmetic(true);
    } else {
        // Square caps reach as far as round ones at these widths and draw in half the time.
        pen_ = QPen(ToQColor(color), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    }
    painter_.setPen(pen_);
}

void QPainterCanvas::SetBrush(ColorRef color) {
    brush_ = QBrush(ToQColor(color));
    painter_.setBrush(brush_);
}

void QPainterCanvas::SetBrushClear() {
    brush_ = QBrush(Qt::NoBrush);
    painter_.setBrush(brush_);
}

void QPainterCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) {
        return;
    }
    if (brush_.style() != Qt::NoBrush) {
        painter_.fillRect(QRect(left, top, right - left, bottom - top), brush_);
    }
    // The outline runs on the outermost pixels inside the rectangle.
    painter_.save();
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    painter_.restore();
}

void QPainterCanvas::MoveTo(int x, int y) {
    current_ = QPoint(x, y);
}

void QPainterCanvas::LineTo(int x, int y) {
    const QPoint end(x, y);
    if (pen_.widthF() <= 1.0 && end == current_) {
        current_ = end;
        return;
    }
    painter_.drawLine(current_, end);
    current_ = end;
}

void QPainterCanvas::Polyline(std::span<const GraphPoint> points) {
    points_.resize(static_cast<qsizetype>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        points_[static_cast<qsizetype>(i)] = QPoint(points[i].X, points[i].Y);
    }
    painter_.drawPolyline(points_);
}

}  // namespace velunara
