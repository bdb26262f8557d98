// The telephone scene, the first of the story. The mother sits by the table; 3.5 s in she is seized by
// pain (a looping moan), and once her pain clip has played a thought bubble with an ambulance grows
// above her and a ring points at the telephone. A tap on the telephone, counted only once the bubble
// has begun to grow and only once, makes her call; when the call clip has played the game fades to
// the hospital arrival. Without a tap the pain goes on for ever. From 1 s on the back key (unless a
// share is open) locks input, stops the sounds and fades round to the main screen.
// Depends on: engine layers, sprites, skeletons, actions, listeners, audio, scene manager, log; the
// game globals, the bridge, analytics, skeleton helpers, sound action, hint overlay, settings panel,
// the round fade, the main screen and the hospital arrival.
#pragma once

#include "engine/base/Math.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine
class HintAnimation;

class Phase1_TelephoneView : public engine::Layer {
public:
    static constexpr float kAdsDelay = 0.3f;
    static constexpr float kVocalDelay = 0.5f;
    static constexpr float kKeyBackDelay = 1.0f;
    static constexpr float kPainDelay = 3.5f;
    static constexpr float kBubbleGrowSeconds = 0.2f;
    static constexpr float kPopSoundSeconds = 0.5f;
    static constexpr float kCallDelay = 0.1f;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kLayerScaleX = 0.9f;
    static constexpr float kBackgroundScaleX = 1.15f;
    static constexpr float kHintDelay = 1.0f;
    static constexpr float kPanelShift = 80.0f;

    static Phase1_TelephoneView* create();
    static engine::Scene* createScene();
    bool init() override;
    // Leaving (for whatever reason): nothing pending may start a sound in the next scene.

    // One-shot timer callbacks.
    void showAds();
    void Start_Vocal();
    void EnabledKeyBack();
    void PainAnim();
    void TelephoneAnim();
    void navigate();

    bool onTouchesBegan(engine::Touch* touch);
    void onTouchesMoved(engine::Touch* touch);
    void onTouchesEnded(engine::Touch* touch);
    void onKeyReleased(engine::KeyCode key);

    void Tap_Sound();
    // Switches off all input of the application, not only this scene's.
    void Touch_Disable();

    // The nodes, for tests and tools.
    engine::Sprite* background() const { return background_; }
    engine::Sprite* table() const { return table_; }
    engine::SkeletonNode* mother() const { return mother_; }
    engine::Sprite* telephone() const { return telephone_; }
    engine::Sprite* bubble() const { return bubble_; }
    HintAnimation* hint() const { return hint_; }

private:
    void listenToTouches();

    // Every node belongs to the layer's tree; these only point at them.
    engine::Sprite* background_ = nullptr;
    engine::Vec2 touchPoint_;
    engine::Sprite* table_ = nullptr;
    unsigned painSoundId_ = 0;
    engine::SkeletonNode* mother_ = nullptr;
    engine::Sprite* telephone_ = nullptr;
    engine::Sprite* bubble_ = nullptr;
    engine::Sprite* bubblePicture_ = nullptr;
    HintAnimation* hint_ = nullptr;
};
