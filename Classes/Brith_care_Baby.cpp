// What each task with the baby does, in task order: weigh it, cover it with the towel, feed it, rock
// it and carry it to its bed. For each, what a carry changes on every move, the task itself, and the
// release short of the target (the records that call them are in Brith_care_Tasks.cpp).
// Depends on: engine sprites, skeletons, particles, actions; the hint overlay, the settings panel, the
// timeline actions and the skeleton helpers.
#include "Brith_care.h"
#include "Brith_care_Shared.h"
#include "HintAnimation.h"
#include "SetAnimation.h"
#include "SettingPanel.h"
#include "SpineHelpers.h"
#include "ZorderLocal.h"
#include "engine/actions/Actions.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

using brith_care::at;
using brith_care::kGlideSeconds;
using brith_care::kReturnLock;

namespace {

// Carries out the baby's tasks by moving one skeleton node, baby_skel, between places, z orders
// and clips. The carry methods run on every move, so work meant to happen once is guarded by
// scale_hint_shown and bed_pose_set, which the matching release clears for the next try. A
// finished task starts action sequences and scene timers side by side, which stay in step only
// because their lengths agree, and ends with finishTask. The cry sound is shared through cry_id. A
// carried baby gets z 10, above the bed and the scale.
constexpr int kCarriedZ = 10;

}  // namespace

// Stopping the actions first keeps a Hide still waiting in an old sequence from hiding the display
// again.
void Brith_care::liftBabyForScale() {
    weight_display->stopAllActions();
    weight_display->setVisible(true);
}

void Brith_care::carryBabyToScale() {
    hide_hand();
    // The flag limits this to the first move of a carry, as showHint would otherwise run on each
    // one.
    if (scale_hint_shown == 0) {
        showHint(hint_scale);
        scale_hint_shown = 1;
    }
    baby_skel->setLocalZOrder(kCarriedZ);
}

// kOnTheScale times the whole stay: the burst, the sound, the return of the hands and the baby's
// way back all use its 2.5 s.
void Brith_care::weighBaby() {
    constexpr float kOnTheScale = 2.5f;
    hint_scale->setVisible(false);
    // Shrinks the baby to 80 percent while it is weighed; the sequence below restores the full
    // size.
    baby_skel->setScale(LayoutFactorX() * 0.8f * scaleX, LayoutFactorY() * 0.8f);
    baby_skel->setPosition(at(622, 388));
    burstAt({629, 506}, kOnTheScale);
    baby_skel->setLocalZOrder(2);
    scheduleOnce(&Brith_care::show_hand, kOnTheScale);
    startDeviceSound("weight machine beep.mp3", kOnTheScale);
    weight_display->stopAllActions();
    weight_display->setVisible(true);
    weight_display->setTexture("Birth_Care_358.png");
    // These steps add up to 0.5 + 0.5 + 1.5 = 2.5 s, so the display goes as the baby leaves.
    // Change them together with kOnTheScale.
    weight_display->runAction(
        engine::Sequence::create({engine::Delay::create(0.5f), engine::FadeIn::create(0.5f),
                                  engine::Delay::create(1.5f), engine::Hide::create()}));
    // Back in the mother's arms once weighed.
    baby_skel->stopAllActions();
    // After the delay the remaining steps take no time, so size, z and place change together
    // instead of showing the baby gliding home.
    baby_skel->runAction(engine::Sequence::create({
        engine::Delay::create(kOnTheScale),
        engine::ScaleTo::create(0, LayoutFactorX() * scaleX, LayoutFactorY()),
        ZorderLocal::create(5),
        engine::Place::create(at(kBabyHome)),
    }));
    finishTask(Task::Weighing);
}

// Undoes the carry: hands, z and place return, and the cleared flag lets hint_scale show again.
void Brith_care::putBabyBackFromScale() {
    show_hand();
    setting_brith_care->ShowSettingPanel();
    baby_skel->setLocalZOrder(2);
    baby_skel->setPosition(at(kBabyHome));
    showHint(hint_baby);
    hint_scale->setVisible(false);
    scale_hint_shown = 0;
    tool = kNoTool;
}

void Brith_care::coverBaby() {
    // Clears the other tracks too, so no older clip keeps playing beneath the one set on track 1.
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

void Brith_care::putTowelBack() {
    setting_brith_care->ShowSettingPanel();
    showHint(hint_towel);
    hint_cover->setVisible(false);
    towel->stopAllActions();
    // The target repeats the towel's place in the layout table; move both together.
    towel->runAction(engine::MoveTo::create(kGlideSeconds, at(584, 104)));
    lockInput(kReturnLock);
    tool = kNoTool;
}

// Measures the four clips and uses their sum for everything that must end with the feeding. With
// clips of 1, 2, 1 and 0.5 s the cry returns after 4.5 s, just as the Cry_Cloth loop starts.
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
    brith_care::audio().stopEffect(cry_id);
    scheduleOnce(&Brith_care::baby_cry_cound, feeding);

    baby_skel->clearTracks();
    // Setting a clip takes no time, so each one is followed by a delay of its own length; without
    // it the next clip would replace it at once.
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

// Three rocks of 0.5 + 0.5 s make the 3 s of kRocking, after which the crying returns. Changing
// one of the numbers means changing the others.
void Brith_care::rockBaby() {
    constexpr float kRocking = 3.0f;
    constexpr int kRocks = 3;
    TapSound();
    normal_animation();
    baby_skel->clearTracks();
    baby_skel->setAnimation(1, "Idle_Normal_Cloth", true);
    heart_particles->resetSystem();
    scheduleOnce(&Brith_care::reset_parti, feedingTime());
    for (engine::Sprite* arm : {down_hand1, up_hand1}) {
        arm->stopAllActions();
        arm->runAction(engine::Repeat::create(
            engine::Sequence::create({engine::RotateTo::create(0.5f, -5), engine::RotateTo::create(0.5f, 0)}),
            kRocks));
    }
    // The two moves of a rock cancel out, so the baby ends where it began.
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
    // Drops an unlock left from an earlier lock, which could otherwise turn input on too soon. It
    // stands before finishTask so that it can't cancel one scheduled there.
    unschedule(&Brith_care::set_touch);
    finishTask(Task::Rocking);
}

void Brith_care::carryBabyToBed() {
    baby_skel->setLocalZOrder(kCarriedZ);
    // Without this guard the clip would restart on every move and hardly get past its first
    // frames.
    if (bed_pose_set == 0) {
        baby_skel->clearTracks();
        baby_skel->setAnimation(1, "Idle_Normal_Cloth", true);
        brith_care::audio().stopEffect(cry_id);
        bed_pose_set = 1;
        hide_hand();
    }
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
    // The first delay lets the falling-asleep clip finish before the sleeping loop replaces it.
    // That loop goes on after the sequence has ended.
    baby_skel->runAction(engine::Sequence::create({
        SetAnimation::create(baby_skel, "Idle_To_Sleep_Cloth", false, 0),
        engine::Delay::create(GetAnimationDuration(baby_skel, "Idle_To_Sleep_Cloth")),
        SetAnimation::create(baby_skel, "Sleep_Cloth", true, 0),
        engine::Delay::create(GetAnimationDuration(baby_skel, "Sleep_Cloth")),
    }));
    happy_animation();
    // The happy face runs through once before the mother falls asleep too.
    scheduleOnce(&Brith_care::sleep_animation, GetAnimationDuration(face_skel, "Idle_Happy"));
    // Not kept: it plays until the scene's sounds are stopped on the way out.
    PlayEffect("Baby_Sleep.mp3", true);  // asked for with the bed's prompt
    finishTask(Task::Bed);
}

void Brith_care::putBabyBackFromBed() {
    setting_brith_care->ShowSettingPanel();
    baby_skel->setPosition(at(kBabyHome));
    baby_skel->setLocalZOrder(2);
    showHint(hint_baby);
    hint_bed->setVisible(false);
    show_hand();
    baby_skel->clearTracks();
    baby_skel->setAnimation(1, "Cry_Cloth", true);
    // The old cry must stop before the next line starts a new one, or two would sound together.
    brith_care::audio().stopEffect(cry_id);
    baby_cry_cound();
    // Lets the next carry set the quiet pose, stop the cry and hide the hands again.
    bed_pose_set = 0;
    tool = kNoTool;
}
