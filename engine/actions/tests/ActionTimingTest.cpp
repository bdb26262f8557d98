// When actions happen, frame by frame, on the harness's 1/60 s clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/harness/Harness.h"
#include "engine/scene/Layer.h"

namespace {

using engine::testing::Harness;
using namespace engine;

// Checks on which frame actions start, end and call back, and what exact state they leave on a
// node. A test builds its own stage, starts actions on a node and advances the harness by whole
// frames, often stopping one frame short of the end to show that the action still runs. The stage
// spends one frame on the scene change first, so the frame counts in the tests start from zero.
// Where the calls on a child matter, a probe action writes them to a string that the test
// compares.
struct Stage {
    Harness harness;
    Scene* scene = nullptr;
    Node* node = nullptr;
    Stage() {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        harness.runScene(scene);
        harness.advanceFrames(1);  // the scene takes over; time starts counting from here
    }
};

// Records the calls a container makes on its child.
class Probe : public IntervalAction {
public:
    // The journal is borrowed, so it has to outlive every call made on the probe. The probe itself
    // is returned autoreleased, and the caller does not delete it.
    static Probe* create(float seconds, std::string* journal) {
        auto* probe = new Probe();
        probe->initWithDuration(seconds);
        probe->journal_ = journal;
        probe->autorelease();
        return probe;
    }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        *journal_ += "start ";
    }
    void update(float t) override {
        // Only the update that reaches the end is noted; the earlier ones depend on the number of
        // frames and would make the expected string depend on it too.
        if (t >= 1.0f) *journal_ += "end ";
    }
    void stop() override {
        *journal_ += "stop ";
        IntervalAction::stop();
    }

private:
    std::string* journal_ = nullptr;
};

TEST(ActionTiming, DelayThenCallFiresOnTheFrameWhereTheDelayHasPassed) {
    Stage stage;
    int calls = 0;
    stage.node->runAction(Sequence::create({Delay::create(0.5f), Call::create([&] { ++calls; })}));
    stage.harness.advanceFrames(29);
    EXPECT_EQ(calls, 0) << "29 frames are 0.483 s";
    stage.harness.advanceFrames(1);
    EXPECT_EQ(calls, 1) << "the 30th frame completes 0.5 s";
    // Another half second shows that the call is not repeated and that the finished sequence has
    // left the node.
    stage.harness.advanceFrames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stage.node->getNumberOfRunningActions(), 0u);
}

// Three turns of 0.5 s take 1.5 s, which is 90 frames, and add up to 3 * 360 = 1080 degrees. The
// total is not wrapped back into a single turn.
TEST(ActionTiming, RepeatedRotationEndsExactlyOnTime) {
    Stage stage;
    stage.node->runAction(Repeat::create(RotateBy::create(0.5f, 360), 3));
    stage.harness.advanceFrames(89);
    EXPECT_EQ(stage.node->getNumberOfRunningActions(), 1u);
    // After 89 of the 90 frames the node stands near 1068 degrees.
    EXPECT_LT(stage.node->getRotation(), 1080.0f);
    stage.harness.advanceFrames(1);
    // Compared without a tolerance: the last round must land on its end value, free of rounding
    // gathered over 90 frames.
    EXPECT_EQ(stage.node->getRotation(), 1080.0f);
    EXPECT_EQ(stage.node->getNumberOfRunningActions(), 0u);
}

TEST(ActionTiming, EasedMovesReachTheirEndPointExactly) {
    using Wrap = std::function<IntervalAction*(IntervalAction*)>;
    const std::pair<const char*, Wrap> easings[] = {
        {"back out", [](IntervalAction* a) { return EaseBackOut::create(a); }},
        {"back in", [](IntervalAction* a) { return EaseBackIn::create(a); }},
        {"sine out", [](IntervalAction* a) { return EaseSineOut::create(a); }},
        {"ease in 2", [](IntervalAction* a) { return EaseIn::create(a, 2); }},
        {"ease out 3", [](IntervalAction* a) { return EaseOut::create(a, 3); }},
    };
    for (const auto& [name, wrap] : easings) {
        Stage stage;
        stage.node->setPosition(10, 20);
        // Floats cannot hold 333.3 or 77.7 exactly, so adding the difference to the start (10, 20)
        // could round to a neighbouring value. The end point has to come out as it was given.
        stage.node->runAction(wrap(MoveTo::create(1.0f, {333.3f, 77.7f})));
        stage.harness.advanceFrames(30);
        EXPECT_NE(stage.node->getPosition(), Vec2(333.3f, 77.7f)) << name << " at half time";
        stage.harness.advanceFrames(30);
        EXPECT_EQ(stage.node->getPosition(), Vec2(333.3f, 77.7f)) << name;
        EXPECT_EQ(stage.node->getNumberOfRunningActions(), 0u) << name;
    }
}

TEST(ActionTiming, EndStatesOfEveryTimedAction) {
    struct Case {
        const char* name;
        // A factory instead of a ready action, so that each action is made inside the loop, once
        // its own stage exists.
        std::function<FiniteTimeAction*()> make;
        std::function<bool(const Node&)> reached;
    };
    const Case cases[] = {
        {"move by",
         [] {
             // From the start at (100, 100) this gives 100 + 10 = 110 and 100 - 5 = 95.
             return MoveBy::create(0.5f, {10, -5});
         },
         [](const Node& n) { return n.getPosition() == Vec2(110, 95); }},
        {"jump to",
         [] {
             return JumpTo::create(0.5f, {300, 100}, 80, 3);
         },
         [](const Node& n) { return n.getPosition() == Vec2(300, 100); }},
        {"jump by",
         [] {
             return JumpBy::create(0.5f, {50, 0}, 80, 2);
         },
         [](const Node& n) { return n.getPosition() == Vec2(150, 100); }},
        {"scale to", [] { return ScaleTo::create(0.5f, 2.0f, -1.0f); },
         [](const Node& n) { return n.getScaleX() == 2.0f && n.getScaleY() == -1.0f; }},
        {"scale by", [] { return ScaleBy::create(0.5f, 3.0f); },
         [](const Node& n) { return n.getScaleX() == 3.0f && n.getScaleY() == 3.0f; }},
        {"rotate to the short way", [] { return RotateTo::create(0.5f, 350); },
         [](const Node& n) { return n.getRotation() == -10.0f; }},
        {"fade to", [] { return FadeTo::create(0.5f, 128); },
         [](const Node& n) { return n.getOpacity() == 128; }},
        {"fade out", [] { return FadeOut::create(0.5f); }, [](const Node& n) { return n.getOpacity() == 0; }},
        {"spawn",
         [] {
             // The spawn lasts as long as its longer child: the move is over after 15 frames, the
             // fade keeps the whole running until frame 30.
             return Spawn::create({MoveTo::create(0.25f, {1, 2}), FadeTo::create(0.5f, 7)});
         },
         [](const Node& n) { return n.getPosition() == Vec2(1, 2) && n.getOpacity() == 7; }},
        {"place and hide",
         [] {
             // The two instant actions take no time; the delay stretches the sequence to the 0.5 s
             // that the loop below expects of each case.
             return Sequence::create({Place::create({5, 6}), Hide::create(), Delay::create(0.5f)});
         },
         [](const Node& n) { return n.getPosition() == Vec2(5, 6) && !n.isVisible(); }},
    };
    for (const Case& c : cases) {
        Stage stage;
        // The relative cases count from this position, while scale and rotation start from the
        // node's defaults: three times a scale of 1 is 3, and 350 degrees from 0 is reached by
        // turning back to -10.
        stage.node->setPosition(100, 100);
        stage.node->runAction(c.make());
        stage.harness.advanceFrames(29);
        EXPECT_EQ(stage.node->getNumberOfRunningActions(), 1u) << c.name;
        stage.harness.advanceFrames(1);
        EXPECT_TRUE(c.reached(*stage.node)) << c.name;
        EXPECT_EQ(stage.node->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST(ActionTiming, StopRunsWhenTimeIsUpButNotWhenRemovedEarly) {
    {
        Stage stage;
        std::string journal;
        // The delay keeps the sequence alive after the probe's 6 frames, so the stop seen here
        // comes from moving on to the next child, not from the end of the whole sequence.
        stage.node->runAction(Sequence::create({Probe::create(0.1f, &journal), Delay::create(0.1f)}));
        stage.harness.advanceFrames(6);
        EXPECT_EQ(journal, "start end stop ") << "the sequence moved past it";
    }
    {
        Stage stage;
        std::string journal;
        stage.node->runAction(Probe::create(0.5f, &journal));
        // 10 of the probe's 30 frames: it has started but not reached its end, and removal then
        // adds neither "end" nor "stop".
        stage.harness.advanceFrames(10);
        stage.node->stopAllActions();
        stage.harness.advanceFrames(60);
        EXPECT_EQ(journal, "start ");
    }
}

TEST(ActionTiming, InstantActionsAtTheStartHappenOnTheFirstFrame) {
    Stage stage;
    int calls = 0;
    stage.node->runAction(Sequence::create({Call::create([&] { ++calls; }), Delay::create(1.0f)}));
    EXPECT_EQ(calls, 0) << "nothing happens inside runAction";
    stage.harness.advanceFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST(ActionTiming, HugeRepeatCountsNeitherOverflowNorStall) {
    Stage stage;
    int rounds = 0;
    // A two-frame round repeated the largest count there is.
    stage.node->runAction(Repeat::create(
        Sequence::create({Delay::create(2.0f / 60.0f), Call::create([&] { ++rounds; })}), 0xffffffffu));
    // 20 frames hold ten rounds of two frames. The whole repeat lasts about 143 million seconds,
    // where neighbouring floats lie 16 s apart, so progress kept as a float of the total time
    // would lose these rounds.
    stage.harness.advanceFrames(20);
    EXPECT_EQ(rounds, 10);
    EXPECT_EQ(stage.node->getNumberOfRunningActions(), 1u);

    // A zero-length round must not run four billion times in one frame.
    int instant = 0;
    stage.node->runAction(Repeat::create(Call::create([&] { ++instant; }), 4294967294u));
    stage.harness.advanceFrames(2);
    EXPECT_GT(instant, 0);
    // The bound covers both frames together, so the repeat may run 10000 rounds a frame on average
    // and still pass.
    EXPECT_LE(instant, 20000);
}

TEST(ActionTiming, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    Stage stage;
    int calls = 0;
    // Rounds of 0.05 s against frames of 1/60 s: 3 rounds per 9 frames exactly.
    stage.node->runAction(
        RepeatForever::create(Sequence::create({Delay::create(0.05f), Call::create([&] { ++calls; })})));
    stage.harness.advanceFrames(9);
    EXPECT_EQ(calls, 3);
    stage.harness.advanceFrames(60);
    // 69 frames are 1.15 s, or 23 rounds of three frames. If rounding made each round end a frame
    // late and the rest of that frame were dropped, a round would take four frames and only 17
    // would fit.
    EXPECT_EQ(calls, 23);
}

TEST(ActionTiming, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    Stage stage;
    Node* loose = Node::create();
    loose->runAction(MoveBy::create(0.5f, {100, 0}));
    // Twice the length of the move passes without effect. None of it is counted later either:
    // after entering the scene the node still needs the full 30 frames.
    stage.harness.advanceFrames(60);
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    stage.scene->addChild(loose);
    stage.harness.advanceFrames(30);
    EXPECT_EQ(loose->getPosition(), Vec2(100, 0));
}

TEST(ActionTiming, TagsFindAndStopActions) {
    Stage stage;
    Action* a = stage.node->runAction(MoveBy::create(1, {1, 1}));
    a->setTag(5555);
    stage.node->runAction(RotateBy::create(1, 90))->setTag(555);
    EXPECT_EQ(stage.node->getActionByTag(5555), a);
    // The other action's tag, 555, is the beginning of this one, so the tags have to match as
    // whole numbers for one action to remain.
    stage.node->stopActionByTag(5555);
    EXPECT_EQ(stage.node->getActionByTag(5555), nullptr);
    EXPECT_EQ(stage.node->getNumberOfRunningActions(), 1u);
}

}  // namespace
