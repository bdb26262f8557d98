// The language popup over the main screen: each button stores its language and rebuilds the main
// screen; close and the back key only take the popup away; while it is open the main screen's
// buttons do not answer.
#include <string>
#include <vector>

#include "LanguageSelection.h"
#include "MenusFixture.h"
#include "engine/render/ParticleSystem.h"

namespace menus_test {
namespace {

const engine::Vec2 kClosePoint{880, 691};
// On the popup's box between the buttons, right over the play button.
const engine::Vec2 kBetweenButtons{396, 500};

class LanguageSelectionTest : public MenusTest {
protected:
    // A main screen with its menu up and the popup opened the way its language button opens it.
    Main_Screen* openPopup() {
        Main_Screen* screen = startMainScreen();
        timeline_.advanceTo(kMenuReady);
        screen->Open_Language_Popup();
        harness_.advanceFrames(1);
        harness_.trace().clear();
        return screen;
    }
    std::vector<std::string> storeEvents() { return harness_.trace().texts("store"); }
};

TEST_F(LanguageSelectionTest, TheLanguageButtonOpensThePopupOverTheMainScreen) {
    Main_Screen* screen = openPopup();
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    ASSERT_NE(lang_main, nullptr);
    EXPECT_EQ(lang_main->getParent(), screen);
    EXPECT_EQ(lang_main->getLocalZOrder(), 500000);
    EXPECT_EQ(harness_.findFirst<LanguageSelection>(), lang_main);
}

TEST_F(LanguageSelectionTest, PickingFrenchStoresTheChoiceAndRebuildsTheMainScreen) {
    Main_Screen* screen = openPopup();
    harness_.tap(LanguageSelection::ButtonPositionForTag(1));
    EXPECT_EQ(LanguageID, 19);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(effectsStarted("Other button.mp3"), 1u);
    const std::vector<std::string> expected = {"store set key=IsLocalAppLanguage bool=true", "store flush",
                                               "store set key=MyMultiLanguageID integer=19", "store flush"};
    EXPECT_EQ(storeEvents(), expected);
    // What a restart of the app would read.
    engine::KeyValueStore reread(store().path());
    EXPECT_TRUE(reread.getBoolForKey("IsLocalAppLanguage"));
    EXPECT_EQ(reread.getIntegerForKey("MyMultiLanguageID"), 19);

    harness_.advanceFrames(5);
    EXPECT_EQ(mainScreen(), screen);  // 0.1 s later
    harness_.advanceFrames(2);
    Main_Screen* rebuilt = mainScreen();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, screen);
    EXPECT_EQ(harness_.findFirst<LanguageSelection>(), nullptr);
    EXPECT_EQ(traced("transition started"), 0u);  // replaced directly
    EXPECT_TRUE(inputOn());

    // The rebuilt screen shows the English title again; the stored choice stays.
    timeline_.restartClock();
    timeline_.advanceTo(6.3);
    EXPECT_EQ(LanguageID, 13);
    EXPECT_EQ(store().getIntegerForKey("MyMultiLanguageID"), 19);
}

TEST_F(LanguageSelectionTest, EachButtonPicksItsLanguage) {
    struct Case {
        engine::Vec2 point;
        int languageId;
    };
    const Case cases[] = {
        {{269, 594}, 54}, {{440, 594}, 19}, {{605, 594}, 10}, {{765, 594}, 15},
        {{269, 393}, 41}, {{440, 393}, 29}, {{605, 393}, 26}, {{765, 393}, 34},
        {{269, 201}, 2},  {{440, 201}, 21}, {{605, 201}, 13},
    };
    openPopup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageId);
        harness_.tap(c.point);
        EXPECT_EQ(LanguageID, c.languageId);
        EXPECT_EQ(store().getIntegerForKey("MyMultiLanguageID"), c.languageId);
        harness_.advanceFrames(7);
        ASSERT_NE(mainScreen(), nullptr);
        mainScreen()->Open_Language_Popup();
        harness_.advanceFrames(1);
    }
}

TEST_F(LanguageSelectionTest, CloseChangesNoKeyAndKeepsTheMainScreen) {
    Main_Screen* screen = openPopup();
    harness_.tap(kClosePoint);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(harness_.findFirst<LanguageSelection>(), nullptr);
    EXPECT_EQ(effectsStarted("Other button.mp3"), 1u);
    harness_.advance(0.5);
    EXPECT_EQ(mainScreen(), screen);
    EXPECT_TRUE(storeEvents().empty());
    EXPECT_FALSE(store().hasKey("IsLocalAppLanguage"));
    EXPECT_EQ(LanguageID, 13);
    // The main screen answers again.
    harness_.tap(kMusicPoint);
    EXPECT_EQ(music, 0);
}

TEST_F(LanguageSelectionTest, WhileOpenTheMainScreensButtonsDoNotAnswer) {
    openPopup();
    harness_.tap(kBetweenButtons);  // on the box, over the play button
    harness_.tap(kMusicPoint);      // beside the box
    harness_.tap(kTitlePoint);
    harness_.advanceFrames(70);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(music, 1);
    EXPECT_EQ(effectsStarted("dress up sparkle.mp3") + effectsStarted("Marevelle.mp3") +
                  effectsStarted("Other button.mp3"),
              0u);
    EXPECT_EQ(harness_.findFirst<engine::ParticleSystem>(), nullptr);
    EXPECT_TRUE(storeEvents().empty());
}

TEST_F(LanguageSelectionTest, TheBackKeyClosesThePopupWithoutCallingTheShell) {
    Main_Screen* screen = openPopup();
    harness_.backKey();
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(harness_.findFirst<LanguageSelection>(), nullptr);
    EXPECT_EQ(logLines("Open Web View......"), 0u);
    EXPECT_EQ(logLines("Back Key Click"), 0u);
    harness_.advance(0.5);
    EXPECT_EQ(mainScreen(), screen);
    EXPECT_TRUE(storeEvents().empty());
    // A second back key, with the popup gone, reaches the shell call.
    harness_.backKey();
    EXPECT_EQ(logLines("Open Web View......"), 1u);
}

}  // namespace
}  // namespace menus_test
