// Tracks: set, queue, clear, loop, time scale and the events they raise.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/harness/Harness.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/tests/Fixtures.h"

namespace engine {
namespace {

class AnimationStateTest : public ::testing::Test {
protected:
    AnimationStateTest() : data_(skeleton_test::loadChain(false)), skeleton_(data_), state_(data_) {}

    // One frame as the node runs it.
    void step(float seconds) {
        state_.update(seconds);
        state_.apply(skeleton_);
        skeleton_.updateWorldTransform();
    }
    float armRotation() const { return skeleton_.findBone("arm")->rotation(); }
    float faceRotation() const { return skeleton_.findBone("face")->rotation(); }
    std::string currentName(int track) const {
        const TrackEntry* entry = state_.getCurrent(track);
        return entry ? entry->name() : "(none)";
    }

    std::shared_ptr<const SkeletonData> data_;
    Skeleton skeleton_;
    AnimationState state_;
};

TEST_F(AnimationStateTest, SetReplacesAndPutsBackWhatTheOldAnimationKeyed) {
    ASSERT_NE(state_.setAnimation(1, "bend", false), nullptr);
    step(0.5f);
    EXPECT_NEAR(armRotation(), -45, 1e-3f);
    state_.setAnimation(1, "move", false);
    EXPECT_EQ(currentName(1), "move");
    step(0.5f);
    EXPECT_NEAR(armRotation(), -90, 1e-3f);  // "move" does not key the arm: back to its setup
    EXPECT_NEAR(skeleton_.findBone("root")->local().x, 15, 1e-3f);
}

TEST_F(AnimationStateTest, QueuedEntryOnAnEmptyTrackStartsAtOnce) {
    TrackEntry* entry = state_.addAnimation(0, "face", false, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(state_.getCurrent(0), entry);
    step(0.125f);
    EXPECT_NEAR(faceRotation(), 30 + 15, 1e-3f);
}

TEST_F(AnimationStateTest, QueuedEntryOnABusyTrackStartsWhenTheCurrentEnds) {
    state_.setAnimation(1, "face", false);  // 0.25 s
    state_.addAnimation(1, "bend", false, 0);
    step(0.2f);
    EXPECT_EQ(currentName(1), "face");
    step(0.1f);
    EXPECT_EQ(currentName(1), "bend");
    EXPECT_NEAR(state_.getCurrent(1)->trackTime(), 0.05f, 1e-5f);  // the time past the end carries over
    EXPECT_NEAR(armRotation(), -90 + 4.5f, 1e-3f);
    EXPECT_NEAR(faceRotation(), 30, 1e-3f);  // what "face" keyed is back to its setup
}

TEST_F(AnimationStateTest, QueuedAfterALoopWaitsForTheEndOfTheCurrentLoop) {
    state_.setAnimation(1, "face", true);
    step(0.3f);  // into the second loop
    TrackEntry* bend = state_.addAnimation(1, "bend", false, 0);
    EXPECT_FLOAT_EQ(bend->delay(), 0.5f);
    step(0.15f);
    EXPECT_EQ(currentName(1), "face");
    step(0.1f);
    EXPECT_EQ(currentName(1), "bend");
}

TEST_F(AnimationStateTest, PositiveDelayCountsFromThePreviousStart) {
    state_.setAnimation(1, "bend", false);
    state_.addAnimation(1, "face", false, 0.5f);
    step(0.4f);
    EXPECT_EQ(currentName(1), "bend");
    step(0.2f);
    EXPECT_EQ(currentName(1), "face");
    // On an empty track a positive delay is a wait before the entry plays.
    state_.addAnimation(2, "move", false, 0.5f);
    EXPECT_EQ(currentName(2), "move");
    step(0.25f);
    EXPECT_NEAR(skeleton_.findBone("root")->local().x, 10, 1e-4f);
    step(0.5f);
    EXPECT_GT(skeleton_.findBone("root")->local().x, 10);
}

TEST_F(AnimationStateTest, LoopingWrapsAndOnceHoldsTheLastFrame) {
    state_.setAnimation(1, "face", true);
    step(0.3f);
    EXPECT_NEAR(faceRotation(), 30 + 12, 1e-3f);
    EXPECT_NEAR(state_.getCurrent(1)->animationTime(), 0.05f, 1e-5f);
    EXPECT_TRUE(state_.getCurrent(1)->loop());
    state_.setAnimation(1, "face", false);
    step(0.3f);
    EXPECT_NEAR(faceRotation(), 30 + 20, 1e-3f);
    EXPECT_TRUE(state_.getCurrent(1)->isComplete());
    EXPECT_EQ(currentName(1), "face");  // an ended entry stays current until replaced or cleared
}

TEST_F(AnimationStateTest, ClearingLeavesThePoseAndSetupPoseResetsIt) {
    state_.setAnimation(1, "bend", false);
    step(0.5f);
    state_.clearTrack(1);
    EXPECT_EQ(state_.getCurrent(1), nullptr);
    EXPECT_FALSE(state_.apply(skeleton_));
    EXPECT_NEAR(armRotation(), -45, 1e-3f);
    skeleton_.setToSetupPose();
    EXPECT_NEAR(armRotation(), -90, 1e-3f);
}

TEST_F(AnimationStateTest, ClearAllThenQueueOnceThenLoop) {
    state_.setAnimation(0, "move", true);
    state_.setAnimation(1, "bend", true);
    step(0.1f);
    state_.clearTracks();
    EXPECT_EQ(state_.getCurrent(0), nullptr);
    EXPECT_EQ(state_.getCurrent(1), nullptr);
    // The mother's blink-then-idle: the first queued entry starts at once, the loop after it.
    state_.addAnimation(1, "face", false, 0);
    state_.addAnimation(1, "bend", true, 0);
    step(0.2f);
    EXPECT_EQ(currentName(1), "face");
    step(0.1f);
    EXPECT_EQ(currentName(1), "bend");
    step(3.0f);
    EXPECT_EQ(currentName(1), "bend");
}

TEST_F(AnimationStateTest, HigherTracksWinOverLowerOnes) {
    state_.setAnimation(0, "order", true);  // keys the root's rotation to 0
    state_.setAnimation(1, "move", true);   // keys the root's translation
    step(0.5f);
    EXPECT_NEAR(skeleton_.findBone("root")->rotation(), 90, 1e-3f);
    EXPECT_NEAR(skeleton_.findBone("root")->local().x, 15, 1e-3f);
    EXPECT_EQ(skeleton_.drawOrder().front(), 2);  // "order" put the glow first
}

TEST_F(AnimationStateTest, EventsAreHeardOncePerLoopAfterTheUpdate) {
    std::vector<std::string> heard;
    state_.setListener([&](const AnimationEvent& event) {
        static const char* kNames[] = {"start", "end", "complete", "event"};
        heard.push_back(std::string(kNames[static_cast<int>(event.type)]) + ":" + event.animation->name() +
                        (event.key ? ":" + event.key->data->name + std::to_string(event.key->intValue) : ""));
    });
    state_.setAnimation(0, "move", true);
    for (int frame = 0; frame < 160; ++frame) step(1.0f / 60);  // 2.67 s
    state_.setAnimation(0, "bend", false);
    EXPECT_EQ(heard.size(), 6u);  // what the switch raised waits for the next update
    step(1.0f / 60);
    const std::vector<std::string> expected = {"start:move",       "event:move:step7", "complete:move",
                                               "event:move:step7", "complete:move",    "event:move:step7",
                                               "end:move",         "start:bend"};
    EXPECT_EQ(heard, expected);
}

// A listener that changes the tracks while it is being told: clearing tells the ends at once, in the
// middle of the events being handed out, and those after it are still heard, each exactly once; what
// the listener starts is heard on the next update, and later frames' events still arrive.
TEST_F(AnimationStateTest, EventsRaisedByTheListenerAreHeardOnceInOrder) {
    std::vector<std::string> heard;
    bool cleared = false;
    state_.setListener([&](const AnimationEvent& event) {
        static const char* kNames[] = {"start", "end", "complete", "event"};
        heard.push_back(std::string(kNames[static_cast<int>(event.type)]) + ":" + event.animation->name() +
                        ":" + std::to_string(event.track));
        if (event.type == AnimationEventType::Complete && !cleared) {
            cleared = true;
            state_.clearTracks();
            state_.setAnimation(0, "bend", false);
        }
    });
    state_.setAnimation(0, "move", true);
    state_.setAnimation(1, "move", true);
    for (int frame = 0; frame < 600; ++frame) step(1.0f / 60);
    const std::vector<std::string> expected = {
        "start:move:0", "start:move:1", "event:move:0",    "event:move:1", "complete:move:0",
        "end:move:0",   "end:move:1",   "complete:move:1", "start:bend:0", "complete:bend:0"};
    EXPECT_EQ(heard, expected);
}

TEST_F(AnimationStateTest, TimeScalesMultiply) {
    state_.setTimeScale(2);
    TrackEntry* entry = state_.setAnimation(1, "bend", false);
    entry->setTimeScale(0.5f);
    step(0.25f);
    EXPECT_NEAR(entry->trackTime(), 0.25f, 1e-6f);
    state_.setTimeScale(-1);  // ignored
    state_.setTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(state_.timeScale(), 2);
}

TEST_F(AnimationStateTest, BadTimesAreIgnored) {
    TrackEntry* entry = state_.setAnimation(1, "bend", false);
    step(0.5f);
    step(-1.0f);
    step(std::numeric_limits<float>::quiet_NaN());
    step(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(entry->trackTime(), 0.5f);
    EXPECT_NEAR(armRotation(), -45, 1e-3f);
}

TEST(AnimationStateLog, UnknownNamesAndTracksGiveNullAndOneLine) {
    testing::Harness harness;
    auto data = skeleton_test::loadChain(false);
    AnimationState state(data);
    EXPECT_EQ(state.setAnimation(1, "Idle", true), nullptr);
    EXPECT_EQ(state.addAnimation(1, "idle", true, 0), nullptr);
    EXPECT_EQ(state.setAnimation(-1, "bend", true), nullptr);
    EXPECT_EQ(state.setAnimation(AnimationState::kMaxTracks, "bend", true), nullptr);
    EXPECT_EQ(state.getCurrent(1), nullptr);
    EXPECT_TRUE(harness.log().contains("chain.json: setAnimation: no animation named 'Idle'"));
    EXPECT_EQ(harness.log().count("chain.json:"), 4u);
}

}  // namespace
}  // namespace engine
