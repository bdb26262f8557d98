// Crossfades between animations on a track, stepped at 1/60 s: bone a keyed at x -10 by "left" and
// +10 by "right"; "up" keys only bone b (y 10). Without a mix duration the switch is immediate.
#include <gtest/gtest.h>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {
namespace {

constexpr const char* kMixJson = R"({"bones": [{"name": "a"}, {"name": "b"}],
  "animations": {
    "left": {"bones": {"a": {"translate": [{"x": -10}, {"time": 1, "x": -10}]}}},
    "right": {"bones": {"a": {"translate": [{"x": 10}, {"time": 1, "x": 10}]}}},
    "up": {"bones": {"b": {"translate": [{"y": 10}, {"time": 1, "y": 10}]}}}}})";

struct Mix : ::testing::Test {
    std::shared_ptr<const SkeletonData> data = readSkeletonJson(kMixJson, "mix.json", nullptr, 1);
    Skeleton skeleton{data};
    AnimationState state{data};
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            state.update(1.0f / 60);
            state.apply(skeleton);
        }
    }
    float ax() const { return skeleton.findBone("a")->local().x; }
    float by() const { return skeleton.findBone("b")->local().y; }
};

TEST_F(Mix, WithoutAMixDurationTheSwitchIsImmediate) {
    state.setAnimation(0, "left", true);
    frames(10);
    EXPECT_EQ(state.defaultMix(), 0.0f);
    state.setAnimation(0, "right", true);
    frames(1);
    EXPECT_EQ(ax(), 10.0f);
    EXPECT_EQ(state.getCurrent(0)->mixingFrom(), nullptr);
}

TEST_F(Mix, APairsMixCrossfadesWhatBothKeyAndFadesWhatOnlyTheOldKeys) {
    ASSERT_TRUE(state.setMix("left", "right", 0.5f));
    ASSERT_TRUE(state.setMix("left", "up", 0.5f));
    struct Case {
        const char* next;
        float ax, by;  // after 0.25 s of the mix
    };
    for (const Case& c : {Case{"right", 0, 0}, Case{"up", -5, 5}}) {
        SCOPED_TRACE(c.next);
        skeleton.setToSetupPose();
        state.setAnimation(0, "left", true);
        frames(10);
        EXPECT_EQ(ax(), -10.0f);
        state.setAnimation(0, c.next, true);
        state.apply(skeleton);  // the first frame of the mix is still the old pose
        EXPECT_EQ(ax(), -10.0f);
        frames(15);
        EXPECT_NEAR(ax(), c.ax, 1e-4f);
        EXPECT_NEAR(by(), c.by, 1e-4f);
        ASSERT_NE(state.getCurrent(0)->mixingFrom(), nullptr);
        frames(16);  // past 0.5 s: the old entry is gone and its keys are back at the setup pose
        EXPECT_EQ(state.getCurrent(0)->mixingFrom(), nullptr);
        frames(1);
        EXPECT_EQ(ax(), c.ax == 0 ? 10.0f : 0.0f);
        EXPECT_EQ(by(), c.by == 0 ? 0.0f : 10.0f);
    }
}

TEST_F(Mix, TheDefaultMixAppliesToEveryPairAndQueuedEntriesStartThatMuchEarlier) {
    state.setDefaultMix(0.25f);
    state.setAnimation(0, "left", false);
    state.addAnimation(0, "up", false, 0);
    frames(44);  // 0.733 s: left still plays
    EXPECT_EQ(state.getCurrent(0)->name(), "left");
    frames(2);  // 0.767 s: up started at 0.75 s, 0.25 s before left's end, and fades in
    EXPECT_EQ(state.getCurrent(0)->name(), "up");
    EXPECT_NE(state.getCurrent(0)->mixingFrom(), nullptr);
    EXPECT_GT(by(), 0.0f);
    EXPECT_LT(by(), 10.0f);
}

TEST_F(Mix, ClearingDuringAMixLeavesThePoseAndDropsBothEntries) {
    state.setDefaultMix(0.5f);
    state.setAnimation(0, "left", true);
    frames(2);
    state.setAnimation(0, "right", true);
    frames(15);
    const float during = ax();
    state.clearTrack(0);
    frames(5);
    EXPECT_EQ(ax(), during);
    EXPECT_EQ(state.getCurrent(0), nullptr);
}

}  // namespace
}  // namespace engine
