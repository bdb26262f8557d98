// The delivery room, the third story scene. The curtains of the room's window are closed and the wall
// clock runs while a timer ticks and a voice asks the player to help the mother; at 15 s the baby
// cries, a voice announces a boy or a girl, the curtains open on the mother holding her baby and a
// pulsing Enter button comes up. A tap on it fades into the birth care scene; without one the scene
// stays born for ever. The back key goes home, except in the first 3 s, in the 3 s after the tap
// (the background's running action is the lock) and while a screenshot share is open.
// Depends on: engine layers, sprites, labels, skeletons, actions, listeners, audio, scene manager and
// random source; the settings panel, the sound action, the skeleton helpers, the round fade, the
// bridge, analytics, the main screen and the birth care scene.
#pragma once

#include "engine/base/Math.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class SkeletonNode;
class Sprite;
}  // namespace engine

class Phase3_OperationRoomView : public engine::Layer {
public:
    static constexpr float kVoiceDelay = 0.5f;
    static constexpr float kKeyBackDelay = 1.0f;
    static constexpr float kBackKeyLock = 3.0f;
    static constexpr float kBirthDelay = 15.0f;
    static constexpr float kRedirectDelay = 0.3f;
    static constexpr float kBirthCareFade = 0.8f;
    static constexpr float kHomeFade = 1.0f;
    static constexpr float kShortHandStart = 270.07f;
    static constexpr float kShortHandEnd = 290.88f;

    // The mother and the baby as set_charcter builds them, inside the mirrored, half-size rig_layer.
    // Non-owning: the layer's tree owns every part. Null until built.
    struct Rig {
        engine::Layer* rig_layer = nullptr;
        engine::SkeletonNode* face_skel = nullptr;
        engine::Sprite* body = nullptr;
        engine::Sprite* down_hand1 = nullptr;
        engine::Sprite* down_hand2 = nullptr;
        engine::Sprite* up_hand1 = nullptr;
        engine::SkeletonNode* baby_skel = nullptr;
        engine::Sprite* sweat_marker = nullptr;
        engine::Sprite* red_line = nullptr;
        engine::Sprite* up_hand2 = nullptr;
        engine::Sprite* big_left_hand = nullptr;
        engine::Sprite* big_right_hand = nullptr;
        engine::Sprite* breast = nullptr;
    };

    static Phase3_OperationRoomView* create();
    static engine::Scene* createScene();
    bool init() override;
    // The scene still runs while the fade out covers it: the birth's voice and cry must not start
    // after the sounds were stopped on the way out.

    // Builds the rig; init calls it once.
    void set_charcter();

    // Timer callbacks; the elapsed time they get is ignored.
    void Start_Vocal(float dt);
    void EnabledKeyBack(float dt);
    void crySound(float dt);
    void redirLevel(float dt);

    bool onTouchesBegan(engine::Touch* touch);
    void onTouchesMoved(engine::Touch* touch);
    void onTouchesEnded(engine::Touch* touch);
    void onKeyReleased(engine::KeyCode key);

    void Tap_Sound();
    // Input off for the whole application.
    void Touch_Disable();

    // The nodes, for tests and tools; null until built.
    const Rig& rig() const { return rig_; }
    engine::Sprite* background() const { return background_; }
    engine::Sprite* closedCurtain() const { return closedCurtain_; }
    engine::Sprite* openCurtain() const { return openCurtain_; }
    engine::Sprite* clock() const { return clock_; }
    engine::Sprite* shortHand() const { return shortHand_; }
    engine::Sprite* longHand() const { return longHand_; }
    engine::Sprite* clockCentre() const { return clockCentre_; }
    engine::Sprite* enterButton() const { return enterButton_; }
    engine::Label* enterLabel() const { return enterLabel_; }
    unsigned crySoundId() const { return crySoundId_; }
    unsigned timerSoundId() const { return timerSoundId_; }

private:
    void buildRoom();
    void buildClock();
    void buildEnterButton();
    void listenToTouches();
    bool enterButtonHit() const;
    void tapEnter();

    // Every node belongs to the layer's tree; these only point at them.
    engine::Sprite* background_ = nullptr;
    engine::Vec2 touchPoint_;
    engine::Sprite* closedCurtain_ = nullptr;
    engine::Sprite* openCurtain_ = nullptr;
    engine::Sprite* glass_ = nullptr;
    engine::Sprite* windowFrame_ = nullptr;
    engine::Sprite* chair_ = nullptr;
    engine::Sprite* flower_ = nullptr;
    engine::Sprite* clock_ = nullptr;
    engine::Sprite* clockCentre_ = nullptr;
    engine::Sprite* shortHand_ = nullptr;
    engine::Sprite* longHand_ = nullptr;
    engine::Sprite* enterButton_ = nullptr;
    engine::Label* enterLabel_ = nullptr;
    unsigned crySoundId_ = 0;
    unsigned timerSoundId_ = 0;
    Rig rig_;
};
