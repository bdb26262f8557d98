// The twelve tasks played in order with real touches, each checked against the scene's sequence
// (step, opacity markers, the hint that points on, the prompt, the sounds, the input lock), then the
// timers around them: the sad face, the prompts cutting each other off, the pending happy face, and
// the end of the care.
#include <string>
#include <vector>

#include "BirthCareFixture.h"
#include "SettingPanel.h"

namespace birthcare_test {
namespace {

constexpr double kFrame = engine::testing::Harness::kFrame;

// Opacity markers: scissors panel, duster panel, duster, sample syringe, stethoscope panel.
struct Markers {
    int scissorsPanel, dusterPanel, duster, sampleSyringe, stethoscopePanel;
    bool operator==(const Markers&) const = default;
};

Markers markersOf(const Brith_care& s) {
    return {s.scissors_panel->getOpacity(), s.duster_panel->getOpacity(), s.duster->getOpacity(),
            s.sample_syringe->getOpacity(), s.stethoscope_panel->getOpacity()};
}

struct Row {
    Task task;
    const char* name;  // as the game traces it
    int step;
    Markers markers;
    double lock;       // 0: none
    const char* hint;  // the one hint seen once the task has settled, or null
    double hintDelay;
    const char* prompt;  // the voice prompt, or null
    double promptDelay;
    std::vector<std::string> sounds;  // other sounds started by the task
    const char* device;               // looping device sound, or null
    double deviceSeconds;
};

const double kFeeding = 0.8 + 1.2 + 1.0 + 1.0;  // the four feeding clips of the baby

const std::vector<Row> kRows = {
    {Task::Cut,
     "cut",
     0,
     {253, 255, 255, 255, 255},
     0,
     "hint_duster",
     2.5,
     "WIPE THE SWEATE .mp3",
     3.0,
     {"Face_Idle_Happy.mp3", "Scissor Cut.mp3", "particle 1.mp3"},
     nullptr,
     0},
    {Task::Wipe,
     "wipe",
     1,
     {253, 255, 254, 255, 255},
     0.5,
     "hint_syringe",
     0.5,
     "LET'S TAKE A BLOOD SAMPLE .mp3",
     0.1,
     {"Face_Idle_Happy.mp3", "towel RUB.mp3", "particle 1.mp3"},
     nullptr,
     0},
    {Task::Sample,
     "sample",
     1,
     {253, 255, 254, 254, 255},
     1.0,
     "hint_to_machine",
     1.0,
     "NOW LET'S FIND THE BABY'S BLOOD GROUP .mp3",
     1.0,
     {"injection suck.mp3", "Face_Idle_Happy.mp3", "particle 1.mp3"},
     nullptr,
     0},
    {Task::BloodGroup,
     "blood group",
     2,
     {253, 255, 254, 254, 255},
     1.0,
     "hint_stethoscope",
     1.0,
     "LET'S CHECK THE HEART BEAT USE THE STETHOSCOPE .mp3",
     1.0,
     {"injection suck.mp3", "Face_Idle_Happy.mp3", "particle 1.mp3"},
     "blood machine beep.mp3",
     1.0},
    {Task::Heartbeat,
     "heartbeat",
     3,
     {253, 255, 254, 254, 254},
     3.0,
     "hint_bottle",
     3.0,
     "GIVE AN INJECTION .mp3",
     3.0,
     {"Face_Idle_Happy.mp3", "particle 1.mp3"},
     "heart beat.mp3",
     3.0},
    {Task::Bottle,
     "bottle",
     4,
     {253, 255, 254, 254, 254},
     2.5,
     "hint_to_baby",
     1.2,
     nullptr,
     0,
     {"Tap Button.mp3", "injection suck.mp3"},
     nullptr,
     0},
    {Task::Injection,
     "injection",
     5,
     {253, 255, 254, 254, 254},
     1.0,
     "hint_baby",
     1.0,
     "LET'S PUT THE BABY IN THE WEIGHTING MACHINE .mp3",
     0.5,
     {"Tap Button.mp3", "injection suck.mp3", "Baby Cry.mp3", "Face_Idle_Happy.mp3", "particle 1.mp3"},
     nullptr,
     0},
    {Task::Weighing,
     "weighing",
     6,
     {253, 255, 254, 254, 254},
     2.5,
     "hint_towel",
     2.5,
     "COVER THE BABY .mp3",
     2.5,
     {"Tap Button.mp3", "Face_Idle_Happy.mp3", "particle 1.mp3"},
     "weight machine beep.mp3",
     2.5},
    {Task::Cover,
     "cover",
     7,
     {253, 255, 254, 254, 254},
     0.5,
     "hint_baby",
     0.5,
     "FEEDING TIME .mp3",
     0.5,
     {"Tap Button.mp3", "Baby Cry.mp3", "cloth put.mp3", "Face_Idle_Happy.mp3", "particle 1.mp3"},
     nullptr,
     0},
    {Task::Feeding,
     "feeding",
     8,
     {253, 255, 254, 254, 254},
     kFeeding,
     "hint_baby",
     kFeeding,
     "LET'S MAKE THE BABY SLEEP NOW .mp3",
     3.0,
     {"Tap Button.mp3", "Baby Cry.mp3", "particle 1.mp3"},
     nullptr,
     0},
    {Task::Rocking,
     "rocking",
     9,
     {253, 255, 254, 254, 254},
     3.0,
     "hint_baby",
     3.0,
     "LET'S PUT THE BABY IN THE BED .mp3",
     3.0,
     {"Tap Button.mp3", "Baby Cry.mp3", "particle 1.mp3"},
     nullptr,
     0},
    {Task::Bed,
     "bed",
     10,
     {253, 255, 254, 254, 254},
     0,
     nullptr,
     0,
     "THANK YOU FOR YOUR HELP YOU DID A EXCELLENT JOB .mp3",
     1.0,
     {"Tap Button.mp3", "Face_Idle_Happy.mp3", "Baby_Sleep.mp3"},
     nullptr,
     0},
};

TEST_F(BirthCareTest, TheTwelveTasksFollowTheSequence) {
    Brith_care* s = play_.start();
    play_.advanceTo(3.5);
    EXPECT_EQ(visibleHints(), std::set<std::string>{"hint_scissors"});
    EXPECT_EQ(markersOf(*s), (Markers{255, 253, 255, 255, 255}));
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        play_.waitForInput();
        const size_t before = mark();
        play_.doTask(row.task);
        const std::optional<double> done =
            traced(engine::TracePattern::of("game task done", {{"task", row.name}}), before);
        ASSERT_TRUE(done.has_value());
        EXPECT_EQ(s->step, row.step);
        EXPECT_EQ(s->tool, Brith_care::kNoTool);
        EXPECT_EQ(markersOf(*s), row.markers);

        // The lock: input off at once, back on after its time.
        if (row.lock > 0) {
            EXPECT_FALSE(play_.inputOn());
            play_.advanceTo(*done + row.lock - 2 * kFrame);
            EXPECT_FALSE(play_.inputOn());
            play_.advanceTo(*done + row.lock + 2 * kFrame);
            EXPECT_TRUE(play_.inputOn());
        } else {
            EXPECT_TRUE(play_.inputOn());
        }

        play_.advanceTo(*done + std::max({row.hintDelay, row.promptDelay, row.deviceSeconds, row.lock}) +
                        0.2);
        if (row.hint) {
            EXPECT_EQ(visibleHints(), std::set<std::string>{row.hint});
            const std::optional<double> shown =
                traced(engine::TracePattern::of("game hint shown", {{"hint", row.hint}}), before);
            ASSERT_TRUE(shown.has_value());
            EXPECT_NEAR(*shown, *done + row.hintDelay, 1.5 * kFrame);
        } else {
            EXPECT_TRUE(visibleHints().empty());
        }
        if (row.prompt) {
            const std::optional<SoundStart> prompt = started(row.prompt, before);
            ASSERT_TRUE(prompt.has_value());
            EXPECT_NEAR(prompt->at, *done + row.promptDelay, 1.5 * kFrame);
        }
        for (const std::string& sound : row.sounds) EXPECT_TRUE(started(sound, before).has_value()) << sound;
        if (row.device) {
            const std::optional<SoundStart> device = started(row.device, before);
            ASSERT_TRUE(device.has_value());
            EXPECT_TRUE(device->loop);
            const std::optional<double> stopped = stoppedAt(device->id, before);
            ASSERT_TRUE(stopped.has_value());
            EXPECT_NEAR(*stopped, *done + row.deviceSeconds, 1.5 * kFrame);
        }
    }
    // The end: the big burst after the thanks, the baby asleep in the bed, the sleep sound going on,
    // the mother asleep, the panel open.
    play_.advance(0.5);
    EXPECT_TRUE(started("particle.mp3").has_value());
    play_.advance(2.0);
    EXPECT_EQ(s->baby_skel->getPosition(), Vec2(735, 50));
    EXPECT_EQ(s->baby_skel->getRotation(), 40);
    EXPECT_EQ(s->baby_skel->getLocalZOrder(), 5);
    EXPECT_EQ(babyClip(), "Sleep_Cloth");
    EXPECT_EQ(faceClip(), "Sleep");
    EXPECT_TRUE(setting_brith_care->isOpen());
    EXPECT_TRUE(setting_brith_care->menu()->isVisible());
    EXPECT_TRUE(s->end_particles->isActive());
    EXPECT_TRUE(s->sleep_particles->isActive());
    const std::optional<SoundStart> sleep = started("Baby_Sleep.mp3");
    ASSERT_TRUE(sleep.has_value());
    EXPECT_TRUE(sleep->loop);
    EXPECT_FALSE(stoppedAt(sleep->id).has_value());
}

// A shared start: the scene with every task up to and including `last` done.
class AfterTasks : public BirthCareTest {
protected:
    Brith_care* playUpTo(Task last) {
        Brith_care* s = play_.start();
        play_.advanceTo(3.5);
        play_.doTasksUpTo(last);
        play_.waitForInput();
        return s;
    }
};

TEST_F(AfterTasks, TheMotherTurnsSadAfterSevenSecondsAloneThenFiveAfterEveryTouch) {
    Brith_care* s = play_.start();
    play_.advanceTo(7.0 - 2 * kFrame);
    EXPECT_FALSE(started("Face_Idle_sad.mp3").has_value());
    play_.advanceTo(7.0 + 2 * kFrame);
    EXPECT_TRUE(started("Face_Idle_sad.mp3").has_value());
    EXPECT_EQ(faceClip(), "Idle_sad");

    // A touch that does nothing still re-arms the timer for 5 s from its end.
    play_.advanceTo(8.0);
    const size_t before = mark();
    play_.harness.tap({900, 700});
    play_.advanceTo(13.0 - 2 * kFrame);
    EXPECT_EQ(startedCount("Face_Idle_sad.mp3", before), 0u);
    play_.advanceTo(13.0 + 2 * kFrame);
    EXPECT_EQ(startedCount("Face_Idle_sad.mp3", before), 1u);
    EXPECT_EQ(s->step, 0);
}

TEST_F(AfterTasks, OnceTheBabySleepsNoTouchChangesAnythingAndSheNeverTurnsSad) {
    Brith_care* s = playUpTo(Task::Bed);
    play_.advance(3.0);  // asleep now
    const size_t before = mark();
    const Markers markers = markersOf(*s);
    const std::vector<engine::Node*> children = s->getChildren();
    for (engine::Node* child : children) {
        const Vec2 middle = Play::middle(child);
        const bool onScreen = middle.x >= 0 && middle.x <= 1024 && middle.y >= 0 && middle.y <= 768;
        if (!child->isVisible() || !onScreen || child == setting_brith_care) continue;
        play_.dragLine(middle, {514, 154}, 4);
    }
    play_.harness.tap(Play::middle(s->baby_skel));
    play_.harness.tap(Play::middle(s->baby_bed));
    play_.advance(20.0);
    EXPECT_EQ(s->step, 10);
    EXPECT_EQ(s->tool, Brith_care::kNoTool);
    EXPECT_EQ(markersOf(*s), markers);
    EXPECT_EQ(s->baby_skel->getPosition(), Vec2(735, 50));
    EXPECT_EQ(faceClip(), "Sleep");
    EXPECT_EQ(babyClip(), "Sleep_Cloth");
    EXPECT_TRUE(soundsStarted(before).empty());
    EXPECT_FALSE(traced("game", before).has_value());
}

TEST_F(AfterTasks, APromptStartedWhileAnotherPlaysStopsTheFirst) {
    Brith_care* s = play_.start();
    s->vocal = 1;
    s->vocal_main();
    s->vocal = 2;
    s->vocal_main();
    const std::optional<SoundStart> first = started("WIPE THE SWEATE .mp3");
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(stoppedBy(first->id, "stop"));
    EXPECT_TRUE(started("LET'S TAKE A BLOOD SAMPLE .mp3").has_value());
    // A number without a prompt plays nothing, and still ends the one before.
    s->vocal = 5;
    s->vocal_main();
    EXPECT_TRUE(stoppedBy(started("LET'S TAKE A BLOOD SAMPLE .mp3")->id, "stop"));
    EXPECT_EQ(soundsStarted().size(), 2u + startedCount("Baby Cry.mp3"));
}

// A task finished while the happy face of the one before is still up: the mother goes back to normal
// one clip length after the later task, once.
TEST_F(AfterTasks, AHappyFacePendingFromTheTaskBeforeIsReplaced) {
    Brith_care* s = play_.start();
    play_.advanceTo(3.5);
    play_.doTask(Task::Cut);
    play_.advance(0.5);
    const size_t before = mark();
    play_.doTask(Task::Wipe);
    const double wiped = *traced("game task done task=wipe", before);
    const double happy = 2.0;  // "Idle_Happy"
    play_.advanceTo(wiped + happy - 2 * kFrame);
    EXPECT_EQ(faceClip(), "Idle_Happy");
    play_.advanceTo(wiped + happy + 2 * kFrame);
    EXPECT_TRUE(faceClip() == "Idle" || faceClip() == "Idle_EB") << faceClip();
    EXPECT_EQ(s->step, 1);
}

TEST_F(AfterTasks, TheSweatNeedsFiftyOneRubsAndOneMoreAndKeepsItsProgressAcrossReleases) {
    Brith_care* s = play_.start();
    play_.advanceTo(3.5);
    play_.doTask(Task::Cut);
    play_.advance(3.0);
    const size_t before = mark();
    play_.rub(Play::middle(s->duster_panel), 30);  // lifted half way
    EXPECT_EQ(s->sweat_marker->getOpacity(), 255 - 30 * 5);
    EXPECT_EQ(s->sweat_on_face->getOpacity(), 255 - 30 * 5 - 5);
    play_.waitForInput();
    play_.advance(0.1);                            // the duster panel is back in its place
    play_.rub(Play::middle(s->duster_panel), 21);  // 51 in all: the sweat is gone from sight
    EXPECT_EQ(s->sweat_marker->getOpacity(), 0);
    EXPECT_EQ(s->sweat_on_face->getOpacity(), 0);
    EXPECT_TRUE(s->sweat_on_face->isVisible());
    EXPECT_EQ(s->step, 0);
    play_.waitForInput();
    play_.advance(0.1);
    play_.rub(Play::middle(s->duster_panel), 1);  // and one more finishes
    EXPECT_EQ(s->step, 1);
    EXPECT_FALSE(s->sweat_on_face->isVisible());
    // The rub sound: at the first rubbing event, then at most once a second.
    std::vector<double> rubs;
    for (const SoundStart& sound : soundsStarted(before)) {
        if (sound.file == "towel RUB.mp3") rubs.push_back(sound.at);
    }
    ASSERT_GE(rubs.size(), 2u);
    for (size_t i = 1; i < rubs.size(); ++i) EXPECT_GE(rubs[i] - rubs[i - 1], 1.0 - 1e-6);
}

TEST_F(AfterTasks, TheStethoscopeListensWithAProbeAboveTheFingerNotWithItsBox) {
    Brith_care* s = playUpTo(Task::BloodGroup);
    // The stethoscope's own box covers the target here, but the probe 100 above the finger does not.
    play_.dragLine(Play::middle(s->stethoscope_panel), {302, 180}, 6, false);
    EXPECT_TRUE(s->stethoscope->getBoundingBox().intersectsRect({295, 333, 25, 25}));
    EXPECT_EQ(s->step, 2);
    play_.harness.touchMove({302, 224});  // probe from 324 to 334: touches the target's lower edge
    EXPECT_EQ(s->step, 3);
    play_.harness.touchUp({302, 224});
}

}  // namespace
}  // namespace birthcare_test
