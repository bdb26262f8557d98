// PLACEHOLDER for the title screen: only its background picture, so that the splash has a scene to
// hand over to. The real title screen (buttons, title, intro, music) replaces this file.
// Depends on: engine layers and sprites.
#pragma once

#include "engine/scene/Layer.h"

class Main_Screen : public engine::Layer {
public:
    static Main_Screen* create();
    static engine::Scene* createScene();
    bool init() override;
};
