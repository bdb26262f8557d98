// The twelve tasks played in order with real touches, each checked against the scene's sequence
// (step, opacity markers, the hint that points on, the prompt, the sounds, the input lock), then the
// timers around them: the sad face, the prompts cutting each other off, the pending happy face, and
// the end of the care.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BirthCareFixture.h"
#include "GameTraceKinds.h"
#include "SettingPanel.h"
#include "engine/harness/Timeline.h"
#include "engine/log/TraceKinds.h"

namespace birthcare_test {
namespace {

namespace trace = engine::trace;

constexpr double kFrame = engine::testing::Harness::kFrame;

// Opacity markers: scissors panel, duster panel, duster, sample syringe, stethoscope panel.
struct Markers {
    int scissorsPanel, dusterPanel, duster, sampleSyringe, stethoscopePanel;
    bool operator==(const Markers&) const = default;
};

Markers markersOf(const Brith_care& s) {
    return {named(s, "scissors_panel")->getOpacity(), s.duster_panel->getOpacity(),
            named(s, "duster")->getOpacity(), s.sample_syringe->getOpacity(),
            named(s, "stethoscope_panel")->getOpacity()};
}

// One task's contract: what the finished task leaves (step, markers), how long input stays off, the
// hint that points on and when, the voice prompt and when, the other sounds it starts, and the looping
// device sound with how long it plays. Times in seconds after the task's "task done".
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
const Markers kCut{253, 255, 255, 255, 255};
const Markers kWiped{253, 255, 254, 255, 255};
const Markers kSampled{253, 255, 254, 254, 255};
const Markers kListened{253, 255, 254, 254, 254};
const std::string kHappy = "Face_Idle_Happy.mp3";
const std::string kBurst = "particle 1.mp3";
const std::string kTap = "Tap Button.mp3";
const std::string kSuck = "injection suck.mp3";
const std::string kCry = "Baby Cry.mp3";

// clang-format off
const std::vector<Row> kRows = {
    // task, traced name, step, markers, lock, next hint, its delay, prompt, its delay,
    //     other sounds, device sound, its length
    {Task::Cut, "cut", 0, kCut, 0, "hint_duster", 2.5, "WIPE THE SWEATE .mp3", 3.0,
        {kHappy, "Scissor Cut.mp3", kBurst}, nullptr, 0},
    {Task::Wipe, "wipe", 1, kWiped, 0.5, "hint_syringe", 0.5, "LET'S TAKE A BLOOD SAMPLE .mp3", 0.1,
        {kHappy, "towel RUB.mp3", kBurst}, nullptr, 0},
    {Task::Sample, "sample", 1, kSampled, 1.0, "hint_to_machine", 1.0,
        "NOW LET'S FIND THE BABY'S BLOOD GROUP .mp3", 1.0,
        {kSuck, kHappy, kBurst}, nullptr, 0},
    {Task::BloodGroup, "blood group", 2, kSampled, 1.0, "hint_stethoscope", 1.0,
        "LET'S CHECK THE HEART BEAT USE THE STETHOSCOPE .mp3", 1.0,
        {kSuck, kHappy, kBurst}, "blood machine beep.mp3", 1.0},
    {Task::Heartbeat, "heartbeat", 3, kListened, 3.0, "hint_bottle", 3.0, "GIVE AN INJECTION .mp3", 3.0,
        {kHappy, kBurst}, "heart beat.mp3", 3.0},
    {Task::Bottle, "bottle", 4, kListened, 2.5, "hint_to_baby", 1.2, nullptr, 0,
        {kTap, kSuck}, nullptr, 0},
    {Task::Injection, "injection", 5, kListened, 1.0, "hint_baby", 1.0,
        "LET'S PUT THE BABY IN THE WEIGHTING MACHINE .mp3", 0.5,
        {kTap, kSuck, kCry, kHappy, kBurst}, nullptr, 0},
    {Task::Weighing, "weighing", 6, kListened, 2.5, "hint_towel", 2.5, "COVER THE BABY .mp3", 2.5,
        {kTap, kHappy, kBurst}, "weight machine beep.mp3", 2.5},
    {Task::Cover, "cover", 7, kListened, 0.5, "hint_baby", 0.5, "FEEDING TIME .mp3", 0.5,
        {kTap, kCry, "cloth put.mp3", kHappy, kBurst}, nullptr, 0},
    {Task::Feeding, "feeding", 8, kListened, kFeeding, "hint_baby", kFeeding,
        "LET'S MAKE THE BABY SLEEP NOW .mp3", 3.0,
        {kTap, kCry, kBurst}, nullptr, 0},
    {Task::Rocking, "rocking", 9, kListened, 3.0, "hint_baby", 3.0, "LET'S PUT THE BABY IN THE BED .mp3", 3.0,
        {kTap, kCry, kBurst}, nullptr, 0},
    {Task::Bed, "bed", 10, kListened, 0, nullptr, 0, "THANK YOU FOR YOUR HELP YOU DID A EXCELLENT JOB .mp3", 1.0,
        {kTap, kHappy, "Baby_Sleep.mp3"}, nullptr, 0},
};
// clang-format on

using engine::TracePattern;
using engine::testing::Step;
using engine::testing::Steps;
using engine::testing::Timeline;
using namespace engine::testing::steps;

// Scene time 0 is the "task done" line of the task (the cursor stays where the task began, so what
// the task's touches started can still be found).
Step fromTaskDone(const Row& row) {
    const TracePattern done =
        TracePattern::of(game_trace::kTaskDone, {{"task", row.name}, {"step", row.step}});
    return {"scene time 0 at " + done.text(), [done](Timeline& timeline) -> std::string {
                const engine::TraceLine* line = timeline.peek(done);
                if (!line) return "not traced";
                timeline.setOrigin(line->time);
                return {};
            }};
}

// Started by the task, at any time up to now (the cursor does not move: the sounds come in any order).
Step startedByTheTask(const std::string& file) {
    const TracePattern pattern = TracePattern::of(trace::kEffectStart, {{"file", file}});
    return {"expect " + pattern.text() + " since the task began", [pattern](Timeline& timeline) {
                return timeline.countAfterCursor(pattern) > 0 ? std::string() : std::string("not traced");
            }};
}

// The rows of one task, done with real touches from where the one before left off.
Steps taskRows(const Row& row, Play& play, const std::function<std::set<std::string>()>& hints) {
    Steps rows = {
        restartClock(),
        act(std::string("do the task ") + row.name, [&play, task = row.task] { play.doTask(task); }),
        fromTaskDone(row),
        check("step, tool and markers",
              [&play, row] {
                  const Brith_care& s = *play.scene();
                  return s.step == row.step && s.tool == Brith_care::kNoTool && markersOf(s) == row.markers;
              }),
        check(row.lock > 0 ? "input off" : "input on",
              [&play, locks = row.lock > 0] { return play.inputOn() != locks; }),
    };
    if (row.lock > 0) {
        rows.push_back(
            at(row.lock - 2 * kFrame, check("input still off", [&play] { return !play.inputOn(); })));
        rows.push_back(
            at(row.lock + 2 * kFrame, check("input on again", [&play] { return play.inputOn(); })));
    }
    rows.push_back(advanceTo(std::max({row.hintDelay, row.promptDelay, row.deviceSeconds, row.lock}) + 0.2));
    for (const std::string& sound : row.sounds) rows.push_back(startedByTheTask(sound));
    rows.push_back(check(row.hint ? std::string("only ") + row.hint + " is seen" : "no hint is seen",
                         [hints, hint = row.hint] {
                             return hint ? hints() == std::set<std::string>{hint} : hints().empty();
                         }));

    // What is timed, in time order (a row that finds a line moves the cursor on to its frame).
    std::vector<std::pair<double, Step>> timed;
    const double within = 1.5 * kFrame;
    if (row.hint) {
        const TracePattern shown = TracePattern::of(game_trace::kHintShown, {{"hint", row.hint}});
        timed.emplace_back(row.hintDelay, at(row.hintDelay, shown, within));
    }
    if (row.prompt) {
        const TracePattern prompt = TracePattern::of(trace::kEffectStart, {{"file", row.prompt}});
        timed.emplace_back(row.promptDelay, at(row.promptDelay, prompt, within));
    }
    if (row.device) {
        const std::string id = std::string("$device_") + std::to_string(row.step);
        timed.emplace_back(
            0, expect(trace::kEffectStart("id=" + id + " file=\"" + row.device + "\" loop=true")));
        timed.emplace_back(row.deviceSeconds, at(row.deviceSeconds, trace::kEffectStop("id=" + id), within));
    }
    std::ranges::stable_sort(timed, {}, &std::pair<double, Step>::first);
    for (auto& [t, step] : timed) rows.push_back(std::move(step));
    return rows;
}

TEST_F(BirthCareTest, TheTwelveTasksFollowTheSequence) {
    Brith_care* s = play_.start();
    Timeline timeline(play_.harness);
    timeline.setOrigin(play_.startTime());
    auto hints = [this] { return visibleHints(); };
    Steps rows = {
        advanceTo(3.5),
        check("only the scissors hint, the scissors available",
              [&] {
                  return hints() == std::set<std::string>{"hint_scissors"} &&
                         markersOf(*s) == Markers{255, 253, 255, 255, 255};
              }),
    };
    for (const Row& row : kRows) rows.push_back(include(row.name, taskRows(row, play_, hints)));
    // The end: the big burst after the thanks, the baby asleep in the bed, the sleep sound going on,
    // the mother asleep, the panel open.
    rows.push_back(advance(0.5));
    rows.push_back(startedByTheTask("particle.mp3"));
    rows.push_back(advance(2.0));
    rows.push_back(check("the baby asleep in its bed", [&] {
        return s->baby_skel->getPosition() == Vec2(735, 50) && s->baby_skel->getRotation() == 40 &&
               s->baby_skel->getLocalZOrder() == 5 && babyClip() == "Sleep_Cloth";
    }));
    rows.push_back(check("the mother asleep, the panel open, the Zs rising", [&] {
        return faceClip() == "Sleep" && setting_brith_care->isOpen() &&
               setting_brith_care->menu()->isVisible() &&
               play_.node<engine::ParticleSystem>("end_particles")->isActive() &&
               play_.node<engine::ParticleSystem>("sleep_particles")->isActive();
    }));
    rows.push_back(check("the sleep sound loops on", [&] {
        const std::optional<SoundStart> sleep = started("Baby_Sleep.mp3");
        return sleep && sleep->loop && !stoppedAt(sleep->id).has_value();
    }));
    EXPECT_EQ(timeline.run(rows), "");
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
    // The cord cut and the duster's hint up, the sweat still on her face.
    Brith_care* playToTheSweat() {
        Brith_care* s = play_.start();
        play_.advanceTo(3.5);
        play_.doTask(Task::Cut);
        play_.advance(3.0);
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
    play_.harness.tap(Play::middle(play_.node("baby_bed")));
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
    const double wiped = *traced(game_trace::kTaskDone("task=wipe"), before);
    const double happy = 2.0;  // "Idle_Happy"
    play_.advanceTo(wiped + happy - 2 * kFrame);
    EXPECT_EQ(faceClip(), "Idle_Happy");
    play_.advanceTo(wiped + happy + 2 * kFrame);
    EXPECT_TRUE(faceClip() == "Idle" || faceClip() == "Idle_EB") << faceClip();
    EXPECT_EQ(s->step, 1);
}

TEST_F(AfterTasks, TheSweatNeedsFiftyOneRubsAndOneMoreAndKeepsItsProgressAcrossReleases) {
    Brith_care* s = playToTheSweat();
    const size_t before = mark();
    play_.rub(Play::middle(s->duster_panel), 30);  // lifted half way
    EXPECT_EQ(play_.node("sweat_marker")->getOpacity(), 255 - 30 * 5);
    EXPECT_EQ(play_.node<SkeletonSprite>("sweat_on_face")->getOpacity(), 255 - 30 * 5 - 5);
    play_.waitForInput();
    play_.advance(0.1);                            // the duster panel is back in its place
    play_.rub(Play::middle(s->duster_panel), 21);  // 51 in all: the sweat is gone from sight
    EXPECT_EQ(play_.node("sweat_marker")->getOpacity(), 0);
    EXPECT_EQ(play_.node<SkeletonSprite>("sweat_on_face")->getOpacity(), 0);
    EXPECT_TRUE(play_.node<SkeletonSprite>("sweat_on_face")->isVisible());
    EXPECT_EQ(s->step, 0);
    play_.waitForInput();
    play_.advance(0.1);
    play_.rub(Play::middle(s->duster_panel), 1);  // and one more finishes
    EXPECT_EQ(s->step, 1);
    EXPECT_FALSE(play_.node<SkeletonSprite>("sweat_on_face")->isVisible());
    // The rub sound: at the first rubbing event, then at most once a second.
    std::vector<double> rubs;
    for (const SoundStart& sound : soundsStarted(before)) {
        if (sound.file == "towel RUB.mp3") rubs.push_back(sound.at);
    }
    ASSERT_GE(rubs.size(), 2u);
    for (size_t i = 1; i < rubs.size(); ++i) EXPECT_GE(rubs[i] - rubs[i - 1], 1.0 - 1e-6);
}

// The wipe's hint points at the sweat while the duster is away from it; each rub over the sweat shows
// it and takes it down again in the same move, so a duster that rubs all the way never lets it be seen,
// and it is not traced.
TEST_F(AfterTasks, AHintShownAndTakenDownByTheSameMoveIsNotTraced) {
    Brith_care* s = playToTheSweat();
    const size_t before = mark();
    play_.rub(Play::middle(s->duster_panel), 30, false);
    EXPECT_EQ(visibleHints(), std::set<std::string>{}) << "no hint while the duster rubs";
    EXPECT_EQ(trace().count(game_trace::kHintShown("hint=hint_wipe"), before), 0u);
}

TEST_F(AfterTasks, TheStethoscopeListensWithAProbeAboveTheFingerNotWithItsBox) {
    Brith_care* s = playUpTo(Task::BloodGroup);
    // The stethoscope's own box covers the target here, but the probe 100 above the finger does not.
    play_.dragLine(Play::middle(play_.node("stethoscope_panel")), {302, 180}, 6, false);
    EXPECT_TRUE(play_.node("stethoscope")->getBoundingBox().intersectsRect({295, 333, 25, 25}));
    EXPECT_EQ(s->step, 2);
    play_.harness.touchMove({302, 224});  // probe from 324 to 334: touches the target's lower edge
    EXPECT_EQ(s->step, 3);
    play_.harness.touchUp({302, 224});
}

}  // namespace
}  // namespace birthcare_test
