// Timers: when they fire, re-scheduling, cancelling from callbacks, pausing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/scene/Layer.h"

namespace {

using engine::testing::Harness;
using namespace engine;

class Clock : public Layer {
public:
    static Clock* create() { return createObject<Clock>(); }
    std::vector<uint64_t> rings;
    std::vector<uint64_t> others;
    std::function<void()> onRing;
    void ring(float) {
        rings.push_back(context().sceneManager().getTotalFrames());
        if (onRing) onRing();
    }
    void other(float) { others.push_back(context().sceneManager().getTotalFrames()); }
    std::vector<uint64_t> chimes;
    void chime() { chimes.push_back(context().sceneManager().getTotalFrames()); }
};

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
    EXPECT_EQ(stage.clock->rings, std::vector<uint64_t>{31});
    EXPECT_FALSE(stage.clock->isScheduled(&Clock::ring));
}

TEST(Scheduler, ReschedulingBeforeItFiresMovesItToTheNewTime) {
    Stage stage;
    stage.clock->scheduleOnce(&Clock::ring, 0.5f);
    stage.harness.advanceFrames(20);
    stage.clock->scheduleOnce(&Clock::ring, 0.25f);
    stage.harness.advanceFrames(60);
    EXPECT_EQ(stage.clock->rings, std::vector<uint64_t>{21 + 15});
}

TEST(Scheduler, RepeatingTimerFiresTheGivenNumberOfTimes) {
    Stage stage;
    stage.clock->schedule(&Clock::ring, 0.25f, 2, 0);
    stage.harness.advanceFrames(120);
    EXPECT_EQ(stage.clock->rings, (std::vector<uint64_t>{16, 31, 46}));
}

TEST(Scheduler, CallbackMayCancelAnotherTimerDueOnTheSameFrame) {
    Stage stage;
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
        if (stage.clock->rings.size() < 3) stage.clock->scheduleOnce(&Clock::ring, 0.1f);
    };
    stage.clock->scheduleOnce(&Clock::ring, 0.1f);
    stage.harness.advanceFrames(60);
    EXPECT_EQ(stage.clock->rings, (std::vector<uint64_t>{7, 13, 19}));
}

TEST(Scheduler, CallbackMayRemoveItsOwnNodeOrReplaceTheScene) {
    Stage stage;
    stage.clock->onRing = [&] {
        stage.harness.engine().sceneManager().replaceScene(Scene::create());
        stage.clock->removeFromParent();
    };
    stage.clock->scheduleOnce(&Clock::ring, 0.1f);
    stage.clock->scheduleOnce(&Clock::other, 0.1f);
    stage.harness.advanceFrames(30);
    SUCCEED() << "no crash; removal with cleanup cancels the other timer";
}

TEST(Scheduler, NodesThatAreNotRunningAndAPausedSceneManagerCountNoTime) {
    Stage stage;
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
    EXPECT_EQ(clock.chimes, std::vector<uint64_t>{11 + 15});
    EXPECT_EQ(clock.rings, std::vector<uint64_t>{31}) << "a separate timer from the chime";
    clock.scheduleOnce(&Clock::chime, 0.1f);
    clock.scheduleOnce(&Clock::ring, 0.1f);
    clock.unschedule(&Clock::chime);
    EXPECT_FALSE(clock.isScheduled(&Clock::chime));
    EXPECT_TRUE(clock.isScheduled(&Clock::ring)) << "cancelling the chime leaves the ring";
    stage.harness.advanceFrames(30);
    EXPECT_EQ(clock.chimes.size(), 1u);
    EXPECT_EQ(clock.rings.size(), 2u);
}

TEST(Scheduler, NamedLambdaTimersFollowTheSameRules) {
    Stage stage;
    int fired = 0;
    stage.clock->scheduleOnce([&](float) { ++fired; }, 0.2f, "beep");
    stage.clock->scheduleOnce([&](float) { fired += 10; }, 0.3f, "beep");
    EXPECT_TRUE(stage.clock->isScheduled("beep"));
    stage.harness.advanceFrames(60);
    EXPECT_EQ(fired, 10);
}

}  // namespace
