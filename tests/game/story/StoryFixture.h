// The story scenes' fixture: the menus' harness, trace readers and timeline, and the shared parts of
// the story ("reach the telephone scene", "play from the title", ...) that the step tables start from.
#pragma once

#include <string>
#include <vector>

#include "MenusFixture.h"
#include "Phase1_TelephoneView.h"
#include "SceneStart.h"
#include "SettingPanel.h"
#include "TransitionRoundFade.h"
#include "engine/log/TraceKinds.h"
#include "engine/render/Menu.h"
#include "engine/skeleton/SkeletonNode.h"
#include "ivra_hospital_outer.h"

namespace story_test {

constexpr double kFrame = engine::testing::Harness::kFrame;
// The telephone as the player sees it: the scene layer is squeezed to 0.9 about the window centre.
inline const engine::Vec2 kTelephonePoint{215, 299};
// The bubble has begun to grow: the pain clip (1.5 s) has played after the pain began at 3.5 s.
inline constexpr double kBubbleGrows = 5.0;

class StoryTest : public menus_test::MenusTest {
protected:
    // Shared parts of the story.
    Phase1_TelephoneView* reachTelephoneScene() {
        RunStartScene(StartScene::Telephone);
        timeline_.restartClock();
        harness_.advanceFrames(1);
        return telephoneView();
    }
    ivra_hospital_outer* reachHospital() {
        RunStartScene(StartScene::Hospital);
        timeline_.restartClock();
        harness_.advanceFrames(1);
        return hospital();
    }
    // From the title: play, the round fade, and the telephone scene's clock from its start.
    Phase1_TelephoneView* playFromTitle() {
        timeline_.advanceTo(timeline_.now() + 0.1);
        harness_.tap(menus_test::kPlayPoint);
        const double tapped = harness_.time();
        harness_.advanceUntil([&] { return telephoneView() != nullptr; }, 3.0);
        // The scene is entered when the fade starts, 1 s after the tap.
        timeline_.setOrigin(tapped + 1.0);
        return telephoneView();
    }

    Phase1_TelephoneView* telephoneView() { return harness_.findFirst<Phase1_TelephoneView>(); }
    ivra_hospital_outer* hospital() { return harness_.findFirst<ivra_hospital_outer>(); }
    // Where the player sees the panel's home button (design points).
    static engine::Vec2 homePoint(SettingPanel* panel) {
        engine::Node* home = panel->item(1);
        const engine::Size size = home->getContentSize();
        return home->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // The last scene that took over is the one named.
    bool sceneLabelIs(const std::string& name) {
        const std::vector<engine::TraceLine> replaced = harness_.trace().all(engine::trace::kSceneReplaced());
        return !replaced.empty() && replaced.back()["scene"] == name;
    }
    const char* clipOn(engine::SkeletonNode* skeleton, int track = 1) {
        const engine::TrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
        return entry ? entry->name().c_str() : "";
    }
};

}  // namespace story_test
