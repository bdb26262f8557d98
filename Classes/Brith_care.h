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
// A task is one record in Brith_care_Tasks.cpp (what is taken up and where, how it is dragged and
// what it must meet, what the task does, the release short of the target, what follows); the touch
// handlers only look the record up (Brith_care_Touch.cpp). The rest: Brith_care.cpp (scene, layout,
// back key), Brith_care_Rig.cpp (mother and baby), Brith_care_Sequence.cpp (prompts, moods, sounds),
// Brith_care_Instruments.cpp and Brith_care_Baby.cpp (what each task does, in task order).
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

    // The scene's state and the nodes more than one task uses. The nodes belong to the layer's tree;
    // these only point at them.
    int32_t vocal = 0;
    uint32_t sfx_id = 0;
    uint32_t cry_id = 0;
    engine::Vec2 touch_pos;
    int32_t step = 0;
    int32_t tool = kNoTool;
    engine::Sprite* background = nullptr;
    // The mother and baby (Brith_care_Rig.cpp).
    engine::Sprite* body = nullptr;
    engine::Sprite* down_hand1 = nullptr;
    engine::Sprite* down_hand2 = nullptr;
    engine::Sprite* up_hand1 = nullptr;
    engine::Sprite* up_hand2 = nullptr;
    engine::Sprite* big_left_hand = nullptr;
    engine::Sprite* big_right_hand = nullptr;
    engine::SkeletonNode* face_skel = nullptr;
    engine::SkeletonNode* baby_skel = nullptr;
    // Tools and marks of two tasks in a row.
    engine::Sprite* duster_panel = nullptr;
    engine::Sprite* syringe_panel = nullptr;
    engine::Sprite* sample_syringe = nullptr;
    engine::Sprite* bottle1 = nullptr;
    engine::Sprite* bottle2 = nullptr;
    engine::Sprite* bottle3 = nullptr;
    engine::Sprite* injection_syringe = nullptr;
    engine::ParticleSystem* heart_particles = nullptr;
    HintAnimation* hint_baby = nullptr;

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

    // The twelve tasks, one record each (Brith_care_Tasks.h).
    struct CareTask;
    struct TaskTable;

protected:
    ~Brith_care() override;

private:
    // The props and hints (Brith_care.cpp).
    struct Layout;

    // The parts of the mother and baby (Brith_care_Rig.cpp).
    void buildMotherAndArms();
    void buildBabyOnTheCord();
    void buildUpperHandAndBreast();

    // Layout (Brith_care.cpp).
    void buildProps();
    void buildParticles();
    void buildHints();
    void listenToTouches();
    void leaveToMainScreen();

    // The touch handlers' look-ups and the record's parts they run (Brith_care_Touch.cpp).
    void storeTouch(engine::Touch* touch);
    bool touches(engine::Node* node) const;
    void take(const CareTask& task);
    void drag(const CareTask& task);
    bool dragHits(const CareTask& task, engine::Node* held) const;

    // What every finished task sets going (Brith_care_Touch.cpp), and its short forms
    // (Brith_care_Sequence.cpp).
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
    // The line that says the hint came into sight.
    void traceHintShown(HintAnimation* hint);
    // The hint is shown after `seconds`; with stopFirst its pending reveal is dropped first.
    void revealHint(HintAnimation* hint, float seconds, bool stopFirst = false);
    // The four baby clips of the feeding, one after the other: their lengths and their sum.
    float feedingTime() const;
    // A tool let go short of its target: input off for a moment, the panel available again.
    void returnTool(engine::Sprite* panel);
    // An instrument glides back to its place on the table while its panel waits there.
    void glideBack(engine::Sprite* panel, engine::Sprite* instrument, engine::Vec2 home,
                   HintAnimation* toolHint, HintAnimation* targetHint);

    // The tasks with the instruments, in their order (Brith_care_Instruments.cpp): what else a move
    // changes while the tool is held, the task itself, and the release short of the target.
    void holdScissors();
    void cutCord();
    void putScissorsBack();
    void holdDuster();
    void rubSweat();
    void putDusterBack();
    void holdSyringePanel();
    void takeBloodSample();
    void putSyringePanelBack();
    void findBloodGroup();
    void putSampleSyringeBack();
    void holdStethoscope();
    void checkHeartbeat();
    void putStethoscopeBack();
    void prepareInjection();
    void takeInjectionSyringe();
    void giveInjection();
    void putInjectionSyringeBack();

    // The tasks with the baby, in their order (Brith_care_Baby.cpp).
    void liftBabyForScale();
    void carryBabyToScale();
    void weighBaby();
    void putBabyBackFromScale();
    void coverBaby();
    void putTowelBack();
    void feedBaby();
    void rockBaby();
    void carryBabyToBed();
    void putBabyToBed();
    void putBabyBackFromBed();

    // The nodes and flags of one task each, and the props no task moves. Each node is named as its
    // member.
    engine::Sprite* table = nullptr;
    engine::Sprite* scissors_panel = nullptr;
    engine::Sprite* red_line = nullptr;
    engine::Sprite* scissors_open = nullptr;
    engine::Sprite* towel = nullptr;
    engine::Sprite* scale_base = nullptr;
    engine::Sprite* scale_front = nullptr;
    engine::Sprite* weight_display = nullptr;
    engine::Sprite* stethoscope_panel = nullptr;
    engine::Sprite* duster = nullptr;
    engine::Sprite* stethoscope = nullptr;
    engine::Sprite* baby_bed = nullptr;
    engine::Sprite* baby_bed_front = nullptr;
    engine::Sprite* breast = nullptr;
    engine::Sprite* sweat_marker = nullptr;
    engine::Sprite* blood_screen = nullptr;
    engine::Sprite* blood_machine = nullptr;
    engine::Sprite* bottle_syringe = nullptr;
    engine::Sprite* stage_inner = nullptr;
    engine::Sprite* stage_empty = nullptr;
    engine::ProgressBar* stage_progress = nullptr;
    engine::ParticleSystem* sleep_particles = nullptr;
    engine::ParticleSystem* end_particles = nullptr;
    SkeletonSprite* sweat_on_face = nullptr;
    int32_t scale_hint_shown = 0;
    int32_t bed_pose_set = 0;
    HintAnimation* hint_scissors = nullptr;
    HintAnimation* hint_cut = nullptr;
    HintAnimation* hint_duster = nullptr;
    HintAnimation* hint_wipe = nullptr;
    HintAnimation* hint_syringe = nullptr;
    HintAnimation* hint_sample = nullptr;
    HintAnimation* hint_to_machine = nullptr;
    HintAnimation* hint_machine = nullptr;
    HintAnimation* hint_stethoscope = nullptr;
    HintAnimation* hint_heart = nullptr;
    HintAnimation* hint_bottle = nullptr;
    HintAnimation* hint_inject = nullptr;
    HintAnimation* hint_to_baby = nullptr;
    HintAnimation* hint_cover = nullptr;
    HintAnimation* hint_bed = nullptr;
    HintAnimation* hint_towel = nullptr;
    HintAnimation* hint_scale = nullptr;

    unsigned lastPromptId_ = 0;
};
