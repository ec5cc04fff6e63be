// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the graph of a 1200-step schedule into the 624 x 412 screen image.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "graph/graph_renderer.h"
#include "widgets/qpainter_canvas.h"

namespace {

using namespace velunara;

// A 100-year schedule of monthly steps: the balance falls slowly, interest and repayment trade
// places, as in a loan with a very low repayment rate.
AmortisationSchedule LongSchedule() {
    AmortisationSchedule s;
    s.StepCount = AmortisationSchedule::kMaxSteps;
    double balance = 100000.0;
    s.Balance[0] = balance;
    const double annuity = 520.0;
    for (int i = 1; i <= s.StepCount; ++i) {
        const double interest = std::round(balance * 0.005 * 100) / 100;
        const double repayment = std::min(annuity - interest, balance);
        balance -= repayment;
        s.Balance[i] = balance;
        s.InterestPaid[i] = interest;
        s.RepaymentPaid[i] = repayment;
        s.MaxInterest = std::max(s.MaxInterest, interest);
        s.MaxRepayment = std::max(s.MaxRepayment, repayment);
    }
    return s;
}

void BM_DrawGraphScreenImage(benchmark::State& state) {
    static const AmortisationSchedule schedule = LongSchedule();
    GraphInput input;
    input.InitialLoan = 100000.0;
    input.TermInYears = 100.0;
    input.Schedule = &schedule;
    input.GraphWidth = 624;
    QImage image(624, 412, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        QPainterCanvas canvas(painter, true);
        DrawGraph(canvas, 0, 0, 624, 412, input);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawGraphScreenImage)->Unit(benchmark::kMicrosecond);

}  // namespace
