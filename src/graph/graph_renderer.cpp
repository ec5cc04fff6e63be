// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graph_renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "graph/axis_scale.h"
#include "text/language_texts.h"
#include "text/text_helpers.h"

namespace velunara {

namespace {

constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kWhite = 0xFFFFFF;

// Layout arithmetic runs in 64 bits on values of at most 32 bits, so that no sum or product can
// overflow, whatever the inputs (a schedule far beyond the axis, a huge rectangle or text width).
using Px = int64_t;

// Every coordinate and size handed to the canvas lies within this bound, far beyond any real
// target, so that a canvas can still add origins and pen widths to it.
constexpr Px kCoordinateLimit = Px{1} << 28;

int Clamped(Px value) {
    return static_cast<int>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

Px R(double x) {
    return RoundHalfAway(x);
}

// Every pixel size of the graph, from the scale s = width / GraphWidth.
struct Sizes {
    double s = 1.0;
    Px thinPen = 1;
    Px thickPen = 2;
    Px tickLength = 10;
    Px fontHeight = 14;
    Px halfFontHeight = 7;
    Px gap2 = 2;
    Px gap3 = 3;
    Px gap4 = 4;
    Px gap8 = 8;
    Px gap32 = 32;
    Px one = 1;  // R(s)
};

// Pixel sizes grow with the target; beyond this one (a scale of some thousands, far beyond any
// printer) they stop growing, so that the plot frame, drawn as one line per pixel of its pen,
// stays a bounded number of lines.
constexpr Px kLargestSize = Px{1} << 16;

Px Size(double x) {
    return std::min(R(x), kLargestSize);
}

Sizes ComputeSizes(double s) {
    Sizes z;
    z.s = s;
    z.thinPen = Size(s);
    z.thickPen = Size(2 * s);
    z.tickLength = Size(10 * s);
    z.fontHeight = Size(14 * s);
    z.halfFontHeight = Size(s * 14 * 0.5);
    z.gap2 = Size(2 * s);
    z.gap3 = Size(3 * s);
    z.gap4 = Size(4 * s);
    z.gap8 = Size(8 * s);
    z.gap32 = Size(32 * s);
    z.one = Size(s);
    return z;
}

struct Layout {
    Px xLeft = 0;
    Px xRight = 0;
    Px yTop = 0;
    Px yBottom = 0;
    Px yMiddle = 0;
    Px plotWidth = 0;
    Px plotHeight = 0;
    Px curveExtent = 0;
};

// The canvas operations of the renderer on 64-bit layout values, each clamped on the way.
void MoveTo(GraphCanvas& canvas, Px x, Px y) {
    canvas.MoveTo(Clamped(x), Clamped(y));
}
void LineTo(GraphCanvas& canvas, Px x, Px y) {
    canvas.LineTo(Clamped(x), Clamped(y));
}
void TextOut(GraphCanvas& canvas, Px x, Px y, std::string_view text) {
    canvas.TextOut(Clamped(x), Clamped(y), text);
}
void SetPen(GraphCanvas& canvas, ColorRef color, Px width) {
    canvas.SetPen(color, Clamped(width));
}

// Vertical legend text with a short line of the curve's pen below it.
void DrawLegend(GraphCanvas& canvas, const Sizes& z, Px x, double yFactor, const Layout& l,
                std::string_view text, bool bold, ColorRef color) {
    const Px textWidth = canvas.TextWidth(text);
    const Px y = R(static_cast<double>(l.yBottom + l.yTop) * yFactor) +
                 R(static_cast<double>(textWidth) * 0.5);
    canvas.TextOutRotated(Clamped(x), Clamped(y), 90, text);
    SetPen(canvas, color, bold ? z.thickPen : z.thinPen);
    MoveTo(canvas, x + z.halfFontHeight, y + z.gap8);
    LineTo(canvas, x + z.halfFontHeight, y + z.gap8 + z.gap32);
}

// One curve as a single polyline over steps first .. StepCount.
void DrawCurve(GraphCanvas& canvas, const Sizes& z, const Layout& l, const AmortisationSchedule& sc,
               const std::array<double, AmortisationSchedule::kEntries>& values, int first,
               double top, bool bold, ColorRef color) {
    std::array<GraphPoint, AmortisationSchedule::kEntries> points;
    int count = 0;
    for (int i = first; i <= sc.StepCount; ++i) {
        const Px x = l.xLeft + (i * l.curveExtent) / sc.StepCount;
        const Px y = l.yTop + R((1.0 - values[static_cast<std::size_t>(i)] / top) *
                                static_cast<double>(l.plotHeight));
        points[static_cast<std::size_t>(count++)] = GraphPoint{Clamped(x), Clamped(y)};
    }
    SetPen(canvas, color, bold ? z.thickPen : z.thinPen);
    canvas.Polyline(std::span<const GraphPoint>(points.data(), static_cast<std::size_t>(count)));
}

}  // namespace

void DrawGraph(GraphCanvas& canvas, int x, int y, int width, int height, const GraphInput& input) {
    // 1. Guard. Besides the missing loan, a missing or out-of-range schedule, an unmeasured
    // reference width or an empty rectangle would divide by zero or read past the schedule.
    const AmortisationSchedule* schedule = input.Schedule;
    if (!(input.InitialLoan > 0.0) || schedule == nullptr || schedule->StepCount < 1 ||
        schedule->StepCount > AmortisationSchedule::kMaxSteps || input.GraphWidth <= 0 ||
        width <= 0 || height <= 0) {
        return;
    }
    const AmortisationSchedule& sc = *schedule;
    const GraphAttributes& a = input.Attributes;
    const int language = input.LanguageIndex;

    // 2. Sizes, all proportional to the target width.
    const Sizes z = ComputeSizes(static_cast<double>(width) / input.GraphWidth);

    // 3. Origin: one pixel right and down on every target but the screen image.
    if (canvas.IsScreenImage()) {
        canvas.SetOrigin(x, y);
    } else {
        canvas.SetOrigin(Clamped(Px{x} + 1), Clamped(Px{y} + 1));
    }

    // 4. Font, and the digit width of the regular face.
    canvas.SetFont(kGraphFontName, Clamped(z.fontHeight), false);
    const Px digitWidth = canvas.TextWidth("0");

    // 5. Background and outer frame.
    canvas.SetBrush(kWhite);
    if (a.OuterFrameVisible) {
        SetPen(canvas, a.ColorFrame, z.thinPen);
    } else {
        canvas.SetPen(kWhite, 0);
    }
    canvas.Rectangle(0, 0, width, height);

    // 6. Scales; the right axis shares the tick positions of the loan axis.
    const AxisScale years = ScaleAxis(input.TermInYears);
    const AxisScale loan = ScaleAxis(input.InitialLoan);
    double valueMaximum = sc.MaxInterest > sc.MaxRepayment ? sc.MaxInterest : sc.MaxRepayment;
    if (!(valueMaximum >= 0.05)) {
        valueMaximum = 0.05;
    }
    const AxisScale right = ScaleAxisToTicks(valueMaximum, loan.Intervals);

    // 7. Layout.
    const Px labelsLeft = z.gap2 + z.fontHeight + z.gap4;
    const Px leftMargin = labelsLeft + loan.LabelWidth * digitWidth + z.gap2 + z.thickPen;
    const Px rightMargin = labelsLeft + right.LabelWidth * digitWidth + z.gap2 + z.thickPen;
    const Px topMargin = z.one + z.halfFontHeight + z.thickPen;
    const Px bottomMargin = z.gap2 + z.fontHeight + z.gap2 + z.fontHeight + z.gap2 + z.thickPen;
    Layout l;
    l.plotWidth = width - leftMargin - rightMargin;
    l.plotHeight = height - topMargin - bottomMargin;
    l.xLeft = leftMargin;
    l.xRight = leftMargin + l.plotWidth;
    l.yTop = topMargin;
    l.yBottom = topMargin + l.plotHeight;
    l.yMiddle = R(static_cast<double>(l.yBottom + l.yTop) * 0.5);
    l.curveExtent = R(static_cast<double>(l.plotWidth - 1) * input.TermInYears / years.Top);

    // 8. Plot frame of one-pixel lines, thick pen wide, outside the plot rectangle. Each
    // vertical side is drawn as two halves towards the middle so that both ends are painted.
    canvas.SetPen(kBlack, 1);
    for (Px i = 0; i < z.thickPen; ++i) {
        for (const Px fx : {l.xLeft - i, l.xRight + i}) {
            MoveTo(canvas, fx, l.yTop - z.thickPen + 1);
            LineTo(canvas, fx, l.yMiddle + 1);
            MoveTo(canvas, fx, l.yBottom + z.thickPen - 1);
            LineTo(canvas, fx, l.yMiddle);
        }
        for (const Px fy : {l.yTop - i, l.yBottom + i}) {
            MoveTo(canvas, l.xLeft, fy);
            LineTo(canvas, l.xRight + 1, fy);
        }
    }

    // 9. Texts without background from here on; ticks with the thin pen.
    canvas.SetBrushClear();
    SetPen(canvas, kBlack, z.thinPen);

    // 10. Years axis: ticks at top and bottom, labels centred below.
    const int yearsDecimals = years.Top <= 3.0 ? 1 : 0;
    for (int i = 0; i <= years.Intervals; ++i) {
        const Px tx = l.xLeft + R(i * years.Step * static_cast<double>(l.plotWidth) / years.Top);
        if (i > 0 && i < years.Intervals) {
            MoveTo(canvas, tx, l.yBottom);
            LineTo(canvas, tx, l.yBottom - z.tickLength);
            MoveTo(canvas, tx, l.yTop + z.tickLength);
            LineTo(canvas, tx, l.yTop);
        }
        const std::string label =
            FormatFixed(i * years.Step, 0, yearsDecimals, input.DecimalSeparator);
        TextOut(canvas, tx - R(canvas.TextWidth(label) * 0.5), l.yBottom + z.thickPen + z.gap3,
                label);
    }

    // 11. Value axes: shared tick rows, right-aligned labels in the fixed-pitch font.
    for (int i = 0; i <= loan.Intervals; ++i) {
        const Px ty = l.yBottom - R(i * loan.Step * static_cast<double>(l.plotHeight) / loan.Top);
        if (i > 0 && i < loan.Intervals) {
            MoveTo(canvas, l.xLeft, ty);
            LineTo(canvas, l.xLeft + z.tickLength, ty);
            MoveTo(canvas, l.xRight - z.tickLength, ty);
            LineTo(canvas, l.xRight, ty);
        }
        const Px labelY = ty - z.halfFontHeight + z.one;
        TextOut(canvas, labelsLeft, labelY,
                FormatFixed(i * loan.Step, loan.LabelWidth, loan.Decimals, input.DecimalSeparator));
        TextOut(
            canvas, l.xRight + z.thickPen + z.gap2, labelY,
            FormatFixed(i * right.Step, right.LabelWidth, right.Decimals, input.DecimalSeparator));
    }

    // 12. Titles and legends in bold.
    canvas.SetFont(kGraphFontName, Clamped(z.fontHeight), true);
    const std::string_view yearsTitle = Text(TextId::YearsHeading, language);
    TextOut(canvas, R(static_cast<double>(l.xLeft + l.xRight - canvas.TextWidth(yearsTitle)) * 0.5),
            height - z.gap2 - z.fontHeight, yearsTitle);
    DrawLegend(canvas, z, z.gap2, 0.5, l, Text(TextId::Loan, language), a.GraphBoldLoan,
               a.ColorLoan);
    const Px rightLegendX = width - z.gap4 - z.fontHeight;
    DrawLegend(canvas, z, rightLegendX, 0.75, l, Text(TextId::Interest, language),
               a.GraphBoldInterest, a.ColorInterest);
    DrawLegend(canvas, z, rightLegendX, 0.25, l, Text(TextId::Repayment, language),
               a.GraphBoldRepayment, a.ColorRepayment);

    // 13. Curves, repayment last so that it lies on top; step 0 has no interest or repayment.
    DrawCurve(canvas, z, l, sc, sc.Balance, 0, loan.Top, a.GraphBoldLoan, a.ColorLoan);
    DrawCurve(canvas, z, l, sc, sc.InterestPaid, 1, right.Top, a.GraphBoldInterest,
              a.ColorInterest);
    DrawCurve(canvas, z, l, sc, sc.RepaymentPaid, 1, right.Top, a.GraphBoldRepayment,
              a.ColorRepayment);
}

}  // namespace velunara
