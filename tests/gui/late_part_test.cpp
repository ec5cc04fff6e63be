#include "app/qt/late_part.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace velunara::test
