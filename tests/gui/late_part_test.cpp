#include "app/qt/late_part.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <memory>
#include <string>
#include <vector>

#include "pages/table_page.h"
#include "pages/graph_page.h"
#include "pages/settings_page.h"

namespace velunara::test {
namespace {

// A part that writes down every call it gets.
struct Recorder {
    std::vector<std::string> calls;
};

TEST(LatePart, WaitingCallsAreMadeInOrderOnceBuiltAndLaterOnesAtOnce) {
    std::vector<std::unique_ptr<Recorder>> built;
    LatePart<Recorder> part([&built] {
        built.push_back(std::make_unique<Recorder>());
        return built.back().get();
    });
    const auto call = [](std::string name) {
        return [name](Recorder& recorder) { recorder.calls.push_back(name); };
    };
    part.Apply(call("offers"));
    part.Apply("currency", call("currency $"));
    part.Apply(call("language 1"));
    part.Apply("currency", call("currency EUR"));  // replaces the waiting "$", goes last
    part.Apply(call("language 0"));                // unkeyed calls all stay, in order
    EXPECT_FALSE(part.IsBuilt());
    EXPECT_TRUE(built.empty());

    Recorder& recorder = part.Get();
    EXPECT_TRUE(part.IsBuilt());
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"offers", "language 1", "currency EUR", "language 0"}));

    part.Apply("currency", call("currency GBP"));
    EXPECT_EQ(recorder.calls.back(), "currency GBP");
    EXPECT_EQ(&part.Get(), &recorder);
    EXPECT_EQ(built.size(), 1u);
    EXPECT_EQ(recorder.calls.size(), 5u);
}

// A page shown before its controls are made (a tab picked before the window was activated) shows
// them once they are, and a call that needs them makes them.
TEST(LatePages, ControlsMadeOnASheetOnScreenShow) {
    TablePage table;
    table.resize(640, 400);
    table.show();
    ASSERT_FALSE(table.HasContents());
    table.SetTableText("1  100.00\n2  200.00");
    ASSERT_TRUE(table.HasContents());
    EXPECT_TRUE(table.ListMemo()->isVisible());
    EXPECT_TRUE(table.ListLabelHeadLine()->isVisible());
    EXPECT_EQ(table.ListMemo()->toPlainText(), QStringLiteral("1  100.00\n2  200.00"));

    GraphPage graph;
    graph.resize(640, 400);
    graph.show();
    ASSERT_FALSE(graph.HasContents());
    EXPECT_TRUE(graph.ImageGraph()->isVisible());

    SettingsPage settings;
    settings.resize(640, 400);
    settings.show();
    ASSERT_FALSE(settings.HasContents());
    settings.BuildContents();
    EXPECT_TRUE(settings.ComboBoxLanguage()->isVisible());
    EXPECT_TRUE(settings.CSpinEditDelayTime()->isVisible());
    EXPECT_TRUE(settings.CheckBoxSaveSettings()->isVisible());
}

}  // namespace
}  // namespace velunara::test
