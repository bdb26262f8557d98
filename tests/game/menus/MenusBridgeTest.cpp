// What the main screen and the language popup ask of the Java shell, against the recording doubles
// of the shell classes on a Java VM inside the test process.
#include <memory>
#include <string>
#include <vector>

#include "JvmFixture.h"
#include "LanguageSelection.h"
#include "Main_Screen.h"
#include "MenusFixture.h"

namespace menus_test {
namespace {

using Calls = std::vector<std::string>;

class MenusBridgeTest : public bridge_test::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        resetGameGlobalsAfterLaunch();
    }
    void TearDown() override {
        resetGameGlobalsAfterLaunch();
        JvmTest::TearDown();
    }

    Main_Screen* startMainScreen() {
        harness().runScene(Main_Screen::createScene());
        timeline_ = std::make_unique<engine::testing::Timeline>(harness());
        harness().advanceFrames(1);
        return harness().findFirst<Main_Screen>();
    }
    std::unique_ptr<engine::testing::Timeline> timeline_;  // made with the screen: the harness is SetUp's
};

TEST_F(MenusBridgeTest, TheMainScreenReportsItselfAndShowsThePromotionOnItsTimeline) {
    startMainScreen();
    EXPECT_EQ(takeCalls(), Calls{"AnalyticsBridge.sendScreen(Marevelle : Main_Screen)"});
    timeline_->advanceTo(0.8);
    EXPECT_EQ(takeCalls(), (Calls{"MainActivity.mainScreenTrue()", "MainActivity.showMore()"}));
    timeline_->advanceTo(1.5);
    EXPECT_EQ(takeCalls(), Calls{"MainActivity.showMore()"});
    timeline_->advanceTo(kMenuReady);
    EXPECT_EQ(takeCalls(), Calls{});

    harness().tap(kPlayPoint);
    EXPECT_EQ(takeCalls(), Calls{"MainActivity.hideMore()"});
}

TEST_F(MenusBridgeTest, PickingFrenchTellsTheShellEnglish) {
    Main_Screen* screen = startMainScreen();
    timeline_->advanceTo(kMenuReady);
    takeCalls();
    screen->Open_Language_Popup();
    const Calls opened = {"MainActivity.hideMore()", "MainActivity.mainScreenFalse()",
                          "MainActivity.mainScreenFalse()", "MainActivity.hideMore()"};
    EXPECT_EQ(takeCalls(), opened);
    harness().advanceFrames(1);
    harness().tap({440, 594});
    EXPECT_EQ(LanguageID, 19);
    EXPECT_EQ(takeCalls(), Calls{"MainActivity.call_multilang(13)"});
    harness().advanceFrames(7);
    EXPECT_EQ(takeCalls(), Calls{"AnalyticsBridge.sendScreen(Marevelle : Main_Screen)"});
}

TEST_F(MenusBridgeTest, ClosingThePopupByItsButtonOrTheBackKeyShowsThePromotionAgain) {
    Main_Screen* screen = startMainScreen();
    timeline_->advanceTo(kMenuReady);
    const Calls closed = {"MainActivity.showMore()", "MainActivity.mainScreenTrue()"};

    screen->Open_Language_Popup();
    harness().advanceFrames(1);
    takeCalls();
    harness().tap({880, 691});
    EXPECT_EQ(takeCalls(), closed);

    screen->Open_Language_Popup();
    harness().advanceFrames(1);
    takeCalls();
    harness().backKey();
    EXPECT_EQ(takeCalls(), closed);

    // With the popup gone the back key asks the main activity for its instance and nothing else (the
    // doubles may lack that method: the call then finds nothing and leaves no exception behind).
    harness().backKey();
    for (const std::string& call : takeCalls()) EXPECT_EQ(call, "MainActivity.getInstance()");
    EXPECT_EQ(harness().log().count("Back Key Click"), 1u);
}

}  // namespace
}  // namespace menus_test
