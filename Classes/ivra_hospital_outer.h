// The hospital arrival, a 7 s cut-scene without game input. The ambulance drives in front of the
// hospital with its light blinking and its tyres turning twice; at 2.5 s its siren gives way to the
// nurse's footsteps as she and the mother slide in; at 5.0 s the footsteps stop and the closing voice
// starts; at 7.0 s every sound stops, the nurse takes her rest pose and the game fades to the
// delivery room. The back key (unless a share is open) fades round to the main screen at any moment.
// Depends on: engine layers, sprites, skeletons, actions, listeners, audio, scene manager, log; the
// game globals, analytics, skeleton helpers, sound action, settings panel, the round fade, the main
// screen and the delivery room.
#pragma once

#include "engine/base/Math.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

namespace engine {
class ColorLayer;
class SkeletonNode;
class Sprite;
}  // namespace engine

class ivra_hospital_outer : public engine::Layer {
public:
    static constexpr float kDriveSeconds = 2.5f;
    static constexpr float kTyreTurn = 720.0f;
    static constexpr float kLightFrameSeconds = 0.1f;
    static constexpr float kVocalDelay = 0.5f;
    static constexpr float kWalkSeconds = 3.5f;
    static constexpr float kStopWalkDelay = 5.0f;
    static constexpr float kClosingVoiceDelay = 5.0f;
    static constexpr float kClosingVoiceSeconds = 5.0f;
    static constexpr float kNavigateDelay = 7.0f;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kPanelShift = 80.0f;

    static ivra_hospital_outer* create();
    static engine::Scene* createScene();
    bool init() override;
    // Leaving (for whatever reason): nothing pending may start a sound in the next scene.

    // One-shot timer callbacks.
    void Start_Vocal();
    void stopAmbSnd();
    void stopNurseAnim();
    void navigate();

    bool onTouchesBegan(engine::Touch* touch);
    void onTouchesMoved(engine::Touch* touch);
    void onTouchesEnded(engine::Touch* touch);
    void onKeyReleased(engine::KeyCode key);

    // The nodes, for tests and tools.
    engine::Sprite* ambulance() const { return ambulance_; }
    engine::Sprite* redLight() const { return redLight_; }
    engine::Sprite* frontTyre() const { return frontTyre_; }
    engine::Sprite* rearTyre() const { return rearTyre_; }
    engine::ColorLayer* characterLayer() const { return characterLayer_; }
    engine::SkeletonNode* nurse() const { return nurse_; }
    engine::SkeletonNode* mother() const { return mother_; }

private:
    void set_charter();
    void listen();

    // Every node belongs to the layer's tree; these only point at them.
    engine::Sprite* background_ = nullptr;
    engine::Sprite* redLight_ = nullptr;
    engine::Sprite* ambulance_ = nullptr;
    engine::Sprite* frontTyre_ = nullptr;
    engine::Sprite* rearTyre_ = nullptr;
    engine::Vec2 touchPoint_;
    unsigned ambulanceSoundId_ = 0;
    unsigned walkSoundId_ = 0;
    engine::SkeletonNode* nurse_ = nullptr;
    engine::SkeletonNode* mother_ = nullptr;
    engine::ColorLayer* characterLayer_ = nullptr;
};
