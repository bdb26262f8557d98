// The debug log keeps a line of outside text to a bounded length.
#include <gtest/gtest.h>

#include <string>

#include "engine/context/Context.h"
#include "engine/log/Log.h"

namespace {

// A callback's 100 MB argument, quoted in a log line, was printed and kept whole.
TEST(Log, ALineOfOutsideTextIsCutWithTheCountOfWhatWasLeftOut) {
    engine::Context context;
    context.log().setEcho(false);
    context.log().setCapture(true);
    const std::string huge(1'000'000, 'x');
    const std::string whole =
        engine::formatString("ScaleMyView: \"%s\" is not a whole number; ignored", huge.c_str());
    engine::logError("%s", whole.c_str());
    engine::log("short");
    ASSERT_EQ(context.log().lines().size(), 2u);
    const std::string& cut = context.log().lines()[0].message;
    const std::string expected = whole.substr(0, engine::kMaxLogLineBytes) + "... (" +
                                 std::to_string(whole.size() - engine::kMaxLogLineBytes) + " more bytes)";
    EXPECT_TRUE(cut == expected) << cut.size() << " bytes, ending " << cut.substr(cut.size() - 30);
    EXPECT_EQ(context.log().lines()[1].message, "short");
}

}  // namespace
