// The message box without a window: a log line and a trace line, and the game goes on.
#include <gtest/gtest.h>

#include "engine/context/Context.h"
#include "engine/platform/MessageBox.h"

namespace {

TEST(MessageBox, HeadlessItIsALogLineAndATraceLine) {
    engine::Context context;
    context.log().setEcho(false);
    context.log().setCapture(true);
    context.trace().setCapture(true);
    engine::showMessageBox("AdColony ad Available", "AdColony ad Available");
    EXPECT_TRUE(context.log().contains("message box: AdColony ad Available: AdColony ad Available"));
    ASSERT_EQ(context.trace().lines().size(), 1u);
    EXPECT_EQ(context.trace().lines()[0].text(),
              "message box title=\"AdColony ad Available\" text=\"AdColony ad Available\"");
}

}  // namespace
