// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graph_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/calculate.h"
#include "engine/text_condition_fields.h"
#include "graph/graph_input.h"
#include "test_support.h"

namespace velunara {
namespace {

// A canvas that keeps a log of every operation. Text widths: fixed pitch, half the font height per
// character, so 7 pixels at the screen's 14-pixel font: texts of an odd length have an odd width,
// which shows whether half a text width is rounded.
class RecordingCanvas : public GraphCanvas {
  public:
    enum class Op { Origin, Font, Text, Rotated, Pen, Brush, BrushClear, Rect, Move, Line, Poly };
    struct Entry {
        Op op = Op::Origin;
        int x = 0, y = 0, x2 = 0, y2 = 0;
        std::string text;
        ColorRef color = 0;
        int width = 0;  // pen width or font height
        bool bold = false;
        std::vector<GraphPoint> points;
    };
    static Entry At(Op op, int x = 0, int y = 0, int x2 = 0, int y2 = 0) {
        Entry e;
        e.op = op;
        e.x = x;
        e.y = y;
        e.x2 = x2;
        e.y2 = y2;
        return e;
    }

    explicit RecordingCanvas(bool screen) : screen_(screen) {}

    void SetOrigin(int x, int y) override { log.push_back(At(Op::Origin, x, y)); }
    void SetFont(std::string_view name, int height, bool bold) override {
        fontHeight_ = height;
        Entry e = At(Op::Font);
        e.text = name;
        e.width = height;
        e.bold = bold;
        log.push_back(e);
    }
    int TextWidth(std::string_view text) override {
        return static_cast<int>(text.size()) * (fontHeight_ / 2);
    }
    void TextOut(int x, int y, std::string_view text) override {
        Entry e = At(Op::Text, x, y);
        e.text = text;
        log.push_back(e);
    }
    void TextOutRotated(int x, int y, double angle, std::string_view text) override {
        Entry e = At(Op::Rotated, x, y);
        e.text = text;
        e.width = static_cast<int>(angle);
        log.push_back(e);
    }
    void SetPen(ColorRef color, int width) override {
        Entry e = At(Op::Pen);
        e.color = color;
        e.width = width;
        log.push_back(e);
    }
    void SetBrush(ColorRef color) override {
        Entry e = At(Op::Brush);
        e.color = color;
        log.push_back(e);
    }
    void SetBrushClear() override { log.push_back(At(Op::BrushClear)); }
    void Rectangle(int l, int t, int r, int b) override { log.push_back(At(Op::Rect, l, t, r, b)); }
    void MoveTo(int x, int y) override { log.push_back(At(Op::Move, x, y)); }
    void LineTo(int x, int y) override { log.push_back(At(Op::Line, x, y)); }
    void Polyline(std::span<const GraphPoint> points) override {
        Entry e = At(Op::Poly);
        e.points.assign(points.begin(), points.end());
        log.push_back(e);
    }
    bool IsScreenImage() const override { return screen_; }

    std::vector<Entry> Find(Op op) const {
        std::vector<Entry> found;
        for (const Entry& e : log) {
            if (e.op == op) {
                found.push_back(e);
            }
        }
        return found;
    }
    // Texts drawn unrotated at the given left edge, bottom label first.
    std::vector<std::string> TextsAt(int x) const {
        std::vector<std::string> texts;
        for (const Entry& e : Find(Op::Text)) {
            if (e.x == x) {
                texts.push_back(e.text);
            }
        }
        return texts;
    }
    // The pen in force for the log entry at index.
    Entry PenBefore(size_t index) const {
        for (size_t i = index; i-- > 0;) {
            if (log[i].op == Op::Pen) {
                return log[i];
            }
        }
        return {};
    }

    std::vector<Entry> log;

  private:
    bool screen_;
    int fontHeight_ = 0;
};

using Op = RecordingCanvas::Op;

// A simple falling schedule: loan 100000 over `steps` monthly steps with a given peak payment.
AmortisationSchedule MakeSchedule(int steps, double loan, double maxInterest, double maxRepayment) {
    AmortisationSchedule s;
    s.StepCount = steps;
    for (int i = 0; i <= steps; ++i) {
        s.ElapsedMonths[i] = i;
        s.Balance[i] = loan * (steps - i) / steps;
        s.InterestPaid[i] = i == 0 ? 0.0 : maxInterest * (steps - i + 1) / steps;
        s.RepaymentPaid[i] = i == 0 ? 0.0 : maxRepayment * i / steps;
    }
    s.MaxInterest = maxInterest;
    s.MaxRepayment = maxRepayment;
    return s;
}

GraphInput MakeInput(const AmortisationSchedule& schedule, double loan, double years) {
    GraphInput input;
    input.InitialLoan = loan;
    input.TermInYears = years;
    input.Schedule = &schedule;
    input.GraphWidth = 624;
    return input;
}

TEST(DrawGraph, ScreenLayoutAtScaleOne) {
    const AmortisationSchedule schedule = MakeSchedule(120, 100000, 1500, 900);
    GraphInput input = MakeInput(schedule, 100000, 10);
    input.Attributes.GraphBoldInterest = false;
    RecordingCanvas canvas(true);
    DrawGraph(canvas, 0, 0, 624, 412, input);

    // Screen image: no offset; regular 14-pixel graph font first.
    ASSERT_FALSE(canvas.log.empty());
    EXPECT_EQ(canvas.log[0].op, Op::Origin);
    EXPECT_EQ(canvas.log[0].x, 0);
    EXPECT_EQ(canvas.log[0].y, 0);
    const auto fonts = canvas.Find(Op::Font);
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].text, "Lucida Console");
    EXPECT_EQ(fonts[0].width, 14);
    EXPECT_FALSE(fonts[0].bold);
    EXPECT_TRUE(fonts[1].bold);

    // Background over the whole rectangle with the thin frame pen.
    const auto rects = canvas.Find(Op::Rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x2, 624);
    EXPECT_EQ(rects[0].y2, 412);

    // Margins with digit width 7, loan labels 6 wide and right labels 4 wide:
    // left 2+14+4+42+2+2 = 66, right 2+14+4+28+2+2 = 52, top 1+7+2 = 10, bottom 36.
    const int xLeft = 66, xRight = 624 - 52, yTop = 10, yBottom = 412 - 36;
    // The plot frame is two pixels wide outside the plot rectangle, drawn in one-pixel lines.
    std::vector<int> verticalX, horizontalY;
    for (size_t i = 0; i + 1 < canvas.log.size(); ++i) {
        const auto& m = canvas.log[i];
        const auto& l = canvas.log[i + 1];
        if (m.op != Op::Move || l.op != Op::Line || canvas.PenBefore(i).color != 0 ||
            canvas.PenBefore(i).width != 1) {
            continue;
        }
        if (m.x == l.x && (m.y == yTop - 1 || m.y == yBottom + 1)) {
            verticalX.push_back(m.x);
        }
        if (m.y == l.y && m.x == xLeft && l.x == xRight + 1) {
            horizontalY.push_back(m.y);
        }
    }
    EXPECT_EQ(verticalX, (std::vector<int>{xLeft, xLeft, xRight, xRight, xLeft - 1, xLeft - 1,
                                           xRight + 1, xRight + 1}));
    EXPECT_EQ(horizontalY, (std::vector<int>{yTop, yBottom, yTop - 1, yBottom + 1}));

    // Tick marks, 10 long with the thin black pen, between the frame and the bold texts. Plot
    // 506 x 366. Years axis 0 to 10 in steps of 2: x = 66 + R(i * 101.2) for i = 1..4, at the
    // bottom upwards and at the top downwards. Value axes 0 to 100000 in steps of 20000:
    // y = 376 - R(i * 73.2), from the left edge inwards and towards the right edge.
    const std::vector<int> tickX = {167, 268, 370, 471};
    const std::vector<int> tickY = {303, 230, 156, 83};
    std::vector<std::vector<int>> expectedTicks;
    for (const int x : tickX) {
        expectedTicks.push_back({x, yBottom, x, yBottom - 10});
        expectedTicks.push_back({x, yTop + 10, x, yTop});
    }
    for (const int y : tickY) {
        expectedTicks.push_back({xLeft, y, xLeft + 10, y});
        expectedTicks.push_back({xRight - 10, y, xRight, y});
    }
    std::vector<std::vector<int>> ticks;
    bool afterFrame = false;
    for (size_t i = 0; i + 1 < canvas.log.size(); ++i) {
        const auto& e = canvas.log[i];
        if (e.op == Op::BrushClear) {
            afterFrame = true;
        } else if (e.op == Op::Font) {
            afterFrame = false;  // the bold font: titles and legends follow
        } else if (afterFrame && e.op == Op::Move && canvas.log[i + 1].op == Op::Line) {
            ticks.push_back({e.x, e.y, canvas.log[i + 1].x, canvas.log[i + 1].y});
            EXPECT_EQ(canvas.PenBefore(i).width, 1);
            EXPECT_EQ(canvas.PenBefore(i).color, 0u);
        }
    }
    EXPECT_EQ(ticks, expectedTicks);

    // Labels: years centred under the ticks, value labels right-aligned in fixed width, each
    // value label centred on its tick row: y - 7 + 1.
    EXPECT_EQ(canvas.TextsAt(20), (std::vector<std::string>{"     0", " 20000", " 40000", " 60000",
                                                            " 80000", "100000"}));
    EXPECT_EQ(canvas.TextsAt(xRight + 2 + 2),
              (std::vector<std::string>{"   0", " 500", "1000", "1500", "2000", "2500"}));
    const std::vector<int> labelY = {370, 297, 224, 150, 77, 4};
    for (const int labelX : {20, xRight + 2 + 2}) {
        std::vector<int> ys;
        for (const auto& e : canvas.Find(Op::Text)) {
            if (e.x == labelX) {
                ys.push_back(e.y);
            }
        }
        EXPECT_EQ(ys, labelY) << labelX;
    }
    const auto texts = canvas.Find(Op::Text);
    ASSERT_GE(texts.size(), 6u);
    // "0" is 7 wide: its left edge is R(3.5) = 4 left of the tick; "10" under the last tick.
    EXPECT_EQ(texts[0].text, "0");
    EXPECT_EQ(texts[0].x, xLeft - 4);
    EXPECT_EQ(texts[0].y, yBottom + 2 + 3);
    EXPECT_EQ(texts[1].text, "2");
    EXPECT_EQ(texts[1].x, 167 - 4);
    EXPECT_EQ(texts[5].text, "10");
    EXPECT_EQ(texts[5].x, xRight - 7);
    EXPECT_EQ(texts.back().text, "Years");
    EXPECT_EQ(texts.back().x, 302);  // R((66 + 572 - 35) * 0.5) = R(301.5)
    EXPECT_EQ(texts.back().y, 412 - 2 - 14);

    // Legends: rotated, loan on the left edge, interest below repayment on the right edge.
    const auto legends = canvas.Find(Op::Rotated);
    ASSERT_EQ(legends.size(), 3u);
    EXPECT_EQ(legends[0].text, "Loan");
    EXPECT_EQ(legends[0].x, 2);
    EXPECT_EQ(legends[0].y, 193 + 14);  // R(386 * 0.5) + R(4 * 7 * 0.5)
    EXPECT_EQ(legends[1].text, "Interest");
    EXPECT_EQ(legends[1].x, 624 - 4 - 14);
    EXPECT_EQ(legends[1].y, 290 + 28);  // R(386 * 0.75) + R(8 * 7 * 0.5)
    EXPECT_EQ(legends[2].text, "Repayment");
    EXPECT_EQ(legends[2].y, 97 + 32);  // R(386 * 0.25) + R(9 * 7 * 0.5) = R(96.5) + R(31.5)
    for (const auto& legend : legends) {
        EXPECT_EQ(legend.width, 90);
    }

    // Curves: loan from the top-left corner of the plot, the two others from step 1; the
    // interest curve with the thin pen as asked.
    const auto polys = canvas.Find(Op::Poly);
    ASSERT_EQ(polys.size(), 3u);
    ASSERT_EQ(polys[0].points.size(), 121u);
    EXPECT_EQ(polys[1].points.size(), 120u);
    EXPECT_EQ(polys[2].points.size(), 120u);
    EXPECT_EQ(polys[0].points[0].X, xLeft);
    EXPECT_EQ(polys[0].points[0].Y, yTop);
    EXPECT_EQ(polys[0].points[120].X, xLeft + 505);  // curve extent (506 - 1) * 10 / 10
    EXPECT_EQ(polys[0].points[120].Y, yBottom);
    EXPECT_EQ(polys[0].points[60].Y, yTop + 183);  // half the loan: half the plot height
    // Interest 1500 of the right top 2500 at step 1: R(0.4 * 366) = 146 below the top; the
    // repayment of 900 at the last step: R(0.64 * 366) = 234 below it.
    EXPECT_EQ(polys[1].points[0].X, xLeft + 505 / 120);
    EXPECT_EQ(polys[1].points[0].Y, yTop + 146);
    EXPECT_EQ(polys[2].points[119].X, xLeft + 505);
    EXPECT_EQ(polys[2].points[119].Y, yTop + 234);
    std::vector<int> curvePens;
    std::vector<ColorRef> curveColors;
    for (size_t i = 0; i < canvas.log.size(); ++i) {
        if (canvas.log[i].op == Op::Poly) {
            curvePens.push_back(canvas.PenBefore(i).width);
            curveColors.push_back(canvas.PenBefore(i).color);
        }
    }
    EXPECT_EQ(curvePens, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(curveColors, (std::vector<ColorRef>{0x0000FF, 0xFF0000, 0x00C000}));
}

TEST(DrawGraph, DoubleWidthDoublesEverySizeAndShiftsOffScreenTargets) {
    const AmortisationSchedule schedule = MakeSchedule(120, 100000, 1500, 900);
    GraphInput input = MakeInput(schedule, 100000, 10);
    input.Attributes.GraphBoldLoan = false;
    input.Attributes.OuterFrameVisible = false;
    RecordingCanvas canvas(false);
    DrawGraph(canvas, 10, 20, 1248, 824, input);

    EXPECT_EQ(canvas.log[0].op, Op::Origin);
    EXPECT_EQ(canvas.log[0].x, 11);
    EXPECT_EQ(canvas.log[0].y, 21);
    EXPECT_EQ(canvas.Find(Op::Font)[0].width, 28);
    // Hidden outer frame: a white outline of the thinnest pen.
    const auto pens = canvas.Find(Op::Pen);
    EXPECT_EQ(pens[0].color, 0xFFFFFFu);
    EXPECT_EQ(pens[0].width, 0);
    // Left margin 4+28+8+6*14+4+4 = 132; the loan labels start at 4+28+8 = 40.
    EXPECT_EQ(canvas.TextsAt(40).size(), 6u);
    const auto polys = canvas.Find(Op::Poly);
    ASSERT_EQ(polys.size(), 3u);
    EXPECT_EQ(polys[0].points[0].X, 132);
    // Ticks use the doubled thin pen; the curves 2 (thin loan) and 4 (thick).
    std::vector<int> curvePens;
    for (size_t i = 0; i < canvas.log.size(); ++i) {
        if (canvas.log[i].op == Op::Poly) {
            curvePens.push_back(canvas.PenBefore(i).width);
        }
    }
    EXPECT_EQ(curvePens, (std::vector<int>{2, 4, 4}));
    // Legend line of the loan: from 16 below the text foot, 64 long.
    const auto legends = canvas.Find(Op::Rotated);
    ASSERT_EQ(legends.size(), 3u);
    bool foundLegendLine = false;
    for (size_t i = 0; i + 1 < canvas.log.size(); ++i) {
        const auto& m = canvas.log[i];
        if (m.op == Op::Move && m.x == legends[0].x + 14 && m.y == legends[0].y + 16) {
            EXPECT_EQ(canvas.log[i + 1].y, legends[0].y + 16 + 64);
            foundLegendLine = true;
        }
    }
    EXPECT_TRUE(foundLegendLine);
}

TEST(DrawGraph, AxisLabelsFollowTheScales) {
    struct Case {
        const char* name;
        double loan, maxValue, years;
        char separator;
        int language;
        std::vector<std::string> left, right, years_, title;
    };
    const Case cases[] = {
        {"short term with one decimal, German, comma",
         100000,
         1500,
         2.5,
         ',',
         1,
         {"     0", " 20000", " 40000", " 60000", " 80000", "100000"},
         {"   0", " 500", "1000", "1500", "2000", "2500"},
         {"0,0", "0,5", "1,0", "1,5", "2,0", "2,5"},
         {"Jahre"}},
        {"term of exactly three years: still one decimal",
         100000,
         1500,
         3,
         '.',
         0,
         {"     0", " 20000", " 40000", " 60000", " 80000", "100000"},
         {"   0", " 500", "1000", "1500", "2000", "2500"},
         {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0"},
         {"Years"}},
        {"term above three years: whole years",
         100000,
         1500,
         3.5,
         '.',
         0,
         {"     0", " 20000", " 40000", " 60000", " 80000", "100000"},
         {"   0", " 500", "1000", "1500", "2000", "2500"},
         {"0", "1", "2", "3", "4"},
         {"Years"}},
        {"no interest and no repayment",
         100000,
         0,
         30,
         '.',
         0,
         {"     0", " 20000", " 40000", " 60000", " 80000", "100000"},
         {"0.00", "0.01", "0.02", "0.03", "0.04", "0.05"},
         {"0", "5", "10", "15", "20", "25", "30"},
         {"Years"}},
        {"loan axis with three intervals",
         150000,
         800,
         12,
         '.',
         0,
         {"     0", " 50000", "100000", "150000"},
         {"   0", " 500", "1000", "1500"},
         {"0", "2", "4", "6", "8", "10", "12"},
         {"Years"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AmortisationSchedule schedule = MakeSchedule(12, c.loan, c.maxValue, c.maxValue);
        GraphInput input = MakeInput(schedule, c.loan, c.years);
        input.DecimalSeparator = c.separator;
        input.LanguageIndex = c.language;
        RecordingCanvas canvas(true);
        DrawGraph(canvas, 0, 0, 624, 412, input);
        EXPECT_EQ(canvas.TextsAt(20), c.left);
        const auto texts = canvas.Find(Op::Text);
        std::vector<std::string> years, right;
        const int valueRows = static_cast<int>(c.left.size());
        const int yearCount = static_cast<int>(texts.size()) - 2 * valueRows - 1;
        ASSERT_GT(yearCount, 0);
        for (int i = 0; i < yearCount; ++i) {
            years.push_back(texts[i].text);
        }
        for (int i = 0; i < valueRows; ++i) {
            right.push_back(texts[yearCount + 2 * i + 1].text);
        }
        EXPECT_EQ(years, c.years_);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(std::vector<std::string>{texts.back().text}, c.title);
    }
}

// The step from a calculation to what is drawn: conditions calculated as the window does it,
// the graph input built from the results, and the curves checked against the axis labels. Terms
// with months show whether the years of the term or the whole term in years place the curves'
// ends.
TEST(DrawGraph, CalculatedTermPlacesTheEndOfTheCurvesOnTheYearsAxis) {
    struct Case {
        const char* name;
        double loan;
        double annuity;
        int32_t maxYears, maxMonths;
        int language;
        char separator;
        int32_t termMonths;  // by hand: -ln(1 - loan x 0.005 / annuity) / ln(1.005), rounded up
        bool repaid;
    };
    const Case cases[] = {
        // 0.28768 / 0.0049875 = 57.7: 4 years 10 months.
        {"worked example", 100000, 2000, 20, 0, 0, '.', 58, true},
        // 0.13353 / 0.0049875 = 26.8: 2 years 3 months.
        {"half the loan, German", 50000, 2000, 20, 0, 1, ',', 27, true},
        // Cut at the maximum term of 7 months with the loan not repaid.
        {"seven months", 100000, 2000, 0, 7, 0, '.', 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanConditions conditions = test_support::WorkedExample();
        conditions.InitialLoan = c.loan;
        conditions.Annuity = c.annuity;
        conditions.MaxTermYears = c.maxYears;
        conditions.MaxTermMonths = c.maxMonths;
        TextConditionFields fields(conditions, c.separator, kTagAnnuity);
        AmortisationSchedule schedule;
        LoanResults results;
        CalculateSchedule(fields, true, c.separator, conditions, schedule, results);
        ASSERT_EQ(results.TermTotalMonths, c.termMonths);
        ASSERT_EQ(results.RemainingLoan == 0.0, c.repaid);

        const GraphInput input = BuildGraphInput(conditions, results, schedule, GraphAttributes{},
                                                 624, c.language, c.separator);
        RecordingCanvas canvas(true);
        DrawGraph(canvas, 0, 0, 624, 412, input);

        // Labels: numbers in the regular 14-pixel font, 7 pixels a character. The years stand in
        // the lowest row, the loan at the left.
        struct Label {
            double value;
            double centreX, centreY;
        };
        std::vector<Label> labels;
        for (const auto& e : canvas.Find(Op::Text)) {
            std::string text = e.text;
            std::replace(text.begin(), text.end(), ',', '.');
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            if (!text.empty() && *end == '\0') {
                labels.push_back({value, e.x + text.size() * 3.5, e.y + 7.0});
            }
        }
        ASSERT_FALSE(labels.empty());
        double lowest = labels[0].centreY;
        double leftmost = labels[0].centreX;
        for (const Label& l : labels) {
            lowest = std::max(lowest, l.centreY);
            leftmost = std::min(leftmost, l.centreX);
        }
        std::vector<Label> years, loans;
        for (const Label& l : labels) {
            if (l.centreY == lowest) {
                years.push_back(l);
            } else if (l.centreX == leftmost) {
                loans.push_back(l);
            }
        }
        ASSERT_GE(years.size(), 2u);
        ASSERT_GE(loans.size(), 2u);
        const Label& yearsZero = years.front();
        const Label& yearsTop = years.back();
        const Label& loanZero = loans.front();
        const Label& loanTop = loans.back();
        ASSERT_EQ(yearsZero.value, 0.0);
        ASSERT_EQ(loanZero.value, 0.0);

        const auto polys = canvas.Find(Op::Poly);
        ASSERT_EQ(polys.size(), 3u);
        const std::vector<GraphPoint>& loan = polys[0].points;
        ASSERT_EQ(loan.size(), static_cast<size_t>(c.termMonths) + 1);  // monthly steps
        // The curves take the plot's width less one pixel for the axis top.
        const double xPerYear = (yearsTop.centreX - yearsZero.centreX - 1) / yearsTop.value;
        const double yPerLoan = (loanZero.centreY - loanTop.centreY) / loanTop.value;
        const double end = yearsZero.centreX + c.termMonths / 12.0 * xPerYear;
        EXPECT_NEAR(loan.front().X, yearsZero.centreX, 1.0);
        EXPECT_NEAR(loan.front().Y, loanZero.centreY - c.loan * yPerLoan, 1.5);
        EXPECT_NEAR(loan.back().X, end, 1.5);
        EXPECT_NEAR(loan.back().Y, loanZero.centreY - results.RemainingLoan * yPerLoan, 1.5);
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_NEAR(polys[i].points.back().X, end, 1.5);
        }
        // A term of whole years would end the curves at least a month's width earlier.
        EXPECT_GT(xPerYear / 12, 3.0);
    }
}

TEST(DrawGraph, DrawsNothingWithoutLoanStepsOrReferenceWidth) {
    const AmortisationSchedule schedule = MakeSchedule(12, 100000, 500, 500);
    AmortisationSchedule noSteps = schedule;
    noSteps.StepCount = 0;
    AmortisationSchedule tooManySteps = schedule;
    tooManySteps.StepCount = 5000;
    struct Case {
        const char* name;
        const AmortisationSchedule* schedule;
        double loan;
        int graphWidth;  // the reference width of the screen image
        int width, height;
    };
    const Case cases[] = {
        {"loan 0", &schedule, 0, 624, 624, 412},
        {"negative loan", &schedule, -5, 624, 624, 412},
        {"unmeasured image", &schedule, 100000, 0, 624, 412},
        {"no steps", &noSteps, 100000, 624, 624, 412},
        {"steps beyond the schedule", &tooManySteps, 100000, 624, 624, 412},
        {"no schedule", nullptr, 100000, 624, 624, 412},
        {"empty width", &schedule, 100000, 624, 0, 412},
        {"empty height", &schedule, 100000, 624, 624, 0},
    };
    for (const Case& c : cases) {
        GraphInput input = MakeInput(schedule, c.loan, 1);
        input.Schedule = c.schedule;
        input.GraphWidth = c.graphWidth;
        RecordingCanvas canvas(true);
        DrawGraph(canvas, 0, 0, c.width, c.height, input);
        EXPECT_TRUE(canvas.log.empty()) << c.name;
    }
    // The same input with a drawable rectangle does draw.
    RecordingCanvas canvas(true);
    DrawGraph(canvas, 0, 0, 624, 412, MakeInput(schedule, 100000, 1));
    EXPECT_FALSE(canvas.log.empty());
}

}  // namespace
}  // namespace velunara

namespace velunara {
namespace {

// A canvas that keeps only the extent of what is drawn and reports a fixed width for every
// text, so that a test can also try text widths no font would have.
class ExtentCanvas : public GraphCanvas {
  public:
    explicit ExtentCanvas(int textWidth) : textWidth_(textWidth) {}

    void SetOrigin(int, int) override {}
    void SetFont(std::string_view, int height, bool) override { Size(height); }
    int TextWidth(std::string_view) override { return textWidth_; }
    void TextOut(int x, int y, std::string_view) override { Point(x, y); }
    void TextOutRotated(int x, int y, double, std::string_view) override { Point(x, y); }
    void SetPen(ColorRef, int width) override { Size(width); }
    void SetBrush(ColorRef) override {}
    void SetBrushClear() override {}
    void Rectangle(int, int, int, int) override {}  // the caller's own rectangle
    void MoveTo(int x, int y) override { Point(x, y); }
    void LineTo(int x, int y) override { Point(x, y); }
    void Polyline(std::span<const GraphPoint> points) override {
        for (const GraphPoint& p : points) {
            Point(p.X, p.Y);
        }
    }
    bool IsScreenImage() const override { return false; }

    int64_t largest = 0;  // the largest coordinate or size by amount

  private:
    void Point(int x, int y) {
        Size(x);
        Size(y);
    }
    void Size(int value) { largest = std::max<int64_t>(largest, std::abs(int64_t{value})); }
    int textWidth_;
};

// Coordinates and sizes stay far inside the 32-bit range whatever the inputs, so that neither
// the layout nor a canvas adding its origin can overflow. Run under the sanitizers, these cases
// also show that no integer step of the layout overflows on the way.
TEST(DrawGraph, ExtremeInputsKeepEveryCoordinateInRange) {
    constexpr double kHuge = std::numeric_limits<double>::max();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr int64_t kBound = int64_t{1} << 28;

    // The schedule of an interest rate of 1000000 % with an annuity of 1 every 12 months: the loan
    // grows far beyond the loan axis. The calculation raises such an annuity to the interest of a
    // step, so the annuity of 1 is put back into the limited conditions before the schedule.
    LoanConditions runaway;
    runaway.NominalInterestRate = 10000;
    runaway.RepaymentInterval = 12;
    runaway = LimitGivenConditions(runaway, ConditionDriver::RepaymentRate);
    runaway.Annuity = 1;
    AmortisationSchedule computed;
    LoanResults results;
    ComputeSchedule(runaway, computed, results);

    struct Case {
        const char* name;
        double loan;
        double years;
        double curveValue;  // every Balance, InterestPaid and RepaymentPaid entry; NaN: as made
        double maximum;     // MaxInterest and MaxRepayment
        int width;
        int height;
        int graphWidth;
        int textWidth;
    };
    const Case cases[] = {
        {"computed runaway schedule", runaway.InitialLoan, results.TermInYears, kNaN, kNaN, 624,
         412, 624, 8},
        {"largest loan and values", kHuge, kHuge, kHuge, kHuge, 624, 412, 624, 8},
        {"infinite loan and values", kInf, kInf, kInf, kInf, 624, 412, 624, 8},
        {"values far below zero", 1e-300, -5, -kHuge, -kHuge, 624, 412, 624, 8},
        {"unreadable term and maxima", 100000, kNaN, -kInf, kNaN, 624, 412, 624, 8},
        {"largest rectangle at scale one", 100000, 10, 5000, 1500, kIntMax, kIntMax, kIntMax, 8},
        {"largest scale", 100000, 10, 5000, 1500, kIntMax, kIntMax, 1, 8},
        {"smallest rectangle", 100000, 10, 5000, 1500, 1, 1, 624, 8},
        {"text wider than any target", kHuge, 10, 5000, 1500, 624, 412, 624, kIntMax},
        {"text of negative width", 100000, 10, 5000, 1500, 624, 412, 624, -kIntMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AmortisationSchedule schedule = computed;
        if (!std::isnan(c.curveValue)) {
            schedule = MakeSchedule(AmortisationSchedule::kMaxSteps, c.curveValue, c.curveValue,
                                    c.curveValue);
            schedule.Balance.fill(c.curveValue);
            schedule.InterestPaid.fill(c.curveValue);
            schedule.RepaymentPaid.fill(c.curveValue);
        }
        if (!std::isnan(c.maximum) || std::isnan(c.curveValue)) {
            schedule.MaxInterest = c.maximum;
            schedule.MaxRepayment = c.maximum;
        }
        GraphInput input = MakeInput(schedule, c.loan, c.years);
        input.GraphWidth = c.graphWidth;
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kIntMax, kIntMax}}) {
            ExtentCanvas canvas(c.textWidth);
            DrawGraph(canvas, x, y, c.width, c.height, input);
            EXPECT_LE(canvas.largest, kBound);
        }
    }
    // The computed case is one the original arithmetic overflowed on: it does reach the bound.
    ExtentCanvas canvas(8);
    const GraphInput input = MakeInput(computed, runaway.InitialLoan, results.TermInYears);
    DrawGraph(canvas, 0, 0, 624, 412, input);
    EXPECT_EQ(canvas.largest, kBound);
}

}  // namespace
}  // namespace velunara
