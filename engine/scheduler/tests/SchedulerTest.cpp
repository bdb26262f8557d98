// Timers: when they fire, re-scheduling, cancelling from callbacks, pausing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/scene/Layer.h"
#include "engine/scheduler/Scheduler.h"

namespace {

using engine::testing::Harness;
using namespace engine;

// Records the total frame number at each call, so tests can compare exact frames.
class Clock : public Layer {
public:
    static Clock* create() { return createObject<Clock>(); }
    std::vector<uint64_t> rings;
    std::vector<uint64_t> others;
    std::function<void()> onRing;
    void ring(float) {
        // Recorded before onRing, so the hook already sees the current ring in the list.
        rings.push_back(context().sceneManager().getTotalFrames());
        if (onRing) onRing();
    }
    void other(float) { others.push_back(context().sceneManager().getTotalFrames()); }
    std::vector<uint64_t> chimes;
    void chime() { chimes.push_back(context().sceneManager().getTotalFrames()); }
};

// Leaves the frame count at 1 with the clock running. A timer scheduled now first counts on frame
// 2, so at 60 frames a second a delay of d seconds fires on frame 1 + 60d. The scene keeps the
// clock; the pointer here does not.
struct Stage {
    Harness harness;
    Clock* clock = nullptr;
    Stage() {
        Scene* scene = Scene::create();
        clock = Clock::create();
        scene->addChild(clock);
        harness.runScene(scene);
        harness.advanceFrames(1);  // frame 1: the scene runs
    }
};

TEST(Scheduler, OneShotFiresOnceWhenItsDelayHasPassed) {
    Stage stage;
    stage.clock->scheduleOnce(&Clock::ring, 0.5f);
    stage.harness.advanceFrames(60);
    // 0.5 s is 30 frames, counted from frame 2 to frame 31. The remaining frames would show a
    // second firing.
    EXPECT_EQ(stage.clock->rings, std::vector<uint64_t>{31});
    EXPECT_FALSE(stage.clock->isScheduled(&Clock::ring));
}

TEST(Scheduler, ReschedulingBeforeItFiresMovesItToTheNewTime) {
    Stage stage;
    stage.clock->scheduleOnce(&Clock::ring, 0.5f);
    stage.harness.advanceFrames(20);
    stage.clock->scheduleOnce(&Clock::ring, 0.25f);
    stage.harness.advanceFrames(60);
    // The second call comes after frame 21, and 0.25 s is 15 frames. The first timer would have
    // rung on frame 31, so its absence shows that it was replaced.
    EXPECT_EQ(stage.clock->rings, std::vector<uint64_t>{21 + 15});
}

TEST(Scheduler, RepeatingTimerFiresTheGivenNumberOfTimes) {
    Stage stage;
    // Two repeats make three firings. With no delay the first waits a full interval of 15 frames,
    // hence 16, 31 and 46; a fourth would fall on 61, well inside the 120 frames.
    stage.clock->schedule(&Clock::ring, 0.25f, 2, 0);
    stage.harness.advanceFrames(120);
    EXPECT_EQ(stage.clock->rings, (std::vector<uint64_t>{16, 31, 46}));
}

TEST(Scheduler, CallbackMayCancelAnotherTimerDueOnTheSameFrame) {
    Stage stage;
    // The ring was scheduled first and so fires first on frame 31. The other timer is due on that
    // same frame and has to be skipped although the loop has yet to reach it.
    stage.clock->onRing = [&] { stage.clock->unschedule(&Clock::other); };
    stage.clock->scheduleOnce(&Clock::ring, 0.5f);
    stage.clock->scheduleOnce(&Clock::other, 0.5f);
    stage.harness.advanceFrames(60);
    EXPECT_EQ(stage.clock->rings.size(), 1u);
    EXPECT_TRUE(stage.clock->others.empty());
}

TEST(Scheduler, CallbackMayScheduleItselfAgain) {
    Stage stage;
    stage.clock->onRing = [&] {
        // The finished timer leaves the pending set before its callback, so the new one under the
        // same key is not cancelled with it. It counts from the next frame, which puts each ring 6
        // frames after the last.
        if (stage.clock->rings.size() < 3) stage.clock->scheduleOnce(&Clock::ring, 0.1f);
    };
    stage.clock->scheduleOnce(&Clock::ring, 0.1f);
    stage.harness.advanceFrames(60);
    EXPECT_EQ(stage.clock->rings, (std::vector<uint64_t>{7, 13, 19}));
}

TEST(Scheduler, CallbackMayRemoveItsOwnNodeOrReplaceTheScene) {
    Stage stage;
    // The running function belongs to the clock that it removes, and the scheduler is still inside
    // its timer loop at that point.
    stage.clock->onRing = [&] {
        stage.harness.engine().sceneManager().replaceScene(Scene::create());
        stage.clock->removeFromParent();
    };
    stage.clock->scheduleOnce(&Clock::ring, 0.1f);
    stage.clock->scheduleOnce(&Clock::other, 0.1f);
    stage.harness.advanceFrames(30);
    // There is no value to compare: the test passes if the frames after the removal run through.
    SUCCEED() << "no crash; removal with cleanup cancels the other timer";
}

TEST(Scheduler, NodesThatAreNotRunningAndAPausedSceneManagerCountNoTime) {
    Stage stage;
    // Without this reference the clock, which has no parent yet, would not be kept alive for the
    // 60 frames.
    RefPtr<Clock> loose(Clock::create());  // kept past the frame that made it
    loose->scheduleOnce(&Clock::ring, 0.5f);
    stage.harness.advanceFrames(60);
    EXPECT_TRUE(loose->rings.empty());
    stage.clock->addChild(loose.get());  // frame 61: starts counting
    stage.harness.engine().sceneManager().pause();
    stage.harness.advanceFrames(60);
    EXPECT_TRUE(loose->rings.empty());
    stage.harness.engine().sceneManager().resume();
    stage.harness.advanceFrames(30);
    // The total goes on counting while paused: 61 + 60 paused frames gives 121, and the full
    // 30-frame delay after resuming gives 151. Time neither off the scene nor under the pause was
    // credited.
    EXPECT_EQ(loose->rings, std::vector<uint64_t>{151});
}

TEST(Scheduler, ParameterlessMemberTimersAreKeyedByTheMemberItself) {
    Stage stage;
    Clock& clock = *stage.clock;
    clock.scheduleOnce(&Clock::chime, 0.5f);
    clock.scheduleOnce(&Clock::ring, 0.5f);
    EXPECT_TRUE(clock.isScheduled(&Clock::chime));
    stage.harness.advanceFrames(10);
    clock.scheduleOnce(&Clock::chime, 0.25f);  // replaces the pending one
    stage.harness.advanceFrames(60);
    // Rescheduled after frame 11, so 15 frames later is 26; the first chime would have come on 31.
    EXPECT_EQ(clock.chimes, std::vector<uint64_t>{11 + 15});
    EXPECT_EQ(clock.rings, std::vector<uint64_t>{31}) << "a separate timer from the chime";
    clock.scheduleOnce(&Clock::chime, 0.1f);
    clock.scheduleOnce(&Clock::ring, 0.1f);
    clock.unschedule(&Clock::chime);
    EXPECT_FALSE(clock.isScheduled(&Clock::chime));
    EXPECT_TRUE(clock.isScheduled(&Clock::ring)) << "cancelling the chime leaves the ring";
    stage.harness.advanceFrames(30);
    // One chime from the first part and none from the cancelled timer, while the ring gets its
    // second firing.
    EXPECT_EQ(clock.chimes.size(), 1u);
    EXPECT_EQ(clock.rings.size(), 2u);
}

TEST(Scheduler, NamedLambdaTimersFollowTheSameRules) {
    Stage stage;
    int fired = 0;
    stage.clock->scheduleOnce([&](float) { ++fired; }, 0.2f, "beep");
    // The key is the name alone, so a different lambda under "beep" still replaces the first. Had
    // both fired, the sum would be 11.
    stage.clock->scheduleOnce([&](float) { fired += 10; }, 0.3f, "beep");
    EXPECT_TRUE(stage.clock->isScheduled("beep"));
    stage.harness.advanceFrames(60);
    EXPECT_EQ(fired, 10);
}

// One frame's callbacks that add many timers (the scheduler's lists grow under the loop) and cancel
// every timer and the update of the node running them: what was added first counts time on the next
// frame, what was cancelled never runs, and the other node's timers due that frame still fire.
TEST(Scheduler, CallbacksMayAddManyTimersAndCancelTheirOwnNodesInTheSameFrame) {
    Stage stage;
    Clock* neighbour = Clock::create();
    stage.clock->getParent()->addChild(neighbour);
    const auto frame = [&] { return stage.harness.engine().sceneManager().getTotalFrames(); };
    std::vector<uint64_t> added;
    int updates = 0;
    stage.clock->onRing = [&] {
        // Adding this many makes the timer list reallocate while the scheduler is looping over it,
        // before it reaches the neighbour's own timer due on this frame.
        for (int i = 0; i < 200; ++i)
            neighbour->scheduleOnce([&](float) { added.push_back(frame()); }, 0.1f,
                                    "added" + std::to_string(i));
        neighbour->scheduleUpdate();
        // Comes after the clock's update has run on this frame, so the cancel takes effect from
        // frame 32.
        stage.clock->unscheduleAllCallbacks();
    };
    stage.clock->scheduleOnce(&Clock::ring, 0.5f);
    stage.clock->scheduleOnce(&Clock::other, 0.5f);  // due on the ring's frame, after it: cancelled
    neighbour->scheduleOnce(&Clock::other, 0.5f);    // due then too: fires
    // Registered with the clock as its target, so cancelling the clock's callbacks takes this
    // update along with the timers.
    stage.harness.engine().scheduler().scheduleUpdate(
        stage.clock, 0, [&](float) { ++updates; }, false);
    stage.harness.advanceFrames(60);
    EXPECT_EQ(stage.clock->rings, std::vector<uint64_t>{31});
    EXPECT_TRUE(stage.clock->others.empty());
    EXPECT_EQ(neighbour->others, std::vector<uint64_t>{31});
    EXPECT_EQ(updates, 30) << "frames 2 to 31: the ring's frame runs the update before the timers";
    // Added on frame 31, they first count on 32, and 0.1 s is 6 frames, so all 200 fire on frame
    // 37.
    EXPECT_EQ(added, std::vector<uint64_t>(200, 31 + 6));
    // One-shots leave the count as they fire and cancelled timers at once; the neighbour's update
    // is still scheduled but is not a timer.
    EXPECT_EQ(stage.harness.engine().scheduler().timerCount(), 0u);
}

}  // namespace
