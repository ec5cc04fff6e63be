// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison window with eight stored offers at their longest: each runs 1200 steps in its
// fixed period and up to 1200 more after it, with special repayments, repayment-free months, a
// follow-up rate, costs and the stress rows. Measured: the first Ctrl+K until the window is
// painted, and one edited detail of one offer until table and graph are painted anew.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "app/qt/form_main.h"
#include "compare/offers_section.h"
#include "engine/calculate.h"
#include "files/text_file.h"
#include "pages/compare_window.h"
#include "settings/settings_file.h"

namespace {

using namespace velunara;

Offer LongOffer(int index) {
    LoanConditions c;
    c.InitialLoan = 250000 + 1000 * index;
    c.NominalInterestRate = 0.035;
    c.InitialRepaymentRate = 0.001;
    c.RepaymentInterval = 1;
    c.AnnualExtraRepayment = 600;
    c.ExtraRepaymentInterval = 12;
    c.MaxTermYears = 100;
    Offer offer{{LimitGivenConditions(c, ConditionDriver::RepaymentRate)}, {}};
    offer.Name = "Bank " + std::to_string(index + 1);
    offer.Details.SpecialRepayments = {{24, 5000}, {60, 5000}, {120, 2500}};
    offer.Details.RepaymentFreeMonths = 6;
    offer.Details.FollowUpRate = 0.05 + 0.001 * index;
    offer.Costs = {1500, 0.01, 5};
    return offer;
}

// A settings file in its own folder that holds the eight offers.
std::unique_ptr<QTemporaryDir> SettingsWithEightOffers(QString& file) {
    auto dir = std::make_unique<QTemporaryDir>();
    file = dir->filePath(QStringLiteral("velunara.INI"));
    std::vector<Offer> offers;
    for (int i = 0; i < kMaxOffers; ++i) {
        offers.push_back(LongOffer(i));
    }
    const std::string bytes =
        MergeSettingsText("", Settings{}, '.', OffersSectionEdits(offers, '.'));
    WriteFileAtomically(file.toStdString(), bytes);
    return dir;
}

// Paints what the comparison shows now, as the next frame would.
void PaintComparison(TFormCompare& compare) {
    compare.TableWidget()->viewport()->repaint();
    compare.GraphView()->repaint();
}

void BM_FirstCompareWindowWithEightOffers(benchmark::State& state) {
    QString file;
    const auto dir = SettingsWithEightOffers(file);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TFormMain>(file);
        window->FormMainOnCreate();
        window->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        window->ShowCompareWindow();  // what Ctrl+K does
        TFormCompare* compare = window->Compare();
        if (compare == nullptr || compare->TableWidget()->columnCount() != kMaxOffers) {
            state.SkipWithError("Ctrl+K did not show the eight offers");
            return;
        }
        compare->repaint();

        state.PauseTiming();
        window->DelayTimer()->stop();
        window->hide();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstCompareWindowWithEightOffers)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EditOneDetailOfEightOffers(benchmark::State& state) {
    QString file;
    const auto dir = SettingsWithEightOffers(file);
    TFormMain window(file);
    window.FormMainOnCreate();
    window.show();
    window.ShowCompareWindow();
    TFormCompare* compare = window.Compare();
    if (compare == nullptr || compare->Offers().size() != static_cast<size_t>(kMaxOffers)) {
        state.SkipWithError("the comparison does not hold the eight offers");
        return;
    }
    compare->SelectOffer(3);
    auto* freeMonths = compare->findChild<QSpinBox*>(QStringLiteral("SpinRepaymentFreeMonths"));
    QCoreApplication::processEvents();
    const int fillsBefore = compare->TableFills();
    int months = 6;
    for (auto _ : state) {
        months = months == 6 ? 7 : 6;
        freeMonths->setValue(months);
        PaintComparison(*compare);
    }
    if (compare->TableFills() - fillsBefore != static_cast<int>(state.iterations())) {
        state.SkipWithError("an edit did not fill the table once");
    }
    window.DelayTimer()->stop();
    compare->hide();
    window.hide();
}
BENCHMARK(BM_EditOneDetailOfEightOffers)->Unit(benchmark::kMillisecond);

}  // namespace
