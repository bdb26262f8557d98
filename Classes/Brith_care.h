// The birth care scene, the last of the story: the mother lies in bed with her new-born baby and the
// player cares for it with the tools on the table, twelve tasks in a fixed order (cut the cord, wipe
// the sweat, take a blood sample, find the blood group, listen to the heart, prepare and give the
// injection, weigh, cover, feed, rock, and carry the baby to its bed).
// Two integers drive it: `step` (how far the care has come, 0 to 10, only ever growing) and `tool`
// (what the finger holds, 0 for nothing). Some sprites keep their state in their opacity: 255
// available, 254 in hand / filled / used, 253 not yet available / used up; the touch handlers test
// these markers. Voice prompts name each next task, the mother turns happy after a task and sad when
// left waiting, hints point at the next target. When the baby sleeps in its bed the settings panel
// opens and the scene waits for home or the back key.
// The implementation is split by concern: Brith_care.cpp (scene, layout, back key), Brith_care_Rig.cpp
// (mother and baby), Brith_care_Sequence.cpp (tasks, prompts, moods, sounds), Brith_care_Taps.cpp
// (touch began and ended), Brith_care_Drags.cpp (touch moved).
// Depends on: engine layers, sprites, skeletons, particles, progress bars, actions, listeners, audio,
// scene manager, log, trace; the toolkit (hints, celebration layer, timeline actions, bone-following
// sprite, helpers), the settings panel, the round fade, the main screen, the bridge and analytics.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class ParticleSystem;
class ProgressBar;
class SkeletonNode;
class Sprite;
}  // namespace engine

class HintAnimation;
class SkeletonSprite;

class Brith_care : public engine::Layer {
public:
    // What the finger holds.
    enum Tool : int32_t {
        kNoTool = 0,
        kDuster = 1,
        kStethoscope = 2,
        kSyringePanel = 3,
        kSampleSyringe = 4,
        kInjectionSyringe = 5,
        kBabyToScale = 6,
        kTowel = 7,
        kBabyToBed = 8,
        kScissors = 20,
    };
    // Opacity markers.
    static constexpr uint8_t kAvailable = 255;
    static constexpr uint8_t kInHand = 254;
    static constexpr uint8_t kNotAvailable = 253;
    static constexpr int32_t kLastStep = 10;
    // Where the baby lies in its mother's arms.
    static constexpr engine::Vec2 kBabyHome{278, 200};

    static engine::Scene* createScene();
    static Brith_care* create();
    bool init() override;
    void onExitTransitionDidStart() override;

    // The mother and baby (built once by init).
    void set_charcter();
    // Empty-arms pose / holding pose.
    void hide_hand();
    void show_hand();

    void EnabledKeyBack();
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    // Input back on after a lock.
    void set_touch();

    // Plays the prompt numbered `vocal`, stopping the one played before.
    void vocal_main();
    // The mother's moods, on track 1 of her face.
    void normal_animation();
    void happy_animation();
    void sad_animaiton();
    void sleep_animation();
    // The baby cries in its towel / the cry sound starts again.
    void cry_ani();
    void baby_cry_cound();
    void reset_parti();
    // Ends the device sound of the current task.
    void SFX_main_sound();

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    // The scene's state and nodes. The nodes belong to the layer's tree; these only point at them.
    int32_t vocal = 0;
    uint32_t sfx_id = 0;
    uint32_t cry_id = 0;
    engine::Sprite* background = nullptr;
    engine::Sprite* table = nullptr;
    engine::Vec2 touch_pos;
    int32_t step = 0;
    int32_t scale_hint_shown = 0;
    engine::Sprite* scissors_panel = nullptr;
    engine::Sprite* red_line = nullptr;
    engine::Sprite* scissors_open = nullptr;
    engine::Sprite* towel = nullptr;
    engine::Sprite* scale_base = nullptr;
    engine::Sprite* scale_front = nullptr;
    engine::Sprite* weight_display = nullptr;
    engine::Sprite* duster_panel = nullptr;
    engine::Sprite* stethoscope_panel = nullptr;
    engine::Sprite* syringe_panel = nullptr;
    engine::Sprite* duster = nullptr;
    engine::Sprite* stethoscope = nullptr;
    engine::Sprite* sample_syringe = nullptr;
    engine::Sprite* baby_bed = nullptr;
    engine::Sprite* baby_bed_front = nullptr;
    engine::Sprite* body = nullptr;
    engine::Sprite* down_hand1 = nullptr;
    engine::Sprite* down_hand2 = nullptr;
    engine::Sprite* up_hand1 = nullptr;
    engine::Sprite* up_hand2 = nullptr;
    engine::Sprite* breast = nullptr;
    engine::Sprite* big_left_hand = nullptr;
    engine::Sprite* big_right_hand = nullptr;
    engine::Sprite* sweat_marker = nullptr;
    engine::Sprite* blood_screen = nullptr;
    engine::Sprite* blood_machine = nullptr;
    engine::Sprite* bottle1 = nullptr;
    engine::Sprite* bottle2 = nullptr;
    engine::Sprite* bottle3 = nullptr;
    engine::Sprite* bottle_syringe = nullptr;
    engine::Sprite* injection_syringe = nullptr;
    engine::Sprite* stage_inner = nullptr;
    engine::Sprite* stage_empty = nullptr;
    engine::ProgressBar* stage_progress = nullptr;
    engine::SkeletonNode* face_skel = nullptr;
    engine::SkeletonNode* baby_skel = nullptr;
    int32_t bed_pose_set = 0;
    int32_t tool = kNoTool;
    engine::ParticleSystem* heart_particles = nullptr;
    engine::ParticleSystem* sleep_particles = nullptr;
    engine::ParticleSystem* end_particles = nullptr;
    HintAnimation* hint_scissors = nullptr;
    HintAnimation* hint_cut = nullptr;
    HintAnimation* hint_duster = nullptr;
    HintAnimation* hint_wipe = nullptr;
    HintAnimation* hint_syringe = nullptr;
    HintAnimation* hint_sample = nullptr;
    HintAnimation* hint_to_machine = nullptr;
    HintAnimation* hint_stethoscope = nullptr;
    HintAnimation* hint_heart = nullptr;
    HintAnimation* hint_bottle = nullptr;
    HintAnimation* hint_inject = nullptr;
    HintAnimation* hint_baby = nullptr;
    HintAnimation* hint_cover = nullptr;
    HintAnimation* hint_bed = nullptr;
    HintAnimation* hint_towel = nullptr;
    HintAnimation* hint_to_baby = nullptr;
    HintAnimation* hint_machine = nullptr;
    HintAnimation* hint_scale = nullptr;
    SkeletonSprite* sweat_on_face = nullptr;

    Brith_care() = default;

    // The twelve tasks, in the order they are done.
    enum class Task {
        Cut,
        Wipe,
        Sample,
        BloodGroup,
        Heartbeat,
        Bottle,
        Injection,
        Weighing,
        Cover,
        Feeding,
        Rocking,
        Bed
    };

protected:
    ~Brith_care() override;

private:
    // Layout (Brith_care.cpp).
    void buildProps();
    void buildParticles();
    void buildHints();
    void listenToTouches();
    void leaveToMainScreen();

    // The short forms every task uses (Brith_care_Sequence.cpp).
    void finishTask(Task task);
    void lockInput(float seconds);
    void panelAfter(float seconds);
    void happyAfter(float seconds);
    void sadAfter(float seconds);
    void promptAfter(int32_t prompt, float seconds);
    void burstAt(engine::Vec2 design, float seconds);
    void startDeviceSound(const char* file, float seconds);
    // A hint becomes visible (traced once per showing).
    void showHint(HintAnimation* hint);
    // The hint is shown after `seconds`; with stopFirst its pending reveal is dropped first.
    void revealHint(HintAnimation* hint, float seconds, bool stopFirst = false);
    // The four baby clips of the feeding, one after the other: their lengths and their sum.
    float feedingTime() const;

    // Taps and releases (Brith_care_Taps.cpp).
    void storeTouch(engine::Touch* touch);
    bool touches(engine::Node* node) const;
    void takeInjectionSyringe();
    void tapBaby();
    void prepareInjection();
    void feedBaby();
    void rockBaby();
    void returnTool(engine::Sprite* panel);
    void releaseTool();

    // Drags (Brith_care_Drags.cpp).
    // What else a move changes while the tool is held.
    void holdScissors();
    void holdDuster();
    void holdSyringePanel();
    void holdStethoscope();
    void carryBabyToScale();
    void carryBabyToBed();
    void cutCord();
    void rubSweat();
    void takeBloodSample();
    void findBloodGroup();
    void checkHeartbeat();
    void giveInjection();
    void weighBaby();
    void coverBaby();
    void putBabyToBed();

    unsigned lastPromptId_ = 0;
};
