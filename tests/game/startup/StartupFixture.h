// A harness that looks like a device before launch: the frame in pixels and no design resolution,
// the app's assets, the device language from the locale, and the game's globals at their load values.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "GameApplication.h"
#include "GameGlobals.h"
#include "engine/harness/Harness.h"
#include "engine/store/KeyValueStore.h"

namespace startup_test {

// Sets LC_ALL for the test's lifetime (the device language on the desktop), then restores it.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* locale) {
        if (const char* old = std::getenv("LC_ALL")) old_ = old;
        setenv("LC_ALL", locale, 1);
    }
    ~ScopedLocale() {
        if (old_)
            setenv("LC_ALL", old_->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    std::optional<std::string> old_;
};

inline void resetGameGlobals() {
    LanguageID = 13;
    music = effects = 1;
    scaleX = GlobalSizeX = GlobalSizeY = 0.0f;
    Which_Level = 0;
    isIphone = isIphone5 = false;
    I5_Width = 0;
    ScalePixels = 100.0f;
    isMultiLanguagePopupOpen = isShare = isShareOpen = false;
    towerPositions = nullptr;
}

class StartupTest : public ::testing::Test {
protected:
    StartupTest() { resetGameGlobals(); }
    ~StartupTest() override {
        if (harness_) harness_->engine().store().flush();  // before the harness removes its folder
        application_.reset();
        harness_.reset();
        resetGameGlobals();
    }

    // A device with this frame (pixels), before launch.
    engine::testing::Harness& device(engine::Size frame = {1024, 768}) {
        engine::testing::Harness::Options options;
        options.frameSize = frame;
        options.designSize = {};
        application_.reset();
        harness_.reset();  // one engine context at a time
        harness_ = std::make_unique<engine::testing::Harness>(options);
        harness_->engine().files().setSearchPaths({MAREVELLE_ASSETS_DIR});
        return *harness_;
    }

    GameApplication& launch() {
        if (!harness_) device();
        application_ = std::make_unique<GameApplication>();
        EXPECT_TRUE(application_->applicationDidFinishLaunching());
        return *application_;
    }

    engine::KeyValueStore& store() { return harness_->engine().store(); }
    engine::testing::Harness& harness() { return *harness_; }

private:
    std::unique_ptr<engine::testing::Harness> harness_;
    std::unique_ptr<GameApplication> application_;
};

}  // namespace startup_test
