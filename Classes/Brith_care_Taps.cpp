// Touch began and touch ended: picking a tool up, the three tasks done by a tap (the bottle kit, the
// feeding, the rocking) and putting back a tool whose drag did not reach its target.
// Depends on: engine sprites, skeletons, actions, particles, log; the hint overlay, the celebration
// layer, the settings panel, the timeline actions and the common helpers.
#include "Brith_care.h"
#include "Brith_care_Shared.h"
#include "HintAnimation.h"
#include "SetAnimation.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "SpineHelpers.h"
#include "engine/actions/Actions.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

using brith_care::at;

namespace {

constexpr int32_t kAnyStep = -1;
constexpr float kReturnLock = 0.5f;
// Equal to kReturnLock, so input stays off for as long as a tool is gliding. With a shorter lock,
// a touch could land on a tool still on its way home.
constexpr float kGlideSeconds = 0.5f;

// What a touch must find on an object for the object to decide the touch.
enum class Marker { None, Available, Filled, Visible };

// The objects a touch can begin on, tested in this order. The first one under the finger whose marker
// matches decides, whether or not its step has come; with the right step it is picked up (tool) or
// its tap task runs (action).
struct PickUp {
    // A plain function that takes the scene, so the static table holds no node pointers and reads
    // the current node at each touch.
    engine::Node* (*node)(const Brith_care&);
    Marker marker;
    // The step in which the object may be taken, or kAnyStep. In a different step the object still
    // uses up the touch, but nothing is taken.
    int32_t step;
    int32_t tool;
    // Runs before the tool is set. An entry may have both, as the injection syringe does.
    void (Brith_care::*action)();
};

// Opacity serves as state here: kAvailable marks a panel tool that may be taken, and kInHand marks
// the sample syringe as filled. Changing the opacity of these sprites for looks alone would change
// what can be picked up.
bool markerHolds(const engine::Node& node, Marker marker) {
    switch (marker) {
        case Marker::Available:
            return node.getOpacity() == Brith_care::kAvailable;
        case Marker::Filled:
            return node.getOpacity() == Brith_care::kInHand;
        case Marker::Visible:
            return node.isVisible();
        case Marker::None:
            return true;
    }
    return true;
}

// The instruments that glide back to their panel when let go short of their target.
struct GlideBack {
    int32_t tool;
    // Its opacity tells whether the instrument is out: releaseTool sends the instrument back only
    // while this is at kInHand.
    engine::Sprite* Brith_care::*panel;
    engine::Sprite* Brith_care::*instrument;
    // In design units; at() turns it into window coordinates when the glide starts.
    engine::Vec2 home;
    HintAnimation* Brith_care::*toolHint;
    HintAnimation* Brith_care::*targetHint;
};
const GlideBack kGlideBacks[] = {
    {Brith_care::kDuster,
     &Brith_care::duster_panel,
     &Brith_care::duster,
     {367, 91},
     &Brith_care::hint_duster,
     &Brith_care::hint_wipe},
    {Brith_care::kStethoscope,
     &Brith_care::stethoscope_panel,
     &Brith_care::stethoscope,
     {108, 73},
     &Brith_care::hint_stethoscope,
     &Brith_care::hint_heart},
};

}  // namespace

// Puts the finger into this scene's own space. It must run before touches(), which reads only the
// stored point.
void Brith_care::storeTouch(engine::Touch* touch) {
    touch_pos = convertToNodeSpace(touch->getLocation());
}

// Tests the box alone. Whether the node is visible or in the right state is left to markerHolds,
// so an entry with Marker::None can match a hidden node.
bool Brith_care::touches(engine::Node* node) const {
    return node->getBoundingBox().containsPoint(touch_pos);
}

// The order of the table settles overlaps: baby_skel stands before towel, so a touch inside both
// boxes goes to the baby, and the towel is not tested.
bool Brith_care::onTouchesBegan(engine::Touch* touch, engine::Event* /*event*/) {
    static const PickUp kPickUps[] = {
        {[](const Brith_care& s) -> engine::Node* { return s.scissors_panel; }, Marker::Available, 0,
         kScissors, nullptr},
        {[](const Brith_care& s) -> engine::Node* { return s.duster_panel; }, Marker::Available, 0, kDuster,
         nullptr},
        {[](const Brith_care& s) -> engine::Node* { return s.stethoscope_panel; }, Marker::None, 2,
         kStethoscope, nullptr},
        {[](const Brith_care& s) -> engine::Node* { return s.syringe_panel; }, Marker::Visible, 1,
         kSyringePanel, nullptr},
        {[](const Brith_care& s) -> engine::Node* { return s.sample_syringe; }, Marker::Filled, kAnyStep,
         kSampleSyringe, nullptr},
        {[](const Brith_care& s) -> engine::Node* { return s.bottle_syringe; }, Marker::None, 3, kNoTool,
         &Brith_care::prepareInjection},
        {[](const Brith_care& s) -> engine::Node* { return s.injection_syringe; }, Marker::None, 4,
         kInjectionSyringe, &Brith_care::takeInjectionSyringe},
        {[](const Brith_care& s) -> engine::Node* { return s.baby_skel; }, Marker::None, kAnyStep, kNoTool,
         &Brith_care::tapBaby},
        {[](const Brith_care& s) -> engine::Node* { return s.towel; }, Marker::None, 6, kTowel, nullptr},
    };
    storeTouch(touch);
    for (const PickUp& pickUp : kPickUps) {
        engine::Node* node = pickUp.node(*this);
        // A node under the finger whose marker fails does not block the touch; the search goes on
        // to the entries after it.
        if (!touches(node) || !markerHolds(*node, pickUp.marker)) continue;
        // Here the search ends without a pick-up. A touch on the stethoscope panel in step 0, for
        // example, stops here because its entry asks for step 2.
        if (pickUp.step != kAnyStep && pickUp.step != step) return true;
        if (pickUp.action) (this->*pickUp.action)();
        // The baby's entry has kNoTool because tapBaby sets the tool itself, according to the
        // step. The bottle's entry has it because finishTask has just cleared the tool, and that
        // must stand.
        if (pickUp.tool != kNoTool) {
            TapSound();
            tool = pickUp.tool;
        }
        return true;
    }
    return true;
}

// Takes away the bottles that prepareInjection brought in. The tool is set afterwards by
// onTouchesBegan, from the same table entry.
void Brith_care::takeInjectionSyringe() {
    bottle1->setVisible(false);
    bottle2->setVisible(false);
    bottle3->setVisible(false);
}

// The step decides what a touch on the baby means: 5 and 9 begin a drag by setting the tool, while
// 7 and 8 do the whole task at once. In other steps the touch has no effect.
void Brith_care::tapBaby() {
    switch (step) {
        case 5:
            TapSound();
            tool = kBabyToScale;
            weight_display->stopAllActions();
            weight_display->setVisible(true);
            break;
        case 7:
            feedBaby();
            break;
        case 8:
            rockBaby();
            break;
        case 9:
            TapSound();
            tool = kBabyToBed;
            break;
        default:
            break;
    }
}

// Everything is started in this one call and spaced by delays. The bottles move from 0 to 0.5 s,
// the syringe fades in from 0.6 to 1.1 s, and its four pictures of 0.3 s run from 0.8 to 2.0 s.
// The sound action also starts at 0.8 s.
void Brith_care::prepareInjection() {
    TapSound();
    hint_bottle->setVisible(false);
    bottle1->setVisible(true);
    bottle2->setVisible(true);
    bottle3->setVisible(true);
    injection_syringe->setVisible(true);
    for (engine::Sprite* bottle : {bottle1, bottle2, bottle3}) {
        bottle->stopAllActions();
        bottle->runAction(
            engine::Spawn::create({engine::FadeIn::create(0.5f), engine::MoveTo::create(0.5f, at(500, 537)),
                                   engine::RotateTo::create(0.5f, 140)}));
    }
    // Stop once, before both sequences are started. A stop between them would cancel the fade,
    // since both run side by side on this node.
    injection_syringe->stopAllActions();
    injection_syringe->runAction(
        engine::Sequence::create({engine::Delay::create(0.6f), engine::FadeIn::create(0.5f)}));
    // The syringe fills while it fades in.
    injection_syringe->runAction(
        engine::Sequence::create({engine::Delay::create(0.8f), brith_care::syringeFrames(false)}));
    // The background only carries the delay for the sound; the stop ends any other action running
    // on it.
    background->stopAllActions();
    background->runAction(engine::Sequence::create(
        {engine::Delay::create(0.8f), SoundAction::create("injection suck.mp3", 0.8f, 0)}));
    // The step moves on now, while the bottles and the syringe are still animating.
    finishTask(Task::Bottle);
}

// With clips of 1, 2, 1.5 and 0.5 s, they start at 0, 1, 3 and 4.5 s, and feeding is 5 s. At 5 s
// the baby's crying animation and sound return and the breast is hidden. The sum equals
// feedingTime(), which finishTask uses for delays given as kFeeding.
void Brith_care::feedBaby() {
    const float d1 = GetAnimationDuration(baby_skel, "Idle_Normal_to_Side_1");
    const float d2 = GetAnimationDuration(baby_skel, "Idle_Normal_to_Side_2_EB");
    const float d3 = GetAnimationDuration(baby_skel, "Idle_Normal_to_Side_2");
    const float d4 = GetAnimationDuration(baby_skel, "Idle_Normal_to_Side_4");
    const float feeding = d1 + d2 + d3 + d4;

    TapSound();
    breast->setVisible(true);
    scheduleOnce(&Brith_care::reset_parti, feeding);
    face_skel->setAnimation(1, "Idle_Down", false);
    scheduleOnce(&Brith_care::normal_animation, GetAnimationDuration(face_skel, "Idle_Down"));
    // Silences the cry for the length of the feeding; the timer on the next line brings it back.
    brith_care::audio().stopEffect(cry_id);
    scheduleOnce(&Brith_care::baby_cry_cound, feeding);

    baby_skel->clearTracks();
    // Each clip is followed by a delay of its own length, so the next one does not cut it off. The
    // last clip loops and needs no delay.
    baby_skel->runAction(engine::Sequence::create({
        SetAnimation::create(baby_skel, "Idle_Normal_to_Side_1", false, 0),
        engine::Delay::create(d1),
        SetAnimation::create(baby_skel, "Idle_Normal_to_Side_2_EB", false, 0),
        engine::Delay::create(d2),
        SetAnimation::create(baby_skel, "Idle_Normal_to_Side_2", false, 0),
        engine::Delay::create(d3),
        SetAnimation::create(baby_skel, "Idle_Normal_to_Side_4", false, 0),
        engine::Delay::create(d4),
        SetAnimation::create(baby_skel, "Cry_Cloth", true, 0),
    }));
    breast->runAction(engine::Sequence::create({engine::Delay::create(d1), engine::Delay::create(d2),
                                                engine::Delay::create(d3), engine::Delay::create(d4),
                                                engine::Hide::create()}));
    burstAt({292, 349}, feeding);
    hint_baby->setVisible(false);
    finishTask(Task::Feeding);
}

// The rocking lasts kRocks times two half-second moves, 3 * (0.5 + 0.5) = 3 s, which is kRocking.
// The burst and the return of the cry use kRocking, so the count, the move times and this constant
// must change together.
void Brith_care::rockBaby() {
    constexpr float kRocking = 3.0f;
    constexpr int kRocks = 3;
    TapSound();
    normal_animation();
    baby_skel->clearTracks();
    baby_skel->setAnimation(1, "Idle_Normal_Cloth", true);
    heart_particles->resetSystem();
    // The hearts last as long as the four feeding clips together, not as long as the rocking.
    scheduleOnce(&Brith_care::reset_parti, feedingTime());
    for (engine::Sprite* arm : {down_hand1, up_hand1}) {
        arm->stopAllActions();
        // Both angles are absolute, so the arms end at 0 whatever angle they start from.
        arm->runAction(engine::Repeat::create(
            engine::Sequence::create({engine::RotateTo::create(0.5f, -5), engine::RotateTo::create(0.5f, 0)}),
            kRocks));
    }
    // Also ends a feeding sequence that is still running, whose later steps would put feeding
    // clips over the rocking pose.
    baby_skel->stopAllActions();
    baby_skel->runAction(
        engine::Repeat::create(engine::Sequence::create({engine::MoveBy::create(0.5f, at(5, 7)),
                                                         engine::MoveBy::create(0.5f, at(-5, -7))}),
                               kRocks));
    burstAt({299, 333}, kRocking);
    scheduleOnce(&Brith_care::cry_ani, kRocking);
    brith_care::audio().stopEffect(cry_id);
    scheduleOnce(&Brith_care::baby_cry_cound, kRocking);
    hint_baby->setVisible(false);
    // Must come before finishTask: that call may lock input and schedule set_touch anew, and
    // unscheduling afterwards would remove the new timer as well.
    unschedule(&Brith_care::set_touch);
    finishTask(Task::Rocking);
}

void Brith_care::onTouchesEnded(engine::Touch* touch, engine::Event* /*event*/) {
    storeTouch(touch);
    engine::log("Vec2(POSX*%2.0f,POSY*%2.0f)", touch_pos.x, touch_pos.y);
    // Each release before the last step starts the 5 s over, so the sad face waits for a pause in
    // play. In the last step, no new countdown begins here.
    if (step != kLastStep) sadAfter(5.0f);
    releaseTool();
}

// The common ending for the duster, the stethoscope and the scissors.
void Brith_care::returnTool(engine::Sprite* panel) {
    lockInput(kReturnLock);
    // Without this opacity markerHolds would refuse the duster and the scissors at the next touch.
    panel->setOpacity(kAvailable);
    setting_brith_care->ShowSettingPanel();
    tool = kNoTool;
}

// The duster and the stethoscope are handled by the table, the other tools by the switch. After a
// finished task the tool is kNoTool, so lifting the finger reaches the default and moves nothing.
void Brith_care::releaseTool() {
    for (const GlideBack& glide : kGlideBacks) {
        engine::Sprite* panel = this->*glide.panel;
        // A duster or stethoscope whose panel is not at kInHand is skipped here and has no case
        // below, so it is left as it is.
        if (glide.tool != tool || panel->getOpacity() != kInHand) continue;
        revealHint((this->*glide.toolHint), 0.5f);
        (this->*glide.targetHint)->setVisible(false);
        engine::Sprite* instrument = this->*glide.instrument;
        instrument->stopAllActions();
        // The instrument glides home and is then parked out of sight. The panel picture waits the
        // same kGlideSeconds and is placed at the same point, so one takes over from the other
        // without a gap.
        instrument->runAction(engine::Sequence::create({engine::MoveTo::create(kGlideSeconds, at(glide.home)),
                                                        engine::Place::create(brith_care::kOffScreen)}));
        panel->stopAllActions();
        panel->runAction(engine::Sequence::create(
            {engine::Delay::create(kGlideSeconds), engine::Place::create(at(glide.home))}));
        returnTool(panel);
        return;
    }
    switch (tool) {
        case kScissors:
            if (scissors_panel->getOpacity() != kInHand) return;
            scissors_panel->setTexture("Birth_care_scissors_Panel.png");
            // The panel sprite itself is carried, so it gets its panel picture back and jumps home
            // without a glide.
            scissors_panel->setPosition(at(639, 707));
            revealHint(hint_scissors, 0.5f);
            hint_cut->setVisible(false);
            returnTool(scissors_panel);
            return;
        case kSyringePanel:
            // At kInHand the sample syringe is already filled, so the hints for taking a sample
            // are left alone. The panel syringe goes home in both cases.
            if (sample_syringe->getOpacity() != kInHand) {
                revealHint(hint_syringe, 0.5f);
                hint_sample->setVisible(false);
            }
            syringe_panel->setTexture("Birth_Care_panel_syringe.png");
            syringe_panel->stopAllActions();
            syringe_panel->runAction(engine::MoveTo::create(kGlideSeconds, at(245, 69)));
            lockInput(kReturnLock);
            setting_brith_care->ShowSettingPanel();
            tool = kNoTool;
            return;
        case kSampleSyringe:
            setting_brith_care->ShowSettingPanel();
            showHint(hint_to_machine);
            // Set down at once, with no glide and so no input lock. Its opacity is not touched, so
            // it still counts as filled and can be picked up again.
            sample_syringe->setPosition(at(339, 316));
            hint_machine->setVisible(false);
            tool = kNoTool;
            return;
        case kInjectionSyringe:
            setting_brith_care->ShowSettingPanel();
            hint_inject->setVisible(false);
            injection_syringe->setPosition(at(575, 472));
            showHint(hint_to_baby);
            tool = kNoTool;
            return;
        case kBabyToScale:
            show_hand();
            setting_brith_care->ShowSettingPanel();
            baby_skel->setLocalZOrder(2);
            // The baby jumps back to its resting place, so input is not locked here, unlike for
            // the towel, which glides.
            baby_skel->setPosition(at(kBabyHome));
            showHint(hint_baby);
            hint_scale->setVisible(false);
            scale_hint_shown = 0;
            tool = kNoTool;
            return;
        case kTowel:
            setting_brith_care->ShowSettingPanel();
            showHint(hint_towel);
            hint_cover->setVisible(false);
            towel->stopAllActions();
            towel->runAction(engine::MoveTo::create(kGlideSeconds, at(584, 104)));
            lockInput(kReturnLock);
            tool = kNoTool;
            return;
        case kBabyToBed:
            setting_brith_care->ShowSettingPanel();
            baby_skel->setPosition(at(kBabyHome));
            baby_skel->setLocalZOrder(2);
            showHint(hint_baby);
            hint_bed->setVisible(false);
            show_hand();
            // Replaces whatever pose the drag left with the crying loop, and the sound is
            // restarted to go with it. Clearing bed_pose_set belongs to the same return to the
            // starting state.
            baby_skel->clearTracks();
            baby_skel->setAnimation(1, "Cry_Cloth", true);
            brith_care::audio().stopEffect(cry_id);
            baby_cry_cound();
            bed_pose_set = 0;
            tool = kNoTool;
            return;
        default:
            return;
    }
}
