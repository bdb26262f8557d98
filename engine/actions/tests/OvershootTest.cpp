// Containers under eases that overshoot (back-out past 1, back-in below 0) pass the overshoot on as
// one action under that ease would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/harness/Harness.h"
#include "engine/scene/Layer.h"

namespace {

using engine::testing::Harness;
using namespace engine;

// Compares containers of actions under eases that leave the range 0 to 1 with the result one plain
// action would give. The stage runs a scene for one frame and then hands out nodes, so actions
// started together on several nodes see the same frames. One test follows the extremes of a
// two-step scale, the other runs a container and a single turn side by side and compares them on
// each frame.
struct Stage {
    Harness harness;
    // Created after the harness, because members are initialised in the order they are declared.
    Scene* scene = Scene::create();
    Stage() {
        harness.runScene(scene);
        harness.advanceFrames(1);
    }
    Node* add() {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
};

TEST(Overshoot, TheTapPopOvershootsBelowItsRestingScaleAndSettlesExactly) {
    Stage stage;
    Node* node = stage.add();
    // Back-out carries the progress to about 1.1. The second step covers 0.5 to 1, so it receives
    // (1.1 - 0.5) / 0.5 = 1.2 of its own range. The two steps take 0.4 s together, the 24 frames
    // of the loop.
    node->runAction(EaseBackOut::create(
        Sequence::create({ScaleTo::create(0.2f, 1.1f, 1.1f), ScaleTo::create(0.2f, 1.0f, 1.0f)})));
    float lowest = 1;
    float highest = 1;
    for (int frame = 0; frame < 24; ++frame) {
        stage.harness.advanceFrames(1);
        lowest = std::min(lowest, node->getScale());
        highest = std::max(highest, node->getScale());
    }
    EXPECT_NEAR(lowest, 0.98f, 0.005f) << "the second step takes the overshoot: 1.1 - 0.1 * 1.2";
    // The first step's peak of 1.1 may fall between two frames, so the highest sampled value is
    // allowed to be a little lower.
    EXPECT_GT(highest, 1.09f);
    EXPECT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Containers of linear turns that add up to one turn of 360 degrees in 1 s, with calls around them:
// under any ease each must turn exactly as RotateBy(1 s, 360) under that ease, and call once.
TEST(Overshoot, ContainersUnderAnOvershootingEaseTurnAsOneActionWould) {
    using Ease = std::function<IntervalAction*(IntervalAction*)>;
    const std::pair<const char*, Ease> eases[] = {
        {"back-out", [](IntervalAction* a) { return EaseBackOut::create(a); }},
        {"back-in", [](IntervalAction* a) { return EaseBackIn::create(a); }},
    };
    using Make = std::function<IntervalAction*(std::function<void()>)>;
    const std::pair<const char*, Make> containers[] = {
        {"sequence of two halves, then a call",
         [](auto call) {
             return Sequence::create(
                 {RotateBy::create(0.5f, 180), RotateBy::create(0.5f, 180), Call::create(call)});
         }},
        {"a call, then a sequence of two halves",
         [](auto call) {
             return Sequence::create(
                 {Call::create(call), RotateBy::create(0.5f, 180), RotateBy::create(0.5f, 180)});
         }},
        {"spawn of the turn, a shorter scale and a call",
         [](auto call) {
             return Spawn::create(
                 {RotateBy::create(1.0f, 360), ScaleTo::create(0.5f, 2, 2), Call::create(call)});
         }},
        {"repeat of four quarters, then a call",
         [](auto call) {
             return Sequence::create({Repeat::create(RotateBy::create(0.25f, 90), 4), Call::create(call)});
         }},
        {"a call, then the turn under a linear ease of its own",
         [](auto call) {
             // A rate of 1 leaves the progress as it is, so this case checks that a nested ease
             // also lets values outside 0 to 1 through.
             return Sequence::create({Call::create(call), EaseIn::create(RotateBy::create(1.0f, 360), 1.0f)});
         }},
    };
    for (const auto& [easeName, ease] : eases) {
        for (const auto& [containerName, make] : containers) {
            SCOPED_TRACE(std::string(containerName) + " under " + easeName);
            Stage stage;
            // Both nodes belong to one scene and get their actions before the next frame, so their
            // rotations can be compared frame by frame.
            Node* single = stage.add();
            Node* contained = stage.add();
            int calls = 0;
            single->runAction(ease(RotateBy::create(1.0f, 360)));
            contained->runAction(ease(make([&] { ++calls; })));
            float furthest = 0;
            for (int frame = 1; frame <= 60; ++frame) {
                stage.harness.advanceFrames(1);
                if (std::abs(contained->getRotation() - single->getRotation()) > 1e-3f) {
                    ADD_FAILURE() << "frame " << frame << ": " << contained->getRotation() << " instead of "
                                  << single->getRotation();
                    // One report is enough: once the two have parted, the remaining frames would
                    // probably repeat the failure.
                    break;
                }
                // Measures the distance from the middle of the turn. Between 0 and 360 degrees it
                // is at most 180, so more than 190 means the turn went above 370 or below -10.
                furthest = std::max(furthest, std::abs(single->getRotation() - 180.0f));
            }
            EXPECT_GT(furthest, 190.0f) << "the ease overshoots past one end";
            EXPECT_EQ(contained->getRotation(), 360.0f);
            // Under these eases the progress passes an end of the range and comes back, and the
            // call must not be repeated on the way.
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(contained->getNumberOfRunningActions(), 0u);
        }
    }
}

}  // namespace
