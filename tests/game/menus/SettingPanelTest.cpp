// The settings panel over a small host scene: only the home item can be seen or hit, the home tap's
// lock, clean-up and round fade, the music switch's state at build, the wide-phone shift, hiding,
// the pulse, the hidden toggle and share items, and the host's pointer once the panel has gone.
#include <filesystem>
#include <fstream>
#include <string>

#include "MenusFixture.h"
#include "SettingPanel.h"
#include "TransitionRoundFade.h"
#include "engine/log/TraceKinds.h"
#include "engine/render/Menu.h"
#include "engine/scene/Layer.h"

namespace menus_test {
namespace {

namespace trace = engine::trace;

constexpr double kFrame = engine::testing::Harness::kFrame;

// The world point at the centre of a node's box.
engine::Vec2 centreOf(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

class SettingPanelTest : public MenusTest {
protected:
    // A host scene as the story scenes build it: a picture, a timer of its own, and the panel at z 101
    // moved 80 points to the left.
    SettingPanel* startHost() {
        engine::Scene* scene = engine::Scene::create();
        host_ = engine::Layer::create();
        scene->addChild(host_);
        host_->addChild(engine::Sprite::create("Phase1_Bg_ipad.png"));
        host_->scheduleOnce([this](float) { hostTimerFired_ = true; }, 0.5f, "host");
        SettingPanel* panel = SettingPanel::create();
        host_->addChild(panel, 101);
        panel->setPositionX(panel->getPositionX() - 80);
        Sttng_P1 = panel;
        harness_.runScene(scene);
        timeline_.restartClock();
        harness_.advanceFrames(1);
        return panel;
    }

    engine::Layer* host_ = nullptr;
    bool hostTimerFired_ = false;
};

TEST_F(SettingPanelTest, OnlyTheHomeItemCanBeSeenOrHit) {
    SettingPanel* panel = startHost();
    struct Expected {
        int tag;
        float scale;
        bool enabled;
    };
    const Expected built[] = {
        {8989, 0, true}, {8988, 1, true}, {8987, 0, false}, {8986, 0, false}, {8985, 0, false},
    };
    for (int index = 0; index < SettingPanel::kItemCount; ++index) {
        SCOPED_TRACE(index);
        engine::MenuItemImage* item = panel->item(index);
        EXPECT_EQ(item->getTag(), built[index].tag);
        EXPECT_EQ(item->getScaleX(), built[index].scale);
        EXPECT_EQ(item->getScaleY(), built[index].scale);
        EXPECT_EQ(item->isEnabled(), built[index].enabled);
        EXPECT_FLOAT_EQ(item->getPositionX(), 60.720078f);
        EXPECT_FLOAT_EQ(item->getPositionY(), 700.334412f);
    }
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(panel->navigationTarget(), SettingPanel::kNavigationNone);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 0.82f);

    // All five lie on one spot: a touch there reaches home; where the row would slide out, nothing.
    engine::MenuItemImage* home = panel->item(1);
    const engine::Vec2 spot = centreOf(home);
    EXPECT_EQ(panel->menu()->itemForTouch(spot), home);
    const float step = home->getContentSize().width * panel->getScaleX();
    for (int k = 1; k < SettingPanel::kItemCount; ++k) {
        EXPECT_EQ(panel->menu()->itemForTouch({spot.x + k * step, spot.y}), nullptr) << k;
    }
}

TEST_F(SettingPanelTest, HomeLocksTheMenuThenCleansUpAndFadesRoundToTheMainScreen) {
    SettingPanel* panel = startHost();
    audio().playEffect("Female_Pain.mp3", true, 1, 0, 1);
    engine::Sprite* background = dynamic_cast<engine::Sprite*>(host_->getChildren().front());
    ASSERT_NE(background, nullptr);
    const engine::Vec2 home = centreOf(panel->item(1));

    harness_.tap(home);
    timeline_.setOrigin(harness_.time());  // times from the tap
    EXPECT_EQ(effectsStarted("Other button.mp3"), 1u);
    EXPECT_FALSE(panel->menu()->isEnabled());
    EXPECT_EQ(panel->navigationTarget(), SettingPanel::kNavigationHome);
    timeline_.advanceTo(0.2);
    harness_.tap(home);  // the menu is locked: no second press
    EXPECT_EQ(effectsStarted("Other button.mp3"), 1u);

    timeline_.advanceTo(0.3 - kFrame);
    EXPECT_EQ(traced(trace::kEffectStop("by=stopAll")), 0u);
    timeline_.advanceTo(0.3 + 2 * kFrame);
    EXPECT_EQ(traced(trace::kEffectStop("by=stopAll")), 1u);
    EXPECT_EQ(audio().activeEffectCount(), 0u);
    EXPECT_EQ(host_->getNumberOfRunningActions(), 0u);
    auto* fade = dynamic_cast<TransitionRoundFade*>(scenes().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
    EXPECT_EQ(traced(trace::kTransitionStarted("scene=Main_Screen")), 1u);
    // The cache let go of everything the old scene loaded, but the host's picture still has its own.
    EXPECT_EQ(harness_.engine().textures().getTextureForKey("Phase1_Bg_ipad.png"), nullptr);
    EXPECT_FALSE(background->getTexture()->image().empty());

    timeline_.advanceTo(0.6);
    EXPECT_FALSE(hostTimerFired_);  // the host's timers went with the clean-up
    timeline_.advanceTo(1.4);
    EXPECT_NE(mainScreen(), nullptr);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(Sttng_P1, nullptr);  // the panel left with its scene
}

TEST_F(SettingPanelTest, TheSwitchesStateIsAppliedWhenThePanelIsBuilt) {
    music = 0;
    effects = 0;
    SettingPanel* panel = startHost();
    EXPECT_EQ(traced(trace::kVolumeMusic("level=0")), 1u);
    EXPECT_EQ(traced(trace::kVolumeEffects("level=0")), 1u);
    EXPECT_TRUE(shows(panel->item(2)->getNormalImage(), "Setting_33.png"));
    EXPECT_TRUE(shows(panel->item(2)->getSelectedImage(), "Setting_33.png"));
    EXPECT_TRUE(shows(panel->item(3)->getNormalImage(), "Setting_44.png"));

    // The switches themselves (hidden in play) turn both back on.
    panel->ButtonAction(panel->item(2));
    panel->ButtonAction(panel->item(3));
    EXPECT_EQ(music, 1);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio().getEffectsVolume(), 1.0f);
    EXPECT_TRUE(shows(panel->item(2)->getNormalImage(), "Setting_3.png"));
    EXPECT_TRUE(shows(panel->item(3)->getSelectedImage(), "Setting_4.png"));
}

TEST_F(SettingPanelTest, OnAWidePhoneThePanelAndItsItemsShiftLeft) {
    isIphone5 = true;
    I5_Width = 44;
    SettingPanel* panel = SettingPanel::create();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getPositionX(), -44.0f);
    EXPECT_FLOAT_EQ(panel->item(1)->getPositionX(), 16.720078f);
}

TEST_F(SettingPanelTest, AHiddenPanelCanNeitherBeSeenNorTapped) {
    SettingPanel* panel = startHost();
    const engine::Vec2 home = centreOf(panel->item(1));
    panel->HideSettingPanel();
    EXPECT_FALSE(engine::isVisibleInTree(panel->item(1)));
    EXPECT_EQ(panel->menu()->itemForTouch(home), nullptr);
    harness_.tap(home);
    EXPECT_EQ(panel->navigationTarget(), SettingPanel::kNavigationNone);
    panel->ShowSettingPanel();
    EXPECT_EQ(panel->menu()->itemForTouch(home), panel->item(1));
    harness_.tap(home);
    EXPECT_EQ(panel->navigationTarget(), SettingPanel::kNavigationHome);
}

TEST_F(SettingPanelTest, OpenMakesTheHomeItemPulse) {
    SettingPanel* panel = startHost();
    panel->OpenSettingPanel();
    EXPECT_TRUE(panel->isOpen());
    timeline_.advanceTo(0.3 + kFrame);
    EXPECT_NEAR(panel->item(1)->getScaleX(), 0.9f, 0.01f);
    timeline_.advanceTo(0.6 + kFrame);
    EXPECT_NEAR(panel->item(1)->getScaleX(), 1.0f, 0.01f);
    timeline_.advanceTo(6.3 + kFrame);
    EXPECT_NEAR(panel->item(1)->getScaleX(), 0.9f, 0.01f);
}

TEST_F(SettingPanelTest, TheToggleSlidesTheRowOutAndBack) {
    SettingPanel* panel = startHost();
    const float x0 = panel->item(0)->getPositionX();
    const float width = panel->item(0)->getContentSize().width;
    panel->ButtonAction(panel->item(0));
    EXPECT_TRUE(panel->isOpen());
    timeline_.advanceTo(0.5 + 2 * kFrame);
    for (int k = 1; k < SettingPanel::kItemCount; ++k) {
        EXPECT_NEAR(panel->item(k)->getPositionX(), x0 + k * width, 0.01f) << k;
        EXPECT_TRUE(panel->item(k)->isEnabled()) << k;
    }
    panel->ButtonAction(panel->item(0));
    EXPECT_FALSE(panel->isOpen());
    timeline_.advanceTo(1.0 + 3 * kFrame);
    for (int k = 1; k < SettingPanel::kItemCount; ++k) {
        EXPECT_NEAR(panel->item(k)->getPositionX(), x0, 0.01f) << k;
        EXPECT_EQ(panel->item(k)->isEnabled(), k == 1) << k;
    }
}

TEST_F(SettingPanelTest, ShareSavesTheHostSceneUnsqueezedAndLocksForAWhile) {
    SettingPanel* panel = startHost();
    store().setFloatForKey("Scale_Ratio", 0.9f);
    store().flush();
    scenes().getRunningScene()->setScaleY(0.9f);
    const std::string path = harness_.engine().files().getWritablePath() + "Image_Save.png";

    panel->ButtonAction(panel->item(4));
    EXPECT_TRUE(isShareOpen);
    EXPECT_FALSE(panel->menu()->isEnabled());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->menu()->isVisible());
    EXPECT_FLOAT_EQ(scenes().getRunningScene()->getScaleY(), 0.9f);
    ASSERT_TRUE(std::filesystem::exists(path));
    std::ifstream png(path, std::ios::binary);
    char header[26] = {};
    png.read(header, sizeof(header));
    EXPECT_EQ(static_cast<unsigned char>(header[25]), 2);  // RGB, no alpha

    timeline_.advanceTo(2.0 - kFrame);
    EXPECT_FALSE(panel->menu()->isEnabled());
    timeline_.advanceTo(2.0 + kFrame);
    EXPECT_TRUE(panel->menu()->isEnabled());
    timeline_.advanceTo(4.0 - kFrame);
    EXPECT_TRUE(isShareOpen);
    timeline_.advanceTo(4.0 + kFrame);
    EXPECT_FALSE(isShareOpen);
}

TEST_F(SettingPanelTest, AShareThatCannotSaveItsPictureOpensNoShareSheet) {
    SettingPanel* panel = startHost();
    // The writable "directory" is a plain file: nothing can be saved in it.
    const std::string blocked = harness_.dataDirectory() + "/blocked";
    std::ofstream(blocked) << "a file, not a folder";
    harness_.engine().files().setWritablePath(blocked);
    panel->ButtonAction(panel->item(4));
    EXPECT_EQ(harness_.log().count("the share sheet stays closed"), 1u);
    EXPECT_TRUE(isShareOpen);  // the back key still waits out the usual window
}

TEST_F(SettingPanelTest, TheHostsPointerIsClearedWhenThePanelLeaves) {
    SettingPanel* panel = startHost();
    ASSERT_EQ(Sttng_P1, panel);
    setting_hospital_view = SettingPanel::create();  // another scene's panel stays
    SettingPanel* other = setting_hospital_view;
    panel->removeFromParent();
    EXPECT_EQ(Sttng_P1, nullptr);
    EXPECT_EQ(setting_hospital_view, other);
}

}  // namespace
}  // namespace menus_test
