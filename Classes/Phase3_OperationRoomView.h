// PLACEHOLDER for the delivery room, the third story scene: only its background picture, so that the
// hospital arrival has a scene to fade into. The delivery room itself replaces this file.
// Depends on: engine layers and sprites.
#pragma once

#include "engine/scene/Layer.h"

class Phase3_OperationRoomView : public engine::Layer {
public:
    static constexpr const char* kBackgroundPicture = "Phase3_Bg_Ipad.png";

    static Phase3_OperationRoomView* create();
    static engine::Scene* createScene();
    bool init() override;
};
