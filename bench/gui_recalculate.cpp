// SPDX-License-Identifier: GPL-3.0-or-later
// One recalculation through the main window at the longest schedule (1200 steps): fields read,
// schedule computed, result fields written, table text set and graph drawn, with the table tab
// hidden as it is while the user types on the conditions tab.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "app/qt/form_main.h"
#include "pages/conditions_page.h"

namespace {

void BM_RecalculateLongestSchedule(benchmark::State& state) {
    QTemporaryDir dir;
    velunara::TFormMain window(dir.filePath(QStringLiteral("velunara.INI")));
    window.FormMainOnCreate();
    // No repayment: the loan runs to the maximum of 100 years in monthly steps.
    window.Conditions()->WriteConditionField(velunara::kTagInitialRepaymentRate,
                                             "            0.00");
    window.DelayTimer()->stop();
    window.Calculate(true);
    if (window.State().Schedule.StepCount != 1200) {
        state.SkipWithError("the schedule does not have 1200 steps");
        return;
    }
    for (auto _ : state) {
        window.Calculate(true);
    }
    window.DelayTimer()->stop();
    window.hide();
}
BENCHMARK(BM_RecalculateLongestSchedule)->Unit(benchmark::kMillisecond);

}  // namespace
