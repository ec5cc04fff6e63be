// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/comparison_graph.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "compare/life_texts.h"
#include "engine/calculate.h"
#include "graph/axis_scale.h"
#include "graph/graph_renderer.h"
#include "text/language_texts.h"
#include "text/text_helpers.h"

namespace velunara {

namespace {

constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kGrey = 0x808080;

// 0x00BBGGRR: blue, vermillion, bluish green, reddish purple, orange, sky blue, black, dark
// goldenrod.
constexpr std::array<ColorRef, 8> kCurveColors = {0xB27200, 0x005ED5, 0x739E00, 0xA779CC,
                                                  0x009FE6, 0xE9B456, 0x000000, 0x0B86B8};

int R(double x) {
    return RoundHalfAway(x);
}

std::string Label(int index, const std::string& name) {
    return std::to_string(index + 1) + " " + name;
}

// The months and remaining loan of the curve's points.
struct CurvePoint {
    double Months;
    double Balance;
};

std::vector<CurvePoint> CurvePoints(const ComparisonCurve& curve) {
    std::vector<CurvePoint> points;
    if (curve.Life != nullptr && !curve.Life->empty()) {
        points.reserve(curve.Life->size());
        for (const LifeStep& step : *curve.Life) {
            points.push_back({static_cast<double>(step.Month), step.Balance});
        }
        return points;
    }
    const AmortisationSchedule& s = *curve.Schedule;
    for (int i = 0; i <= s.StepCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        points.push_back({s.ElapsedMonths[k], s.Balance[k]});
    }
    return points;
}

// Whether the curve shows a follow-up after its fixed-rate period.
bool HasFixedPeriodMark(const ComparisonCurve& curve) {
    return curve.Life != nullptr && curve.FixedPeriodSteps > 0 &&
           static_cast<std::size_t>(curve.FixedPeriodSteps) + 1 < curve.Life->size();
}

}  // namespace

ComparisonGraphInput BuildComparisonGraphInput(std::span<const OfferOutcome> outcomes,
                                               int graphWidth, int languageIndex,
                                               char decimalSeparator) {
    ComparisonGraphInput input;
    for (const OfferOutcome& o : outcomes) {
        input.Curves.push_back({o.Name, &o.Schedule, o.Conditions.InitialLoan, &o.Life.Steps,
                                o.Life.FixedPeriodSteps, o.Life.Result.Repaid});
    }
    input.GraphWidth = graphWidth;
    input.LanguageIndex = languageIndex;
    input.DecimalSeparator = decimalSeparator;
    return input;
}

ColorRef ComparisonCurveColor(int index) {
    const auto size = static_cast<int>(kCurveColors.size());
    return kCurveColors[static_cast<std::size_t>(((index % size) + size) % size)];
}

void DrawComparisonGraph(GraphCanvas& canvas, int x, int y, int width, int height,
                         const ComparisonGraphInput& input) {
    if (input.Curves.empty() || input.GraphWidth <= 0 || width <= 0 || height <= 0) {
        return;
    }
    // The extent of the axes: the longest life and the largest loan.
    double yearsMaximum = 0.0;
    double loanMaximum = 0.0;
    std::vector<std::vector<CurvePoint>> curvePoints;
    bool fixedPeriodMarks = false;
    for (const ComparisonCurve& curve : input.Curves) {
        const AmortisationSchedule* s = curve.Schedule;
        if (s == nullptr || s->StepCount < 1 || s->StepCount > AmortisationSchedule::kMaxSteps) {
            return;
        }
        curvePoints.push_back(CurvePoints(curve));
        const std::vector<CurvePoint>& points = curvePoints.back();
        double months = points.back().Months;
        if (!curve.Repaid && HasFixedPeriodMark(curve)) {
            const double fixedEnd = points[static_cast<std::size_t>(curve.FixedPeriodSteps)].Months;
            months = std::min(months, fixedEnd + std::max(12.0, fixedEnd * 0.5));
        }
        yearsMaximum = std::max(yearsMaximum, months * kOneTwelfth);
        loanMaximum = std::max(loanMaximum, curve.InitialLoan);
        fixedPeriodMarks = fixedPeriodMarks || HasFixedPeriodMark(curve);
    }
    if (!(loanMaximum > 0.0) || !(yearsMaximum > 0.0)) {
        return;
    }

    const double s = std::clamp(static_cast<double>(width) / input.GraphWidth, 0.01, 1000.0);
    const int thin = std::max(1, R(s));
    const int thick = std::max(1, R(2 * s));
    const int tick = R(10 * s);
    const int font = std::max(1, R(14 * s));
    const int half = R(7 * s);
    const int gap2 = R(2 * s);
    const int gap4 = R(4 * s);
    const int gap8 = R(8 * s);
    const int sample = R(24 * s);

    if (canvas.IsScreenImage()) {
        canvas.SetOrigin(x, y);
    } else {
        canvas.SetOrigin(x + 1, y + 1);
    }
    canvas.SetFont(kGraphFontName, font, false);
    const int digit = canvas.TextWidth("0");

    // Background and outline.
    canvas.SetBrush(kWhite);
    canvas.SetPen(kGrey, thin);
    canvas.Rectangle(0, 0, width, height);

    const AxisScale years = ScaleAxis(yearsMaximum);
    // Room above the largest loan, so that no curve runs along the top of the frame.
    constexpr double kHeadroom = 1.05;
    AxisScale loan = ScaleAxis(loanMaximum);
    if (loan.Top < loanMaximum * kHeadroom) {
        loan = ScaleAxis(loanMaximum * kHeadroom);
    }
    const int language = input.LanguageIndex;

    // The legend flows in rows below the axis title; its size decides the bottom margin.
    struct Item {
        int left;
        int row;
    };
    std::vector<Item> items;
    const int legendLeft = gap8;
    const int legendRight = width - gap8;
    int row = 0;
    int at = legendLeft;
    canvas.SetFont(kGraphFontName, font, false);
    for (std::size_t i = 0; i < input.Curves.size(); ++i) {
        const int itemWidth = sample + gap4 +
                              canvas.TextWidth(Label(static_cast<int>(i), input.Curves[i].Name)) +
                              R(16 * s);
        if (at > legendLeft && at + itemWidth > legendRight) {
            ++row;
            at = legendLeft;
        }
        items.push_back({at, row});
        at += itemWidth;
    }
    // The stroke at the end of a fixed-rate period, explained after the offers.
    const std::string fixedPeriodText(LifeText(LifeTextId::FixedPeriodEnd, input.LanguageIndex));
    Item fixedPeriodItem{at, row};
    if (fixedPeriodMarks) {
        const int itemWidth = sample + gap4 + canvas.TextWidth(fixedPeriodText);
        if (at > legendLeft && at + itemWidth > legendRight) {
            ++row;
            at = legendLeft;
        }
        fixedPeriodItem = {at, row};
    }
    const int legendRows = row + 1;
    const int legendRowHeight = font + gap4;

    const int labelsLeft = gap2 + font + gap4;
    const int leftMargin = labelsLeft + loan.LabelWidth * digit + gap2 + thick;
    const int rightMargin = 3 * digit + gap8;
    const int topMargin = gap8 + half + thick;
    const int legendHeight = legendRows * legendRowHeight + gap4;
    const int bottomMargin = thick + gap2 + font + gap2 + font + gap8 + legendHeight;
    const int xLeft = leftMargin;
    const int xRight = width - rightMargin;
    const int yTop = topMargin;
    const int yBottom = height - bottomMargin;
    const int plotWidth = xRight - xLeft;
    const int plotHeight = yBottom - yTop;
    if (plotWidth <= 0 || plotHeight <= 0) {
        return;
    }

    // Plot frame, thick pen wide, outside the plot rectangle.
    canvas.SetPen(kBlack, 1);
    for (int i = 0; i < thick; ++i) {
        canvas.MoveTo(xLeft - i, yTop - i);
        canvas.LineTo(xRight + i, yTop - i);
        canvas.LineTo(xRight + i, yBottom + i);
        canvas.LineTo(xLeft - i, yBottom + i);
        canvas.LineTo(xLeft - i, yTop - i);
    }

    canvas.SetBrushClear();
    canvas.SetPen(kBlack, thin);
    // Years axis.
    const int yearsDecimals = years.Top <= 3.0 ? 1 : 0;
    for (int i = 0; i <= years.Intervals; ++i) {
        const int tx = xLeft + R(i * years.Step * plotWidth / years.Top);
        if (i > 0 && i < years.Intervals) {
            canvas.MoveTo(tx, yBottom);
            canvas.LineTo(tx, yBottom - tick);
        }
        const std::string label =
            FormatFixed(i * years.Step, 0, yearsDecimals, input.DecimalSeparator);
        canvas.TextOut(tx - R(canvas.TextWidth(label) * 0.5), yBottom + thick + gap2, label);
    }
    // Loan axis.
    for (int i = 0; i <= loan.Intervals; ++i) {
        const int ty = yBottom - R(i * loan.Step * plotHeight / loan.Top);
        if (i > 0 && i < loan.Intervals) {
            canvas.MoveTo(xLeft, ty);
            canvas.LineTo(xLeft + tick, ty);
        }
        canvas.TextOut(
            labelsLeft, ty - half,
            FormatFixed(i * loan.Step, loan.LabelWidth, loan.Decimals, input.DecimalSeparator));
    }

    // Axis titles in bold.
    canvas.SetFont(kGraphFontName, font, true);
    const std::string_view yearsTitle = Text(TextId::YearsHeading, language);
    const int titleTop = yBottom + thick + gap2 + font + gap2;
    canvas.TextOut(R((xLeft + xRight - canvas.TextWidth(yearsTitle)) * 0.5), titleTop, yearsTitle);
    const std::string_view loanTitle = Text(TextId::Loan, language);
    canvas.TextOutRotated(gap2, R((yTop + yBottom) * 0.5) + R(canvas.TextWidth(loanTitle) * 0.5),
                          90, loanTitle);

    // Curves, each numbered at a point of its own so that the numbers stand apart.
    const auto count = static_cast<int>(input.Curves.size());
    std::vector<GraphPoint> points;
    std::vector<GraphPoint> marks;
    for (int c = 0; c < count; ++c) {
        const ComparisonCurve& curve = input.Curves[static_cast<std::size_t>(c)];
        points.clear();
        for (const CurvePoint& p : curvePoints[static_cast<std::size_t>(c)]) {
            // A growing debt stays on the plot, along the height of the largest loan and so
            // below the frame; a life beyond the years axis ends at its right end.
            const double balance = std::clamp(p.Balance, 0.0, loanMaximum);
            const double yearsAt = std::min(p.Months * kOneTwelfth, years.Top);
            points.push_back({xLeft + R(yearsAt * plotWidth / years.Top),
                              yTop + R((1.0 - balance / loan.Top) * plotHeight)});
            if (p.Months * kOneTwelfth >= years.Top) {
                break;
            }
        }
        canvas.SetPen(ComparisonCurveColor(c), thick);
        canvas.Polyline(points);
        if (HasFixedPeriodMark(curve) &&
            static_cast<std::size_t>(curve.FixedPeriodSteps) < points.size()) {
            const GraphPoint end = points[static_cast<std::size_t>(curve.FixedPeriodSteps)];
            canvas.MoveTo(end.X, end.Y - tick);
            canvas.LineTo(end.X, end.Y + tick);
        }
        const auto last = static_cast<double>(points.size() - 1);
        const std::size_t at = static_cast<std::size_t>(R(last * (c + 1) / (count + 1)));
        marks.push_back(points[std::min(at, points.size() - 1)]);
    }
    // Each number in a small box centred on its own curve, drawn over every curve so that no
    // other curve crosses it; the box stays inside the plot.
    canvas.SetFont(kGraphFontName, font, false);
    for (int c = 0; c < count; ++c) {
        const std::string number = std::to_string(c + 1);
        const int boxWidth = canvas.TextWidth(number) + 2 * gap2 + 2 * thin;
        const int boxHeight = font + 2 * thin;
        const GraphPoint mark = marks[static_cast<std::size_t>(c)];
        const int left = std::clamp(mark.X - boxWidth / 2, xLeft + thin,
                                    std::max(xLeft + thin, xRight - boxWidth));
        const int top = std::clamp(mark.Y - boxHeight / 2, yTop + thin,
                                   std::max(yTop + thin, yBottom - boxHeight));
        canvas.SetBrush(kWhite);
        canvas.SetPen(ComparisonCurveColor(c), thin);
        canvas.Rectangle(left, top, left + boxWidth, top + boxHeight);
        canvas.SetBrushClear();
        canvas.TextOut(left + thin + gap2, top + thin, number);
    }

    // Legend: a line of the curve's colour, then number and name.
    canvas.SetFont(kGraphFontName, font, false);
    const int legendTop = height - legendHeight;
    for (int c = 0; c < count; ++c) {
        const Item& item = items[static_cast<std::size_t>(c)];
        const int top = legendTop + item.row * legendRowHeight;
        canvas.SetPen(ComparisonCurveColor(c), thick);
        canvas.MoveTo(item.left, top + half);
        canvas.LineTo(item.left + sample, top + half);
        canvas.TextOut(item.left + sample + gap4, top,
                       Label(c, input.Curves[static_cast<std::size_t>(c)].Name));
    }
    if (fixedPeriodMarks) {
        const int top = legendTop + fixedPeriodItem.row * legendRowHeight;
        const int middle = fixedPeriodItem.left + R(sample * 0.5);
        canvas.SetPen(kBlack, thick);
        canvas.MoveTo(middle, top + half - tick);
        canvas.LineTo(middle, top + half + tick);
        canvas.TextOut(fixedPeriodItem.left + sample + gap4, top, fixedPeriodText);
    }
}

}  // namespace velunara
