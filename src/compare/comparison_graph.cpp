// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/comparison_graph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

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

// An open arrowhead of the pen's colour with its tip at `tip`, pointing in the direction (dx, dy)
// (to the right where it has none), its two arms `length` long.
void DrawArrowhead(GraphCanvas& canvas, GraphPoint tip, double dx, double dy, int length) {
    const double norm = std::hypot(dx, dy);
    if (!(norm > 0.0)) {
        dx = 1.0;
        dy = 0.0;
    } else {
        dx /= norm;
        dy /= norm;
    }
    // Each arm runs back from the tip, turned 30 degrees off the direction to either side.
    constexpr double kCos = 0.8660254037844386;
    constexpr double kSin = 0.5;
    for (const double turn : {kSin, -kSin}) {
        const double armX = -dx * kCos + dy * turn;
        const double armY = -dx * turn - dy * kCos;
        canvas.MoveTo(tip.X + R(armX * length), tip.Y + R(armY * length));
        canvas.LineTo(tip.X, tip.Y);
    }
}

// The direction in which a polyline ends: from a point at least `reach` pixels before its end
// (or its first point) to its last one.
std::pair<double, double> EndDirection(const std::vector<GraphPoint>& points, int reach) {
    const GraphPoint tip = points.back();
    GraphPoint from = points.front();
    for (auto p = points.rbegin(); p != points.rend(); ++p) {
        from = *p;
        if (std::hypot(tip.X - p->X, tip.Y - p->Y) >= reach) {
            break;
        }
    }
    return {static_cast<double>(tip.X - from.X), static_cast<double>(tip.Y - from.Y)};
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
    bool notRepaid = false;
    for (const ComparisonCurve& curve : input.Curves) {
        const AmortisationSchedule* s = curve.Schedule;
        if (s == nullptr || s->StepCount < 1 || s->StepCount > AmortisationSchedule::kMaxSteps) {
            return;
        }
        curvePoints.push_back(CurvePoints(curve));
        const std::vector<CurvePoint>& points = curvePoints.back();
        double months = points.back().Months;
        // A life that is never repaid counts until half its fixed-rate period (at least a year)
        // after that period: long enough to show where it goes, without squeezing the others.
        if (!curve.Repaid && HasFixedPeriodMark(curve)) {
            const double fixedEnd = points[static_cast<std::size_t>(curve.FixedPeriodSteps)].Months;
            months = std::min(months, fixedEnd + std::max(12.0, fixedEnd * 0.5));
        }
        yearsMaximum = std::max(yearsMaximum, months * kOneTwelfth);
        loanMaximum = std::max(loanMaximum, curve.InitialLoan);
        fixedPeriodMarks = fixedPeriodMarks || HasFixedPeriodMark(curve);
        notRepaid = notRepaid || !curve.Repaid;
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
    const int arrow = R(12 * s);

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
    // The stroke at the end of a fixed-rate period and the arrow of a loan that is not repaid,
    // explained after the offers.
    const std::string fixedPeriodText(LifeText(LifeTextId::FixedPeriodEnd, input.LanguageIndex));
    const std::string notRepaidText(LifeText(LifeTextId::NotRepaid, input.LanguageIndex));
    const auto place = [&](const std::string& text) {
        const int itemWidth = sample + gap4 + canvas.TextWidth(text);
        if (at > legendLeft && at + itemWidth > legendRight) {
            ++row;
            at = legendLeft;
        }
        const Item item{at, row};
        at += itemWidth + R(16 * s);
        return item;
    };
    Item fixedPeriodItem{at, row};
    if (fixedPeriodMarks) {
        fixedPeriodItem = place(fixedPeriodText);
    }
    Item notRepaidItem{at, row};
    if (notRepaid) {
        notRepaidItem = place(notRepaidText);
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
    const auto toPlot = [&](double yearsAt, double balance) {
        return GraphPoint{xLeft + R(yearsAt * plotWidth / years.Top),
                          yTop + R((1.0 - std::max(0.0, balance) / loan.Top) * plotHeight)};
    };
    for (int c = 0; c < count; ++c) {
        const ComparisonCurve& curve = input.Curves[static_cast<std::size_t>(c)];
        const std::vector<CurvePoint>& life = curvePoints[static_cast<std::size_t>(c)];
        points.clear();
        // A curve that leaves the plot is cut where it crosses the frame: a debt growing beyond
        // the loan axis at its top, a life beyond the years axis at its right end.
        // The start lies on the plot: the axes span every loan and the first step.
        bool leaves = false;
        points.push_back(toPlot(life.front().Months * kOneTwelfth, life.front().Balance));
        for (std::size_t i = 1; i < life.size(); ++i) {
            const double yearsAt = life[i].Months * kOneTwelfth;
            const double balance = life[i].Balance;
            if (balance > loan.Top || yearsAt > years.Top) {
                const double fromYears = life[i - 1].Months * kOneTwelfth;
                const double fromBalance = life[i - 1].Balance;
                // The share of the step at which it crosses the top and the right end.
                const double toTop =
                    balance > loan.Top ? (loan.Top - fromBalance) / (balance - fromBalance) : 2.0;
                const double toRight =
                    yearsAt > years.Top ? (years.Top - fromYears) / (yearsAt - fromYears) : 2.0;
                const double t = std::clamp(std::min(toTop, toRight), 0.0, 1.0);
                leaves = true;
                points.push_back(toPlot(fromYears + t * (yearsAt - fromYears),
                                        fromBalance + t * (balance - fromBalance)));
                break;
            }
            points.push_back(toPlot(yearsAt, balance));
        }
        canvas.SetPen(ComparisonCurveColor(c), thick);
        canvas.Polyline(points);
        // The arrow goes on in the curve's direction where it leaves the plot; a life that ends
        // owing money inside it (no instalment repays it) points to the right.
        if (leaves) {
            const auto [dx, dy] = EndDirection(points, arrow);
            DrawArrowhead(canvas, points.back(), dx, dy, arrow);
        } else if (!curve.Repaid) {
            DrawArrowhead(canvas, points.back(), 1.0, 0.0, arrow);
        }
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
    if (notRepaid) {
        const int top = legendTop + notRepaidItem.row * legendRowHeight;
        canvas.SetPen(kBlack, thick);
        canvas.MoveTo(notRepaidItem.left, top + half);
        canvas.LineTo(notRepaidItem.left + sample, top + half);
        DrawArrowhead(canvas, {notRepaidItem.left + sample, top + half}, 1.0, 0.0, half);
        canvas.TextOut(notRepaidItem.left + sample + gap4, top, notRepaidText);
    }
}

}  // namespace velunara
