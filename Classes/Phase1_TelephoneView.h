// PLACEHOLDER for the telephone scene, the first story scene: only its background picture, so that
// the main screen's play button has a scene to fade into. The story scene (the mother, the
// telephone, the call) replaces this file.
// Depends on: engine layers and sprites.
#pragma once

#include "engine/scene/Layer.h"

class Phase1_TelephoneView : public engine::Layer {
public:
    static constexpr const char* kBackgroundPicture = "Phase1_Bg_ipad.png";

    static Phase1_TelephoneView* create();
    static engine::Scene* createScene();
    bool init() override;
};
