// A harness on the app's assets with the game globals as a fresh process has them (after launch),
// the main screen helpers the menu tests share, and a timeline whose scene time starts with the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../GameGlobalsAfterLaunch.h"
#include "GameGlobals.h"
#include "Main_Screen.h"
#include "SceneStart.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/harness/Timeline.h"
#include "engine/input/EventDispatcher.h"
#include "engine/log/TraceKinds.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/store/KeyValueStore.h"

namespace menus_test {

// Design points of the main screen's controls once the title has dropped in.
inline const engine::Vec2 kPlayPoint{396, 480};
inline const engine::Vec2 kMusicPoint{156, 714};
inline const engine::Vec2 kEffectsPoint{58, 720};
inline const engine::Vec2 kTitlePoint{733, 464};
// Long enough for the title and the play button to have landed.
inline constexpr double kMenuReady = 9.0;

class MenusTest : public ::testing::Test {
protected:
    explicit MenusTest(engine::testing::Harness::Options options = {}) : harness_(options) {
        resetGameGlobalsAfterLaunch();
        harness_.engine().files().setSearchPaths({MAREVELLE_ASSETS_DIR});
    }
    ~MenusTest() override { resetGameGlobalsAfterLaunch(); }

    // Runs a fresh main screen; its clock starts with the next frame.
    Main_Screen* startMainScreen() {
        RunStartScene(StartScene::Title);
        timeline_.restartClock();
        harness_.advanceFrames(1);
        return mainScreen();
    }
    // The main screen that runs now, or null.
    Main_Screen* mainScreen() { return harness_.findFirst<Main_Screen>(); }

    size_t traced(const engine::TracePattern& pattern) { return harness_.trace().count(pattern); }
    size_t effectsStarted(const std::string& file) {
        return traced(engine::TracePattern::of(engine::trace::kEffectStart, {{"file", file}}));
    }
    // The id of the first effect started from the file (0 when none was).
    unsigned effectId(const std::string& file) {
        const engine::TraceLine* start =
            harness_.trace().first(engine::TracePattern::of(engine::trace::kEffectStart, {{"file", file}}));
        return start ? static_cast<unsigned>(start->integer("id").value_or(0)) : 0;
    }
    size_t logLines(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : harness_.log().lines()) n += line.message == text;
        return n;
    }
    bool shows(engine::Sprite* sprite, const std::string& picture) {
        return sprite && sprite->getTexture() == harness_.engine().textures().addImage(picture);
    }

    engine::AudioEngine& audio() { return harness_.engine().audio(); }
    engine::KeyValueStore& store() { return harness_.engine().store(); }
    engine::SceneManager& scenes() { return harness_.engine().sceneManager(); }
    bool inputOn() { return harness_.engine().events().isEnabled(); }

    engine::testing::Harness harness_;
    engine::testing::Timeline timeline_{harness_};
};

}  // namespace menus_test
