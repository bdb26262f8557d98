// PLACEHOLDER for the birth care scene: only its background picture, so that the delivery room's
// Enter button has a scene to fade into. The birth care scene (the rig, the tools, the care steps)
// replaces this file.
// Depends on: engine layers and sprites.
#pragma once

#include "engine/scene/Layer.h"

class Brith_care : public engine::Layer {
public:
    static constexpr const char* kBackgroundPicture = "Birth_Care_backgrounds.png";

    static Brith_care* create();
    static engine::Scene* createScene();
    bool init() override;
};
