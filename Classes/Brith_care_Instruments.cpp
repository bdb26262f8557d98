// What each task with an instrument does, in task order: cut the cord, wipe the sweat, take the blood
// sample, find the blood group, listen to the heart, prepare and give the injection. For each, what
// else a move changes while the tool is held, the task itself, and the release short of the target
// (the records that call them are in Brith_care_Tasks.cpp).
// Depends on: engine sprites, progress bars, actions; the hint overlay, the bone-following sprite, the
// settings panel, the timeline actions.
#include <algorithm>
#include <initializer_list>

#include "Brith_care.h"
#include "Brith_care_Shared.h"
#include "HintAnimation.h"
#include "ImageChange.h"
#include "SettingPanel.h"
#include "SkeletonSprite.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/render/ProgressBar.h"
#include "engine/render/Sprite.h"

using brith_care::at;
using brith_care::kGlideSeconds;
using brith_care::kOffScreen;
using brith_care::kReturnLock;

namespace {

// Taken off the sweat marker's opacity on each wiping move. It must divide the starting value
// evenly: 255 / 5 = 51 steps end exactly at 0, while an uneven step would wrap the uint8_t round
// to a high opacity.
constexpr uint8_t kWipeStep = 5;
constexpr float kRubSoundGap = 1.0f;
// Wait before a tool's hint returns after a release short of the target.
constexpr float kHintBackDelay = 0.5f;

}  // namespace

// Called on every move while the scissors are held, so it only sets values that can be set again
// without harm.
void Brith_care::holdScissors() {
    scissors_panel->setOpacity(kInHand);
    scissors_panel->setTexture("P4_WithoutS_scissors_Panel_.png");
}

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
    // Place takes effect at once and Show after 0.8 s, so the scissors travel home unseen while
    // scissors_open plays the cut.
    scissors_panel->runAction(engine::Sequence::create(
        {engine::Place::create(at(639, 707)), engine::Delay::create(0.8f), engine::Show::create()}));
    // Besides retiring the scissors, this makes putScissorsBack() return early, as it acts only on
    // kInHand.
    scissors_panel->setOpacity(kNotAvailable);
    duster_panel->setOpacity(kAvailable);
    // The open scissors close, then vanish.
    scissors_open->runAction(
        engine::Sequence::create({ImageChange::create("Birth_care_scissorsClose.png", 0.5f),
                                  engine::Delay::create(0.7f), engine::Hide::create()}));
    background->runAction(engine::Sequence::create(
        {engine::Delay::create(0.5f), SoundAction::create("Scissor Cut.mp3", 0.5f, 0)}));
    finishTask(Task::Cut);
}

// Release short of the cord: the scissors jump straight home without a glide, their first picture
// and hint come back, and returnTool() ends the drag.
void Brith_care::putScissorsBack() {
    if (scissors_panel->getOpacity() != kInHand) return;
    scissors_panel->setTexture("Birth_care_scissors_Panel.png");
    scissors_panel->setPosition(at(639, 707));
    revealHint(hint_scissors, kHintBackDelay);
    hint_cut->setVisible(false);
    returnTool(scissors_panel);
}

void Brith_care::holdDuster() {
    duster_panel->setOpacity(kInHand);
    duster_panel->setPosition(kOffScreen);
}

// Called once per move over the sweat. The marker's opacity is lowered until it is 0, and the next
// call clears the sweat away and finishes the task.
void Brith_care::rubSweat() {
    hint_wipe->setVisible(false);
    if (sweat_marker->getOpacity() != 0) {
        // Computed in int and stored back in a uint8_t, which holds as long as the opacity is a
        // multiple of the step: 255, 250 and so on down to 5, then 0.
        const uint8_t left = sweat_marker->getOpacity() - kWipeStep;
        sweat_marker->setOpacity(left);
        if (sweat_on_face) sweat_on_face->setOpacity(static_cast<uint8_t>(std::max(left - kWipeStep, 0)));
    } else {
        // The sprite may be null, because the rig keeps whatever its create call returned; each
        // use is guarded for that reason.
        if (sweat_on_face) {
            sweat_on_face->setVisible(false);
            sweat_on_face->CanUpdatePosition(false);
            sweat_on_face->CanUpdateRotation(false);
            sweat_on_face->CanUpdateScaling(false);
            sweat_on_face->setPosition(100000, 100000);
        }
        sweat_marker->setOpacity(0);
        sweat_marker->setVisible(false);
        burstAt({301, 328}, 0.1f);
        duster->stopAllActions();
        duster->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.5f, at(367, 91)), engine::Place::create(kOffScreen)}));
        duster_panel->stopAllActions();
        duster_panel->runAction(
            engine::Sequence::create({engine::Delay::create(0.5f), engine::Place::create(at(367, 91))}));
        // Once the panel is no longer kInHand, glideBack() returns early, so lifting the finger
        // after the last wipe does not bring the hints back.
        duster_panel->setOpacity(kAvailable);
        duster->setOpacity(kInHand);
        finishTask(Task::Wipe);
    }
    // At most once a second; the back key waits out that second too.
    if (background->getNumberOfRunningActions() == 0) {
        PlayEffect("towel RUB.mp3");
        background->stopAllActions();
        background->runAction(engine::Sequence::create({engine::Delay::create(kRubSoundGap)}));
    }
}

void Brith_care::putDusterBack() {
    // The home place must match the one in rubSweat(), which returns the duster itself when the
    // task is done.
    glideBack(duster_panel, duster, {367, 91}, hint_duster, hint_wipe);
}

void Brith_care::holdSyringePanel() {
    syringe_panel->setOpacity(kInHand);
    syringe_panel->setTexture("P4_WithoutS_syringe_Panel_.png");
}

// From here on the drag concerns another sprite: the panel syringe is hidden and sample_syringe
// carries the blood.
void Brith_care::takeBloodSample() {
    syringe_panel->setTexture("Birth_Care_panel_syringe.png");
    syringe_panel->setLocalZOrder(5);
    syringe_panel->setVisible(false);
    sample_syringe->setVisible(true);
    hint_sample->setVisible(false);
    PlayEffect("injection suck.mp3");
    sample_syringe->runAction(brith_care::syringeFrames(false));
    sample_syringe->setOpacity(kInHand);
    burstAt({250, 285}, 1.0f);
    finishTask(Task::Sample);
}

void Brith_care::putSyringePanelBack() {
    // Before the sample is taken the hints go back to the start. Once sample_syringe is kInHand
    // they stay as they are, though the steps below still run and bring the panel syringe home.
    if (sample_syringe->getOpacity() != kInHand) {
        revealHint(hint_syringe, kHintBackDelay);
        hint_sample->setVisible(false);
    }
    syringe_panel->setTexture("Birth_Care_panel_syringe.png");
    syringe_panel->stopAllActions();
    syringe_panel->runAction(engine::MoveTo::create(kGlideSeconds, at(245, 69)));
    lockInput(kReturnLock);
    setting_brith_care->ShowSettingPanel();
    tool = kNoTool;
}

// The syringe leaves at 0.8 s, just as the screen starts to fade in, and the panel syringe is
// shown again at 1.0 s.
void Brith_care::findBloodGroup() {
    hint_to_machine->setVisible(false);
    hint_machine->setVisible(false);
    PlayEffect("injection suck.mp3");
    startDeviceSound("blood machine beep.mp3", 1.0f);
    sample_syringe->setPosition(at(900, 480));
    sample_syringe->runAction(brith_care::syringeFrames(true));
    sample_syringe->runAction(
        engine::Sequence::create({engine::Delay::create(0.8f), engine::Place::create(kOffScreen)}));
    // The blood group flashes up on the machine.
    blood_screen->setVisible(true);
    blood_screen->runAction(
        engine::Sequence::create({engine::Delay::create(0.8f), engine::FadeIn::create(0.5f),
                                  engine::Delay::create(0.5f), engine::FadeOut::create(0.5f)}));
    burstAt({900, 480}, 1.0f);
    // Ends a glide that putSyringePanelBack() may have left running, so that only the sequence
    // below decides the place.
    syringe_panel->stopAllActions();
    syringe_panel->runAction(engine::Sequence::create(
        {engine::Delay::create(1.0f), engine::Show::create(), engine::Place::create(at(245, 69))}));
    finishTask(Task::BloodGroup);
}

// The sample goes back beside the baby, not to the panel, because the blood is already drawn. It
// jumps there without a glide, and the hint to the machine returns.
void Brith_care::putSampleSyringeBack() {
    setting_brith_care->ShowSettingPanel();
    showHint(hint_to_machine);
    sample_syringe->setPosition(at(339, 316));
    hint_machine->setVisible(false);
    tool = kNoTool;
}

void Brith_care::holdStethoscope() {
    stethoscope_panel->setOpacity(kInHand);
    stethoscope_panel->setPosition(kOffScreen);
}

void Brith_care::checkHeartbeat() {
    constexpr float kListening = 3.0f;
    startDeviceSound("heart beat.mp3", kListening);
    hint_heart->setVisible(false);
    stethoscope->setPosition(at(319, 335));
    for (engine::Node* meter :
         std::initializer_list<engine::Node*>{stage_inner, stage_progress, stage_empty}) {
        // Both this loop and the one further down touch the same three nodes; the clearing has to
        // stay in this first one, before the filling starts.
        meter->stopAllActions();
        meter->setVisible(true);
    }
    // The heartbeat meter fills from the bottom.
    stage_progress->runAction(engine::ProgressFromTo::create(kListening, 0, 100));
    burstAt({319, 335}, kListening);
    stethoscope_panel->stopAllActions();
    // Panel sprite and instrument swap after the same 3 s: one appears at its home as the other
    // leaves the baby.
    stethoscope_panel->runAction(
        engine::Sequence::create({engine::Delay::create(kListening), engine::Place::create(at(108, 73))}));
    stethoscope->stopAllActions();
    stethoscope->runAction(
        engine::Sequence::create({engine::Delay::create(kListening), engine::Place::create(kOffScreen)}));
    for (engine::Node* meter :
         std::initializer_list<engine::Node*>{stage_progress, stage_inner, stage_empty}) {
        meter->runAction(
            engine::Sequence::create({engine::Delay::create(kListening), engine::Place::create(kOffScreen)}));
    }
    finishTask(Task::Heartbeat);
}

void Brith_care::putStethoscopeBack() {
    glideBack(stethoscope_panel, stethoscope, {108, 73}, hint_stethoscope, hint_heart);
}

// A tap task with no drag. The bottles fade in, move and tilt together during the first 0.5 s, the
// syringe fades in from 0.6 s to 1.1 s, and its filling and the sound both start at 0.8 s.
void Brith_care::prepareInjection() {
    TapSound();
    hint_bottle->setVisible(false);
    bottle1->setVisible(true);
    bottle2->setVisible(true);
    bottle3->setVisible(true);
    injection_syringe->setVisible(true);
    // All three get the same goal and angle, so they end up stacked on one spot as a single tilted
    // bottle.
    for (engine::Sprite* bottle : {bottle1, bottle2, bottle3}) {
        bottle->stopAllActions();
        bottle->runAction(
            engine::Spawn::create({engine::FadeIn::create(0.5f), engine::MoveTo::create(0.5f, at(500, 537)),
                                   engine::RotateTo::create(0.5f, 140)}));
    }
    // Must come before both actions below, or it would cancel them.
    injection_syringe->stopAllActions();
    injection_syringe->runAction(
        engine::Sequence::create({engine::Delay::create(0.6f), engine::FadeIn::create(0.5f)}));
    // The syringe fills while it fades in.
    injection_syringe->runAction(
        engine::Sequence::create({engine::Delay::create(0.8f), brith_care::syringeFrames(false)}));
    // Drops whatever delay the background still carries, such as the pause between rubbing sounds,
    // before the new sound is queued.
    background->stopAllActions();
    background->runAction(engine::Sequence::create(
        {engine::Delay::create(0.8f), SoundAction::create("injection suck.mp3", 0.8f, 0)}));
    finishTask(Task::Bottle);
}

// The bottles have done their part once the syringe is picked up, so they are hidden.
void Brith_care::takeInjectionSyringe() {
    bottle1->setVisible(false);
    bottle2->setVisible(false);
    bottle3->setVisible(false);
}

// The syringe is fixed at the injection point, plays its emptying frames there and leaves the
// screen after 1 s. The baby's cry comes after the task is marked as finished.
void Brith_care::giveInjection() {
    injection_syringe->setPosition(at(325, 240));
    hint_inject->setVisible(false);
    PlayEffect("injection suck.mp3");
    injection_syringe->runAction(brith_care::syringeFrames(true));
    burstAt({250, 285}, 1.0f);
    injection_syringe->runAction(
        engine::Sequence::create({engine::Delay::create(1.0f), engine::Place::create(kOffScreen)}));
    finishTask(Task::Injection);
    baby_cry_cound();
}

// Returns the full syringe to where it was prepared rather than to a panel, so the player can try
// again without repeating the bottle step.
void Brith_care::putInjectionSyringeBack() {
    setting_brith_care->ShowSettingPanel();
    hint_inject->setVisible(false);
    injection_syringe->setPosition(at(575, 472));
    showHint(hint_to_baby);
    tool = kNoTool;
}

// Shared end of a release. Setting kAvailable clears the kInHand mark that the callers test, so a
// second release does nothing, and kNoTool makes onTouchesMoved() ignore further moves.
void Brith_care::returnTool(engine::Sprite* panel) {
    lockInput(kReturnLock);
    panel->setOpacity(kAvailable);
    setting_brith_care->ShowSettingPanel();
    tool = kNoTool;
}

// Return for tools made of two sprites, a panel one and the instrument that follows the finger.
// home is in design units and is converted here.
void Brith_care::glideBack(engine::Sprite* panel, engine::Sprite* instrument, engine::Vec2 home,
                           HintAnimation* toolHint, HintAnimation* targetHint) {
    // Any other opacity means the tool was never picked up or its task is already done, and then
    // nothing may move.
    if (panel->getOpacity() != kInHand) return;
    revealHint(toolHint, kHintBackDelay);
    targetHint->setVisible(false);
    instrument->stopAllActions();
    // The instrument reaches home after kGlideSeconds and leaves the screen; the panel sprite
    // waits equally long and is placed there, so the swap is not seen.
    instrument->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kGlideSeconds, at(home)), engine::Place::create(kOffScreen)}));
    panel->stopAllActions();
    panel->runAction(
        engine::Sequence::create({engine::Delay::create(kGlideSeconds), engine::Place::create(at(home))}));
    returnTool(panel);
}
