#include "graph/graph_renderer.h"

#include <array>
#include <string>

#include "conditions/text_helpers.h"
#include "graph/axis_scale.h"
#include "settings/language_texts.h"

namespace velunara {

namespace {

constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kWhite = 0xFFFFFF;

// Every pixel size of the graph, from the scale s = width / GraphWidth.
struct Sizes {
    double s = 1.0;
    int thinPen = 1;
    int thickPen = 2;
    int tickLength = 10;
    int fontHeight = 14;
    int halfFontHeight = 7;
    int gap2 = 2;
    int gap3 = 3;
    int gap4 = 4;
    int gap8 = 8;
    int gap32 = 32;
    int one = 1;  // R(s)
};

Sizes ComputeSizes(double s) {
    Sizes z;
    z.s = s;
    z.thinPen = RoundHalfAway(s);
    z.thickPen = RoundHalfAway(2 * s);
    z.tickLength = RoundHalfAway(10 * s);
    z.fontHeight = RoundHalfAway(14 * s);
    z.halfFontHeight = RoundHalfAway(s * 14 * 0.5);
    z.gap2 = RoundHalfAway(2 * s);
    z.gap3 = RoundHalfAway(3 * s);
    z.gap4 = RoundHalfAway(4 * s);
    z.gap8 = RoundHalfAway(8 * s);
    z.gap32 = RoundHalfAway(32 * s);
    z.one = RoundHalfAway(s);
    return z;
}

struct Layout {
    int xLeft = 0;
    int xRight = 0;
    int yTop = 0;
    int yBottom = 0;
    int yMiddle = 0;
    int plotWidth = 0;
    int plotHeight = 0;
    int curveExtent = 0;
};

// Vertical legend text with a short line of the curve's pen below it.
void DrawLegend(GraphCanvas& canvas, const Sizes& z, int x, double yFactor, const Layout& l,
                std::string_view text, bool bold, ColorRef color) {
    const int textWidth = canvas.TextWidth(text);
    const int y = RoundHalfAway((l.yBottom + l.yTop) * yFactor) + RoundHalfAway(textWidth * 0.5);
    canvas.TextOutRotated(x, y, 90, text);
    canvas.SetPen(color, bold ? z.thickPen : z.thinPen);
    canvas.MoveTo(x + z.halfFontHeight, y + z.gap8);
    canvas.LineTo(x + z.halfFontHeight, y + z.gap8 + z.gap32);
}

// One curve as a single polyline over steps first .. StepCount.
void DrawCurve(GraphCanvas& canvas, const Sizes& z, const Layout& l, const AmortisationSchedule& sc,
               const std::array<double, AmortisationSchedule::kEntries>& values, int first,
               double top, bool bold, ColorRef color) {
    std::array<GraphPoint, AmortisationSchedule::kEntries> points;
    int count = 0;
    for (int i = first; i <= sc.StepCount; ++i) {
        const int64_t x = l.xLeft + (static_cast<int64_t>(i) * l.curveExtent) / sc.StepCount;
        const int y = l.yTop + RoundHalfAway((1.0 - values[i] / top) * l.plotHeight);
        points[count++] = GraphPoint{static_cast<int32_t>(x), y};
    }
    canvas.SetPen(color, bold ? z.thickPen : z.thinPen);
    canvas.Polyline(std::span<const GraphPoint>(points.data(), count));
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
        canvas.SetOrigin(x + 1, y + 1);
    }

    // 4. Font, and the digit width of the regular face.
    canvas.SetFont(kGraphFontName, z.fontHeight, false);
    const int digitWidth = canvas.TextWidth("0");

    // 5. Background and outer frame.
    canvas.SetBrush(kWhite);
    if (a.OuterFrameVisible) {
        canvas.SetPen(a.ColorFrame, z.thinPen);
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
    const int labelsLeft = z.gap2 + z.fontHeight + z.gap4;
    const int leftMargin = labelsLeft + loan.LabelWidth * digitWidth + z.gap2 + z.thickPen;
    const int rightMargin = labelsLeft + right.LabelWidth * digitWidth + z.gap2 + z.thickPen;
    const int topMargin = z.one + z.halfFontHeight + z.thickPen;
    const int bottomMargin = z.gap2 + z.fontHeight + z.gap2 + z.fontHeight + z.gap2 + z.thickPen;
    Layout l;
    l.plotWidth = width - leftMargin - rightMargin;
    l.plotHeight = height - topMargin - bottomMargin;
    l.xLeft = leftMargin;
    l.xRight = leftMargin + l.plotWidth;
    l.yTop = topMargin;
    l.yBottom = topMargin + l.plotHeight;
    l.yMiddle = RoundHalfAway((l.yBottom + l.yTop) * 0.5);
    l.curveExtent = RoundHalfAway((l.plotWidth - 1) * input.TermInYears / years.Top);

    // 8. Plot frame of one-pixel lines, thick pen wide, outside the plot rectangle. Each
    // vertical side is drawn as two halves towards the middle so that both ends are painted.
    canvas.SetPen(kBlack, 1);
    for (int i = 0; i < z.thickPen; ++i) {
        for (const int fx : {l.xLeft - i, l.xRight + i}) {
            canvas.MoveTo(fx, l.yTop - z.thickPen + 1);
            canvas.LineTo(fx, l.yMiddle + 1);
            canvas.MoveTo(fx, l.yBottom + z.thickPen - 1);
            canvas.LineTo(fx, l.yMiddle);
        }
        for (const int fy : {l.yTop - i, l.yBottom + i}) {
            canvas.MoveTo(l.xLeft, fy);
            canvas.LineTo(l.xRight + 1, fy);
        }
    }

    // 9. Texts without background from here on; ticks with the thin pen.
    canvas.SetBrushClear();
    canvas.SetPen(kBlack, z.thinPen);

    // 10. Years axis: ticks at top and bottom, labels centred below.
    const int yearsDecimals = years.Top <= 3.0 ? 1 : 0;
    for (int i = 0; i <= years.Intervals; ++i) {
        const int tx = l.xLeft + RoundHalfAway(i * years.Step * l.plotWidth / years.Top);
        if (i > 0 && i < years.Intervals) {
            canvas.MoveTo(tx, l.yBottom);
            canvas.LineTo(tx, l.yBottom - z.tickLength);
            canvas.MoveTo(tx, l.yTop + z.tickLength);
            canvas.LineTo(tx, l.yTop);
        }
        const std::string label =
            FormatFixed(i * years.Step, 0, yearsDecimals, input.DecimalSeparator);
        canvas.TextOut(tx - RoundHalfAway(canvas.TextWidth(label) * 0.5),
                       l.yBottom + z.thickPen + z.gap3, label);
    }

    // 11. Value axes: shared tick rows, right-aligned labels in the fixed-pitch font.
    for (int i = 0; i <= loan.Intervals; ++i) {
        const int ty = l.yBottom - RoundHalfAway(i * loan.Step * l.plotHeight / loan.Top);
        if (i > 0 && i < loan.Intervals) {
            canvas.MoveTo(l.xLeft, ty);
            canvas.LineTo(l.xLeft + z.tickLength, ty);
            canvas.MoveTo(l.xRight - z.tickLength, ty);
            canvas.LineTo(l.xRight, ty);
        }
        const int labelY = ty - z.halfFontHeight + z.one;
        canvas.TextOut(
            labelsLeft, labelY,
            FormatFixed(i * loan.Step, loan.LabelWidth, loan.Decimals, input.DecimalSeparator));
        canvas.TextOut(
            l.xRight + z.thickPen + z.gap2, labelY,
            FormatFixed(i * right.Step, right.LabelWidth, right.Decimals, input.DecimalSeparator));
    }

    // 12. Titles and legends in bold.
    canvas.SetFont(kGraphFontName, z.fontHeight, true);
    const std::string_view yearsTitle = Text(TextId::YearsHeading, language);
    canvas.TextOut(RoundHalfAway((l.xLeft + l.xRight - canvas.TextWidth(yearsTitle)) * 0.5),
                   height - z.gap2 - z.fontHeight, yearsTitle);
    DrawLegend(canvas, z, z.gap2, 0.5, l, Text(TextId::Loan, language), a.GraphBoldLoan,
               a.ColorLoan);
    const int rightLegendX = width - z.gap4 - z.fontHeight;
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
