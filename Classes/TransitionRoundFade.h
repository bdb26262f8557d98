// The round fade: an iris picture centred on the window closes from very large to its own size over
// the outgoing scene, the scenes swap while it is at its smallest, and it opens again over the
// incoming scene. Input is off for the whole transition and back on when it ends (the base
// transition's rule), which is what re-enables input in the next scene.
// Depends on: the engine's base transition, sprites and actions.
#pragma once

#include "engine/director/Transition.h"

class TransitionRoundFade : public engine::TransitionScene {
public:
    // The tag of the mask while it lies over the scenes (0xFADEFADE as a 32-bit tag).
    static constexpr int kMaskTag = static_cast<int>(0xFADEFADEu);
    // The mask's scale at both ends of the transition and at the swap.
    static constexpr float kOpenScale = 17.0f;
    static constexpr float kClosedScale = 1.0f;
    static constexpr const char* kMaskPicture = "RoundFade_Mask.png";

    // A transition of `seconds` (half closing, half opening) to `scene`; autoreleased; null when the
    // scene is null or already running. Hand it to the scene manager's replaceScene.
    static TransitionRoundFade* create(float seconds, engine::Scene* scene);
    using engine::TransitionScene::init;
    bool init(float seconds, engine::Scene* scene) { return initWithDuration(seconds, scene); }

    void onEnter() override;
    void onExit() override;
};
