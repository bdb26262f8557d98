// The care sequence's short forms (input lock, settings panel, the mother's happy face, the sad timer,
// the next prompt and hint, bursts), the voice prompts, the mother's moods, the baby's cry and the
// device sounds.
// Depends on: engine skeletons, particles, actions, event dispatcher, audio, trace; the hint overlay,
// the celebration layer, the settings panel and the skeleton helpers.
#include <cmath>
#include <string>

#include "Brith_care.h"
#include "Brith_care_Shared.h"
#include "GameTraceKinds.h"
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "SpineHelpers.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/log/Trace.h"
#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"

using brith_care::at;

namespace {

// Gives the clip for a prompt number, or null for a number without a case, such as 0 or 5. Both
// callers, promptAfter and vocal_main, test for null, so such a number plays no clip.
const char* promptFile(int32_t prompt) {
    switch (prompt) {
        case 1:
            return "WIPE THE SWEATE .mp3";
        case 2:
            return "LET'S TAKE A BLOOD SAMPLE .mp3";
        case 3:
            return "NOW LET'S FIND THE BABY'S BLOOD GROUP .mp3";
        case 4:
            return "LET'S CHECK THE HEART BEAT USE THE STETHOSCOPE .mp3";
        case 6:
            return "LET'S PUT THE BABY IN THE WEIGHTING MACHINE .mp3";
        case 7:
            return "COVER THE BABY .mp3";
        case 8:
            return "FEEDING TIME .mp3";
        case 9:
            return "LET'S MAKE THE BABY SLEEP NOW .mp3";
        case 10:
            return "LET'S PUT THE BABY IN THE BED .mp3";
        case 21:
            return "GIVE AN INJECTION .mp3";
        case 22:
            return "THANK YOU FOR YOUR HELP YOU DID A EXCELLENT JOB .mp3";
        default:
            return nullptr;
    }
}
constexpr int32_t kThanksPrompt = 22;
constexpr int32_t kBedPrompt = 10;  // the bed task, whose end starts the lullaby
constexpr const char* kLullaby = "Baby_Sleep.mp3";
constexpr float kBigBurstDelay = 0.5f;
const engine::Vec2 kBigBurstPoint{512, 384};

// The same clips that feedBaby plays one after another. feedingTime adds up their lengths, so a
// clip changed in one place must be changed in the other, or the timers drift from the animation.
constexpr const char* kFeedingClips[] = {"Idle_Normal_to_Side_1", "Idle_Normal_to_Side_2_EB",
                                         "Idle_Normal_to_Side_2", "Idle_Normal_to_Side_4"};

}  // namespace

void Brith_care::lockInput(float seconds) {
    engine::context().events().setEnabled(false);
    scheduleOnce(&Brith_care::set_touch, seconds);
}

// The timer is set on the panel itself, so unscheduling something on this scene does not cancel
// it.
void Brith_care::panelAfter(float seconds) {
    SettingPanel* panel = setting_brith_care;
    panel->scheduleOnce(&SettingPanel::ShowSettingPanel, seconds);
}

// Zero plays the happy face within this call rather than through a timer. The normal face follows
// once the clip has run out: with a 2 s clip and seconds = 1, happy starts at 1 s and normal at 3
// s.
void Brith_care::happyAfter(float seconds) {
    if (seconds == 0) {
        happy_animation();
    } else {
        scheduleOnce(&Brith_care::happy_animation, seconds);
    }
    scheduleOnce(&Brith_care::normal_animation, GetAnimationDuration(face_skel, "Idle_Happy") + seconds);
}

// Restarts the countdown instead of adding a second one: calls with 5 s made at 0 s and at 3 s
// give one sad face, at 8 s.
void Brith_care::sadAfter(float seconds) {
    unschedule(&Brith_care::sad_animaiton);
    scheduleOnce(&Brith_care::sad_animaiton, seconds);
}

void Brith_care::promptAfter(int32_t prompt, float seconds) {
    // Decoded while the delay runs, so that it starts on time; the scene's build asks for none of them.
    if (const char* file = promptFile(prompt)) brith_care::audio().decodeEffectAhead(file);
    if (prompt == kBedPrompt) brith_care::audio().decodeEffectAhead(kLullaby);
    // vocal_main reads this number only when the timer fires, so just one prompt can wait. A later
    // call replaces both the number and the timer of the one before.
    vocal = prompt;
    unschedule(&Brith_care::vocal_main);
    scheduleOnce(&Brith_care::vocal_main, seconds);
}

void Brith_care::burstAt(engine::Vec2 design, float seconds) {
    birth_care_parti->ResetParticle(false, at(design), seconds);
}

void Brith_care::startDeviceSound(const char* file, float seconds) {
    sfx_id = PlayEffect(file, true);
    // A stop still waiting from an earlier sound would act on the new sfx_id and cut this sound
    // short.
    unschedule(&Brith_care::SFX_main_sound);
    scheduleOnce(&Brith_care::SFX_main_sound, seconds);
}

// A hint that is already up returns early, so callers may ask on every move of a drag and the
// trace still gets one record per appearance.
void Brith_care::showHint(HintAnimation* hint) {
    if (hint->isVisible()) return;
    hint->setVisible(true);
    traceHintShown(hint);
}

void Brith_care::traceHintShown(HintAnimation* hint) {
    engine::context().trace().record(game_trace::kHintShown, {{"hint", hint->getName()}});
}

// The wait runs as an action on the hint itself. With stopFirst, an earlier reveal that is still
// waiting is dropped; without it, both run, and the second finds the hint visible and does
// nothing.
void Brith_care::revealHint(HintAnimation* hint, float seconds, bool stopFirst) {
    if (stopFirst) hint->stopAllActions();
    hint->runAction(engine::Sequence::create(
        {engine::Delay::create(seconds), engine::Call::create([this, hint] { showHint(hint); })}));
}

float Brith_care::feedingTime() const {
    float total = 0;
    for (const char* clip : kFeedingClips) total += GetAnimationDuration(baby_skel, clip);
    return total;
}

void Brith_care::vocal_main() {
    // Stops the last prompt even when the new number has no clip, so two prompts started here
    // never overlap.
    brith_care::audio().stopEffect(lastPromptId_);
    if (const char* file = promptFile(vocal)) lastPromptId_ = PlayEffect(file);
    if (vocal == kThanksPrompt) birth_care_parti->ResetParticle(true, at(kBigBurstPoint), kBigBurstDelay);
}

void Brith_care::normal_animation() {
    // Gives 1, 2 or 3; only 1 goes straight to the idle loop.
    const uint32_t r = engine::arc4random() % 3 + 1;
    face_skel->stopAllActions();
    face_skel->clearTracks();
    // Two times in three she blinks before she idles.
    if (r == 2 || r == 3) face_skel->addAnimation(1, "Idle_EB", false, 0);
    face_skel->addAnimation(1, "Idle", true, 0);
}

// The clip plays once and nothing here leads back to idle; happyAfter schedules normal_animation
// for that.
void Brith_care::happy_animation() {
    face_skel->clearTracks();
    face_skel->setAnimation(1, "Idle_Happy", false);
    PlayEffect("Face_Idle_Happy.mp3");
}

void Brith_care::sad_animaiton() {
    face_skel->clearTracks();
    face_skel->setAnimation(1, "Idle_sad", true);
    PlayEffect("Face_Idle_sad.mp3");
}

void Brith_care::sleep_animation() {
    sleep_particles->resetSystem();
    face_skel->clearTracks();
    face_skel->setAnimation(1, "Sleep", true);
    PlayEffect("Face_Idle_sad.mp3");
}

void Brith_care::cry_ani() {
    baby_skel->clearTracks();
    baby_skel->setAnimation(1, "Cry_Cloth", true);
}

// Stops the cry held in cry_id before starting another, so repeated calls leave one cry running.
void Brith_care::baby_cry_cound() {
    brith_care::audio().stopEffect(cry_id);
    cry_id = PlayEffect("Baby Cry.mp3", true);
}

// Ends the hearts that rockBaby starts with resetSystem.
void Brith_care::reset_parti() {
    heart_particles->stopSystem();
}

void Brith_care::SFX_main_sound() {
    brith_care::audio().stopEffect(sfx_id);
}
