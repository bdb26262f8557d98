// The first scene: the splash picture for 1.5 s, then the main screen. No input, no sound; the
// cross-promotion "more" button stays hidden throughout.
// Depends on: engine layers, sprites, timers, scene manager; the bridge; the main screen.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

class SplashScreen : public engine::Layer {
public:
    static constexpr float kShowSeconds = 1.5f;
    static constexpr const char* kPictureFile = "Splash.png";

    // Starts decoding the splash picture on the engine's workers (the texture cache keeps it), so that
    // it is ready by the first frame; called while the platform makes the surface.
    static void StartLoadingPicture();

    static SplashScreen* create();
    static engine::Scene* createScene();
    bool init() override;

    // Timer callback: hands over to the main screen.
    void RunMyScene(float dt);

private:
    engine::Sprite* splash_ = nullptr;  // owned by the layer as its child
};
