// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <string>

#include "engine/table_lines.h"
#include "pages/graph_page.h"
#include "pages/settings_page.h"
#include "pages/table_page.h"

namespace velunara::test {
namespace {

// A page shown before its controls are made (a tab picked before the window was activated) shows
// them once they are made; until then it has none.
TEST(LatePages, ControlsMadeOnASheetOnScreenShow) {
    LoanConditions conditions;
    AmortisationSchedule schedule;
    schedule.StepCount = 2;
    for (int i = 0; i <= schedule.StepCount; ++i) {
        schedule.ElapsedMonths[i] = i;
        schedule.Balance[i] = 300.0 - 100.0 * i;
    }

    TablePage table;
    table.resize(640, 400);
    table.show();
    ASSERT_FALSE(table.HasContents());
    EXPECT_EQ(table.ListMemo(), nullptr);
    table.BuildContents();
    ASSERT_TRUE(table.HasContents());
    table.Sync({1, &conditions, &schedule, '.', 0, "Home"});
    EXPECT_TRUE(table.ListMemo()->isVisible());
    EXPECT_TRUE(table.ListLabelHeadLine()->isVisible());
    EXPECT_EQ(table.ListMemo()->toPlainText().toStdString(),
              BuildTableText(conditions, schedule, '.'));

    GraphPage graph;
    graph.resize(640, 400);
    graph.show();
    ASSERT_FALSE(graph.HasContents());
    EXPECT_EQ(graph.ImageGraph(), nullptr);
    graph.BuildContents();
    EXPECT_TRUE(graph.ImageGraph()->isVisible());

    SettingsPage settings;
    settings.resize(640, 400);
    settings.show();
    ASSERT_FALSE(settings.HasContents());
    EXPECT_EQ(settings.ComboBoxLanguage(), nullptr);
    settings.BuildContents();
    EXPECT_TRUE(settings.ComboBoxLanguage()->isVisible());
    EXPECT_TRUE(settings.CSpinEditDelayTime()->isVisible());
    EXPECT_TRUE(settings.CheckBoxSaveSettings()->isVisible());
}

// The table makes its lines anew for another calculation only: a Sync for a language or a hint
// keeps the caret where the user put it.
TEST(LatePages, TableLinesChangeWithTheCalculationOnly) {
    LoanConditions conditions;
    AmortisationSchedule schedule;
    schedule.StepCount = 30;
    for (int i = 0; i <= schedule.StepCount; ++i) {
        schedule.ElapsedMonths[i] = i;
        schedule.Balance[i] = 3000.0 - 100.0 * i;
    }
    TablePage table;
    table.BuildContents();
    table.Sync({1, &conditions, &schedule, '.', 0, "Home\n(Ctrl+Home)"});
    QPlainTextEdit* memo = table.ListMemo();
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(40);
    memo->setTextCursor(cursor);

    table.Sync({1, &conditions, &schedule, '.', 1, "Anfang\n(Strg+Pos1)"});
    EXPECT_EQ(memo->textCursor().position(), 40);
    EXPECT_EQ(table.BitBtnListHome()->toolTip(), QStringLiteral("Anfang\n(Strg+Pos1)"));
    EXPECT_EQ(table.BitBtnListHome()->accessibleName(), QStringLiteral("Anfang"));

    schedule.Balance[1] = 2950.0;
    table.Sync({2, &conditions, &schedule, '.', 1, "Anfang\n(Strg+Pos1)"});
    EXPECT_EQ(memo->toPlainText().toStdString(), BuildTableText(conditions, schedule, '.'));
    EXPECT_EQ(memo->textCursor().position(), 0);
}

}  // namespace
}  // namespace velunara::test
