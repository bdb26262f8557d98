// The title screen. An intro plays in front of the hospital: the ambulance drives across with its
// light flashing and wheels turning, then the nurse and the mother slide in from the right; when
// they stop (6.2 s) the title drops in and the buttons come alive. Play fades into the telephone
// scene; the music and effects buttons switch the two volumes; a tap on the title speaks the game's
// name (at most once per 2.68 s). Any key stops the sound effects; the back key closes the language
// popup when it is open and otherwise calls the shell's main activity.
// The language button lies far outside the window, so the popup is never reached by a tap.
// Depends on: engine layers, sprites, skeletons, particles, actions, listeners, audio; the bridge,
// analytics, the round fade, the language popup and the telephone scene.
#pragma once

#include "engine/base/Math.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

namespace engine {
class ColorLayer;
class SkeletonNode;
class Sprite;
}  // namespace engine

class Main_Screen : public engine::Layer {
public:
    static constexpr float kPopUpDelay = 0.8f;
    static constexpr float kKeyBackDelay = 1.5f;
    static constexpr float kMusicDelay = 0.5f;
    static constexpr float kAmbulanceSeconds = 2.5f;
    static constexpr float kTitleDelay = 6.2f;
    static constexpr float kTitleVoiceLock = 2.68f;
    static constexpr float kNavigateDelay = 1.0f;
    static constexpr float kFadeSeconds = 0.5f;

    static Main_Screen* create();
    static engine::Scene* createScene();
    bool init() override;

    // Timer callbacks; the elapsed time they get is ignored.
    void startKeyBack(float dt);
    void PopUp(float dt);
    void BgSnd(float dt);
    void stopAmbSnd(float dt);
    void stopNurseAnim(float dt);
    void Create_Title(float dt);
    void titleSound(float dt);
    void startTitleSound(float dt);
    void Navigate(float dt);

    // What the language button does when tapped: opens the language popup over the screen.
    void Open_Language_Popup();

    bool onTouchesBegan(engine::Touch* touch);
    void onTouchesMoved(engine::Touch* touch);
    void onTouchesEnded(engine::Touch* touch);
    void onKeyReleased(engine::KeyCode key);

    // The nodes, for tests and tools; null until built.
    engine::Sprite* titleSprite() const { return title_; }
    engine::Sprite* titleHitArea() const { return titleHitArea_; }
    engine::Sprite* playButton() const { return playButton_; }
    engine::Sprite* musicButton() const { return musicButton_; }
    engine::Sprite* effectsButton() const { return effectsButton_; }
    engine::Sprite* languageButton() const { return languageButton_; }
    engine::SkeletonNode* nurse() const { return nurse_; }
    engine::SkeletonNode* mother() const { return mother_; }
    bool buttonsActive() const { return buttonsActive_ == 1; }

private:
    void set_charter();
    void startIntro();
    void listen();
    bool hits(engine::Node* node) const;
    void tapPlay();
    void tapMusic();
    void tapEffects();
    void tapTitle();

    // Every node belongs to the layer's tree; these only point at them.
    engine::Sprite* background_ = nullptr;
    engine::Vec2 touchPoint_;
    engine::Sprite* title_ = nullptr;
    unsigned ambulanceSoundId_ = 0;
    unsigned nurseWalkSoundId_ = 0;
    bool titleVoiceLock_ = false;
    engine::Sprite* light_ = nullptr;
    engine::Sprite* ambulance_ = nullptr;
    engine::Sprite* frontWheel_ = nullptr;
    engine::Sprite* rearWheel_ = nullptr;
    engine::SkeletonNode* nurse_ = nullptr;
    engine::SkeletonNode* mother_ = nullptr;
    engine::ColorLayer* characterLayer_ = nullptr;
    engine::Sprite* titleHitArea_ = nullptr;
    int buttonsActive_ = 0;
    engine::Sprite* playButton_ = nullptr;
    engine::Sprite* musicButton_ = nullptr;
    engine::Sprite* effectsButton_ = nullptr;
    engine::Sprite* languageButton_ = nullptr;
};
