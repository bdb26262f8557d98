// Touch moved: the held tool hangs above the finger, the hints swap from the tool to its target, and
// when the tool meets its target the task is done (cut the cord, wipe the sweat, take the blood
// sample, find the blood group, listen to the heart, give the injection, weigh the baby, cover it and
// put it to bed).
// Depends on: engine sprites, skeletons, progress bars, particles, actions; the hint overlay, the
// bone-following sprite, the settings panel, the timeline actions and the skeleton helpers.
#include <algorithm>

#include "Brith_care.h"
#include "Brith_care_Shared.h"
#include "HintAnimation.h"
#include "ImageChange.h"
#include "SetAnimation.h"
#include "SettingPanel.h"
#include "SkeletonSprite.h"
#include "SoundAction.h"
#include "SpineHelpers.h"
#include "ZorderLocal.h"
#include "engine/actions/Actions.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressBar.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

using brith_care::area;
using brith_care::at;
using brith_care::kOffScreen;

namespace {

// Where the held sprite is put before it hangs at its offset above the finger.
enum class FirstPlace { None, OffScreen, Finger };
// How a tool meets its target.
enum class Hit { Box, SweatMarker, Probe };

// One row says how a single tool is dragged, so a new tool needs a new row here rather than new
// branches in onTouchesMoved(). The held node is fetched through a function and the rest through
// member pointers, so a row stores no scene object and works for whichever scene handles the
// touch.
struct Drag {
    int32_t tool;
    engine::Node* (*held)(const Brith_care&);
    FirstPlace first;
    engine::Vec2 offset;  // design units above (and beside) the finger
    // Hidden on each move of the tool. Both hint members may be null, which skips that step.
    HintAnimation* Brith_care::*hideHint;
    // Shown on each move. It is null for the trip to the scale, because carryBabyToScale() shows
    // that hint itself, once.
    HintAnimation* Brith_care::*showHint;
    Hit hit;
    // Left empty for the duster, whose hit test uses the position of sweat_marker instead.
    engine::Rect target;           // design units, lower-left corner first
    // Must stand being repeated, since it runs for every move event of the drag and not just the
    // first.
    void (Brith_care::*onMove)();  // what else every move changes, or null
    // Runs on each move that meets the target. rubSweat() counts on these repeats, while cutCord()
    // checks for itself whether the cord is already gone.
    void (Brith_care::*complete)();
};

// The stethoscope listens with a small probe this far above the finger, not with its own box.
constexpr float kProbeAbove = 100;
// Side of the probe in design units. The finger's x is its left edge, not its centre. With both
// layout factors at 1, the heart target {295, 333, 25, 25} is met while the finger is at x 285 to
// 320 and y 223 to 258.
constexpr float kProbeSize = 10;
// Opacity taken off the sweat per wiping move. From 255 it takes 51 moves to reach 0, and the 52nd
// runs the finishing branch of rubSweat(). The step has to divide the starting opacity, because
// the subtraction goes back into a uint8_t and would wrap past 0: 3 - 5 gives 254.
constexpr uint8_t kWipeStep = 5;
constexpr float kRubSoundGap = 1.0f;
// Above the z of 5 at which the rig adds the baby and the face, so a carried baby is drawn over
// them. Whatever ends the carrying has to set the z back.
constexpr int kCarriedZ = 10;

}  // namespace

// Handles one move event in a fixed order: find the row for the current tool, hang the tool above
// the finger, run the row's own changes, swap the hints, then test for a hit. Completion comes
// last, so that what it sets on the sprites and hints stands.
void Brith_care::onTouchesMoved(engine::Touch* touch, engine::Event* /*event*/) {
    // Built once, on the first move, and shared by all later calls. It can be shared because the
    // rows hold member pointers and functions without captures, never a pointer to this scene.
    static const Drag kDrags[] = {
        {Brith_care::kScissors,
         [](const Brith_care& s) -> engine::Node* { return s.scissors_panel; },
         FirstPlace::OffScreen,
         {0, 160},
         &Brith_care::hint_scissors,
         &Brith_care::hint_cut,
         Hit::Box,
         {366, 254, 50, 50},
         &Brith_care::holdScissors,
         &Brith_care::cutCord},
        {Brith_care::kDuster,
         [](const Brith_care& s) -> engine::Node* { return s.duster; },
         FirstPlace::None,
         {0, 160},
         &Brith_care::hint_duster,
         &Brith_care::hint_wipe,
         Hit::SweatMarker,
         {},
         &Brith_care::holdDuster,
         &Brith_care::rubSweat},
        {Brith_care::kSyringePanel,
         [](const Brith_care& s) -> engine::Node* { return s.syringe_panel; },
         FirstPlace::Finger,
         {0, 150},
         &Brith_care::hint_syringe,
         &Brith_care::hint_sample,
         Hit::Box,
         {250, 285, 50, 50},
         &Brith_care::holdSyringePanel,
         &Brith_care::takeBloodSample},
        {Brith_care::kSampleSyringe,
         [](const Brith_care& s) -> engine::Node* { return s.sample_syringe; },
         FirstPlace::Finger,
         {30, 150},
         &Brith_care::hint_to_machine,
         &Brith_care::hint_machine,
         Hit::Box,
         {790, 442, 100, 50},
         nullptr,
         &Brith_care::findBloodGroup},
        {Brith_care::kStethoscope,
         [](const Brith_care& s) -> engine::Node* { return s.stethoscope; },
         FirstPlace::Finger,
         {0, 150},
         &Brith_care::hint_stethoscope,
         &Brith_care::hint_heart,
         Hit::Probe,
         {295, 333, 25, 25},
         &Brith_care::holdStethoscope,
         &Brith_care::checkHeartbeat},
        {Brith_care::kInjectionSyringe,
         [](const Brith_care& s) -> engine::Node* { return s.injection_syringe; },
         FirstPlace::Finger,
         {0, 150},
         &Brith_care::hint_to_baby,
         &Brith_care::hint_inject,
         Hit::Box,
         {250, 285, 50, 50},
         nullptr,
         &Brith_care::giveInjection},
        {Brith_care::kBabyToScale,
         [](const Brith_care& s) -> engine::Node* { return s.baby_skel; },
         FirstPlace::None,
         {0, 0},
         &Brith_care::hint_baby,
         nullptr,
         Hit::Box,
         {612, 473, 20, 20},
         &Brith_care::carryBabyToScale,
         &Brith_care::weighBaby},
        {Brith_care::kTowel,
         [](const Brith_care& s) -> engine::Node* { return s.towel; },
         FirstPlace::None,
         {0, 130},
         &Brith_care::hint_towel,
         &Brith_care::hint_cover,
         Hit::Box,
         {250, 285, 50, 50},
         nullptr,
         &Brith_care::coverBaby},
        {Brith_care::kBabyToBed,
         [](const Brith_care& s) -> engine::Node* { return s.baby_skel; },
         FirstPlace::None,
         {0, 0},
         &Brith_care::hint_baby,
         &Brith_care::hint_bed,
         Hit::Box,
         {489, 79, 250, 150},
         &Brith_care::carryBabyToBed,
         &Brith_care::putBabyToBed},
    };
    // Comes before the lookup, so the touch is stored even when no tool is held.
    storeTouch(touch);
    // Compares the member tool with the tool field of each row. A value without a row, such as
    // kNoTool, yields the end of the table and the move is ignored.
    const Drag* drag = std::ranges::find(kDrags, tool, &Drag::tool);
    if (drag == std::end(kDrags)) return;
    setting_brith_care->HideSettingPanel();
    engine::Node* held = drag->held(*this);
    if (drag->first == FirstPlace::OffScreen) held->setPosition(kOffScreen);
    if (drag->first == FirstPlace::Finger) held->setPosition(touch_pos);
    // This is the position that counts for the frame and for the box test below. With layout
    // factors of 1, a finger at (760, 292) puts the sample syringe, offset {30, 150}, at (790,
    // 442), the corner of its target.
    held->setPosition(touch_pos + at(drag->offset));
    // Has to run before the completion. holdScissors() sets the panel to kInHand and cutCord()
    // then sets it to kNotAvailable; the other way round, the used scissors would still count as
    // held.
    if (drag->onMove) (this->*drag->onMove)();
    if (drag->hideHint) (this->*drag->hideHint)->setVisible(false);
    // Also before the completion, which hides this same hint; shown afterwards, it would stay up
    // over a finished task.
    if (drag->showHint) showHint(this->*drag->showHint);

    // Turns the row's design units into screen units, the units of the bounding boxes and of
    // touch_pos.
    const engine::Rect target =
        area(drag->target.origin.x, drag->target.origin.y, drag->target.size.width, drag->target.size.height);
    bool hit = false;
    switch (drag->hit) {
        case Hit::Box:
            // Any overlap is enough, so the edge of the tool's picture can complete the task
            // before its tip gets there.
            hit = held->getBoundingBox().intersectsRect(target);
            break;
        case Hit::SweatMarker:
            // The marker's position must lie inside the duster's box; an overlap of the two
            // pictures is not enough. The opacity test ends the wiping: rubSweat() sets the duster
            // itself to kInHand when done, whereas holdDuster() only marks the panel, so the
            // duster can go on hitting until then.
            hit = held->getBoundingBox().containsPoint(sweat_marker->getPosition()) &&
                  held->getOpacity() != kInHand;
            break;
        case Hit::Probe: {
            // The offset and the size are scaled by the layout factors here because touch_pos is
            // already in screen units.
            const engine::Rect probe(touch_pos.x, touch_pos.y + kProbeAbove * LayoutFactorY(),
                                     kProbeSize * LayoutFactorX(), kProbeSize * LayoutFactorY());
            hit = probe.intersectsRect(target);
            break;
        }
    }
    if (hit) (this->*drag->complete)();
}

// The opacity doubles as the tool's state: putScissorsBack() acts only while it reads kInHand.
void Brith_care::holdScissors() {
    scissors_panel->setOpacity(kInHand);
    scissors_panel->setTexture("P4_WithoutS_scissors_Panel_.png");
}

// The duster is two sprites. The one on the panel is parked off screen while the other follows the
// finger, and its kInHand opacity tells glideBack() that there is something to return.
void Brith_care::holdDuster() {
    duster_panel->setOpacity(kInHand);
    duster_panel->setPosition(kOffScreen);
}

// Here the panel sprite itself is dragged, so it changes its picture instead of leaving the
// screen. Both takeBloodSample() and putSyringePanelBack() restore the picture.
void Brith_care::holdSyringePanel() {
    syringe_panel->setOpacity(kInHand);
    syringe_panel->setTexture("P4_WithoutS_syringe_Panel_.png");
}

// Same pairing as the duster: the panel sprite steps aside and carries the state, and stethoscope
// follows the finger.
void Brith_care::holdStethoscope() {
    stethoscope_panel->setOpacity(kInHand);
    stethoscope_panel->setPosition(kOffScreen);
}

// Swaps the jointed arms for the resting hands as the baby leaves them. weighBaby() schedules
// show_hand() to bring the arms back.
void Brith_care::carryBabyToScale() {
    hide_hand();
    // The flag limits the hint to the first move ever made with the baby; a second try after a
    // release does not show it again.
    if (scale_hint_shown == 0) {
        showHint(hint_scale);
        scale_hint_shown = 1;
    }
    baby_skel->setLocalZOrder(kCarriedZ);
}

void Brith_care::carryBabyToBed() {
    baby_skel->setLocalZOrder(kCarriedZ);
    // Done on the first move only. Setting the animation on every move would restart the loop from
    // its first frame and the baby would look frozen during the drag.
    if (bed_pose_set == 0) {
        baby_skel->clearTracks();
        baby_skel->setAnimation(1, "Idle_Normal_Cloth", true);
        brith_care::audio().stopEffect(cry_id);
        bed_pose_set = 1;
        hide_hand();
    }
}

// Runs several timelines side by side from the moment of the cut: the sound starts after 0.5 s,
// the red mark goes at 0.7 s and the scissors reappear in the panel at 0.8 s. Changing one delay
// usually means adjusting the others.
void Brith_care::cutCord() {
    // The cord is cut once: the mark goes 0.7 s after the cut.
    if (!red_line->isVisible()) return;
    scissors_panel->setTexture("Birth_care_scissors_Panel.png");
    scissors_panel->setLocalZOrder(4);
    hint_cut->setVisible(false);
    burstAt({366, 252}, 0.5f);
    red_line->runAction(engine::Sequence::create({engine::Delay::create(0.7f), engine::Hide::create()}));
    scissors_open->setVisible(true);
    scissors_panel->setVisible(false);
    // The move home happens at once, while the sprite is hidden, so nobody sees it jump. (639,
    // 707) is also the place putScissorsBack() uses.
    scissors_panel->runAction(engine::Sequence::create(
        {engine::Place::create(at(639, 707)), engine::Delay::create(0.8f), engine::Show::create()}));
    // Passes the turn on: the scissors can no longer be used and the duster becomes the available
    // tool.
    scissors_panel->setOpacity(kNotAvailable);
    duster_panel->setOpacity(kAvailable);
    // The open scissors close, then vanish.
    scissors_open->runAction(
        engine::Sequence::create({ImageChange::create("Birth_care_scissorsClose.png", 0.5f),
                                  engine::Delay::create(0.7f), engine::Hide::create()}));
    // The background only carries the delay here. While this action runs, rubSweat() finds the
    // background busy and holds back its own sound.
    background->runAction(engine::Sequence::create(
        {engine::Delay::create(0.5f), SoundAction::create("Scissor Cut.mp3", 0.5f, 0)}));
    finishTask(Task::Cut);
}

// One call is one wiping step, not the whole task. The hidden marker's opacity is the counter:
// while it is above 0 the sweat fades a little, and the first call that finds it at 0 finishes the
// task.
void Brith_care::rubSweat() {
    hint_wipe->setVisible(false);
    if (sweat_marker->getOpacity() != 0) {
        const uint8_t left = sweat_marker->getOpacity() - kWipeStep;
        sweat_marker->setOpacity(left);
        // The visible sweat runs one step ahead of the counter: at left = 250 it gets 245, and at
        // left = 5 it is already 0. The subtraction is done in int, so at left = 0 the -5 is
        // caught by max() before the cast.
        if (sweat_on_face) sweat_on_face->setOpacity(static_cast<uint8_t>(std::max(left - kWipeStep, 0)));
    } else {
        if (sweat_on_face) {
            sweat_on_face->setVisible(false);
            // Following the bone is switched off before the sprite is moved away, so that the
            // skeleton does not pull it back to the face.
            sweat_on_face->CanUpdatePosition(false);
            sweat_on_face->CanUpdateRotation(false);
            sweat_on_face->CanUpdateScaling(false);
            sweat_on_face->setPosition(100000, 100000);
        }
        sweat_marker->setOpacity(0);
        sweat_marker->setVisible(false);
        burstAt({301, 328}, 0.1f);
        duster->stopAllActions();
        // The duster glides home in 0.5 s and then leaves the screen, just as the panel sprite,
        // delayed by the same 0.5 s, is placed on that spot. Unequal times would show a gap or two
        // dusters.
        duster->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.5f, at(367, 91)), engine::Place::create(kOffScreen)}));
        duster_panel->stopAllActions();
        duster_panel->runAction(
            engine::Sequence::create({engine::Delay::create(0.5f), engine::Place::create(at(367, 91))}));
        duster_panel->setOpacity(kAvailable);
        // Marks the wiping as over for the hit test in onTouchesMoved(), which ignores a duster
        // with this opacity.
        duster->setOpacity(kInHand);
        finishTask(Task::Wipe);
    }
    // At most once a second; the back key waits out that second too.
    if (background->getNumberOfRunningActions() == 0) {
        PlayEffect("towel RUB.mp3");
        background->stopAllActions();
        // An empty delay used as a timer: it does nothing but keep the count of running actions
        // above 0.
        background->runAction(engine::Sequence::create({engine::Delay::create(kRubSoundGap)}));
    }
}

// Swaps sprites at the arm: the panel syringe is hidden and sample_syringe takes over for the trip
// to the machine. The panel syringe stays hidden until findBloodGroup() shows it again.
void Brith_care::takeBloodSample() {
    syringe_panel->setTexture("Birth_Care_panel_syringe.png");
    syringe_panel->setLocalZOrder(5);
    syringe_panel->setVisible(false);
    sample_syringe->setVisible(true);
    hint_sample->setVisible(false);
    PlayEffect("injection suck.mp3");
    sample_syringe->runAction(brith_care::syringeFrames(false));
    // putSyringePanelBack() reads this as a sign that the sample is taken and then leaves the old
    // hint hidden.
    sample_syringe->setOpacity(kInHand);
    burstAt({250, 285}, 1.0f);
    finishTask(Task::Sample);
}

void Brith_care::findBloodGroup() {
    hint_to_machine->setVisible(false);
    hint_machine->setVisible(false);
    PlayEffect("injection suck.mp3");
    startDeviceSound("blood machine beep.mp3", 1.0f);
    sample_syringe->setPosition(at(900, 480));
    // Runs beside the next action on the same sprite, so the syringe empties at the machine and is
    // taken off screen at 0.8 s.
    sample_syringe->runAction(brith_care::syringeFrames(true));
    sample_syringe->runAction(
        engine::Sequence::create({engine::Delay::create(0.8f), engine::Place::create(kOffScreen)}));
    // The blood group flashes up on the machine.
    blood_screen->setVisible(true);
    // Timed to follow the syringe: it fades in from 0.8 s to 1.3 s, holds until 1.8 s and is gone
    // at 2.3 s.
    blood_screen->runAction(
        engine::Sequence::create({engine::Delay::create(0.8f), engine::FadeIn::create(0.5f),
                                  engine::Delay::create(0.5f), engine::FadeOut::create(0.5f)}));
    burstAt({900, 480}, 1.0f);
    syringe_panel->stopAllActions();
    syringe_panel->runAction(engine::Sequence::create(
        {engine::Delay::create(1.0f), engine::Show::create(), engine::Place::create(at(245, 69))}));
    finishTask(Task::BloodGroup);
}

// One constant times everything here: the sound, the meter, the burst and the moment the tools and
// the meter leave, so they all end together after 3 s.
void Brith_care::checkHeartbeat() {
    constexpr float kListening = 3.0f;
    startDeviceSound("heart beat.mp3", kListening);
    hint_heart->setVisible(false);
    stethoscope->setPosition(at(319, 335));
    for (engine::Node* meter :
         std::initializer_list<engine::Node*>{stage_inner, stage_progress, stage_empty}) {
        // Clears old actions before new ones are added below. Moved further down, it would cancel
        // the filling of the meter.
        meter->stopAllActions();
        meter->setVisible(true);
    }
    // The heartbeat meter fills from the bottom.
    stage_progress->runAction(engine::ProgressFromTo::create(kListening, 0, 100));
    burstAt({319, 335}, kListening);
    stethoscope_panel->stopAllActions();
    stethoscope_panel->runAction(
        engine::Sequence::create({engine::Delay::create(kListening), engine::Place::create(at(108, 73))}));
    stethoscope->stopAllActions();
    stethoscope->runAction(
        engine::Sequence::create({engine::Delay::create(kListening), engine::Place::create(kOffScreen)}));
    // Added beside the filling rather than after it: the meter reaches 100 at 3 s and is moved off
    // screen at that same time.
    for (engine::Node* meter :
         std::initializer_list<engine::Node*>{stage_progress, stage_inner, stage_empty}) {
        meter->runAction(
            engine::Sequence::create({engine::Delay::create(kListening), engine::Place::create(kOffScreen)}));
    }
    finishTask(Task::Heartbeat);
}

void Brith_care::giveInjection() {
    injection_syringe->setPosition(at(325, 240));
    hint_inject->setVisible(false);
    PlayEffect("injection suck.mp3");
    injection_syringe->runAction(brith_care::syringeFrames(true));
    burstAt({250, 285}, 1.0f);
    // The syringe stays in place for 1 s while its frames play, then leaves the screen.
    injection_syringe->runAction(
        engine::Sequence::create({engine::Delay::create(1.0f), engine::Place::create(kOffScreen)}));
    finishTask(Task::Injection);
    baby_cry_cound();
}

// Shows the baby on the scale for 2.5 s and then puts back what the carrying changed: arms, size,
// z and place.
void Brith_care::weighBaby() {
    constexpr float kOnTheScale = 2.5f;
    hint_scale->setVisible(false);
    baby_skel->setScale(LayoutFactorX() * 0.8f * scaleX, LayoutFactorY() * 0.8f);
    baby_skel->setPosition(at(622, 388));
    burstAt({629, 506}, kOnTheScale);
    baby_skel->setLocalZOrder(2);
    scheduleOnce(&Brith_care::show_hand, kOnTheScale);
    startDeviceSound("weight machine beep.mp3", kOnTheScale);
    weight_display->stopAllActions();
    weight_display->setVisible(true);
    weight_display->setTexture("Birth_Care_358.png");
    // These steps add up to kOnTheScale: 0.5 + 0.5 + 1.5 = 2.5 s. They are written out, so a new
    // value there has to be matched here.
    weight_display->runAction(
        engine::Sequence::create({engine::Delay::create(0.5f), engine::FadeIn::create(0.5f),
                                  engine::Delay::create(1.5f), engine::Hide::create()}));
    // Back in the mother's arms once weighed.
    baby_skel->stopAllActions();
    // After the wait, the remaining steps take no time, so size, z and place change together. The
    // z of 5 is the one the rig gave the baby.
    baby_skel->runAction(engine::Sequence::create({
        engine::Delay::create(kOnTheScale),
        engine::ScaleTo::create(0, LayoutFactorX() * scaleX, LayoutFactorY()),
        ZorderLocal::create(5),
        engine::Place::create(at(kBabyHome)),
    }));
    finishTask(Task::Weighing);
}

void Brith_care::coverBaby() {
    baby_skel->clearTracks();
    baby_skel->setAnimation(1, "Cry_Cloth", true);
    baby_cry_cound();
    burstAt({250, 285}, 0.1f);
    // Out of reach for good.
    towel->setPosition(1000000, 1000000);
    PlayEffect("cloth put.mp3");
    hint_cover->setVisible(false);
    finishTask(Task::Cover);
}

void Brith_care::putBabyToBed() {
    hint_bed->setVisible(false);
    end_particles->resetSystem();
    setting_brith_care->OpenSettingPanel();
    baby_skel->stopAllActions();
    baby_skel->setRotation(40);
    baby_skel->setLocalZOrder(5);
    baby_skel->setPosition(at(735, 50));
    baby_skel->clearTracks();
    // Each wait is read from the length of the clip just started, so the sleeping loop begins when
    // the falling-asleep clip ends, even if the clips are edited.
    baby_skel->runAction(engine::Sequence::create({
        SetAnimation::create(baby_skel, "Idle_To_Sleep_Cloth", false, 0),
        engine::Delay::create(GetAnimationDuration(baby_skel, "Idle_To_Sleep_Cloth")),
        SetAnimation::create(baby_skel, "Sleep_Cloth", true, 0),
        engine::Delay::create(GetAnimationDuration(baby_skel, "Sleep_Cloth")),
    }));
    happy_animation();
    // The delay follows the length of the face's own clip, so it does not depend on the baby's
    // sequence above.
    scheduleOnce(&Brith_care::sleep_animation, GetAnimationDuration(face_skel, "Idle_Happy"));
    // Not kept: it plays until the scene's sounds are stopped on the way out.
    PlayEffect("Baby_Sleep.mp3", true);
    finishTask(Task::Bed);
}
