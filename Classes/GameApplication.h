// The game's application object: launch sets up the display, the language, the stored keys, the
// string table, the screen globals and analytics and runs the splash; background and foreground pause
// and resume the scenes and the sound and tell the shell when the game has resumed.
// Depends on: the engine's application, scene manager, store and audio; the bridge, analytics, strings.
#pragma once

#include "engine/base/Math.h"
#include "engine/director/Application.h"
#include "engine/director/GLView.h"

class GameApplication : public engine::Application {
public:
    // The surface the game asks for: 8-bit colour and alpha, 24-bit depth, 8-bit stencil.
    static constexpr engine::GLContextAttrs kGLContextAttrs{8, 8, 8, 8, 24, 8};
    static constexpr engine::Size kDesignSize{1024, 768};

    GameApplication() = default;
    ~GameApplication() override = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // The language id of the device's current language (13 when the game does not know it).
    int getCurrentLanguageID();
    // The shell's full-screen (interstitial) advertisement.
    void ShowFullScreenAd();

    // True for the wide phone frames (in pixels) that shift the settings panel.
    static bool IsWidePhoneFrame(engine::Size frame);
};

// The analytics account id, a build setting.
const char* AnalyticsTrackingId();
