// Callbacks that tear down what is running them: must not crash (run under ASan/UBSan in CI).
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/scene/Layer.h"

namespace {

using engine::testing::Harness;
using namespace engine;

// The callback stops the sequence it is running in. The counter catches an instant step that still
// runs after it, and the position catches a timed one.
TEST(ActionReentrancy, CallbackThatStopsItsOwnNodesActionsEndsTheSequenceThere) {
    Harness harness;
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    harness.runScene(scene);
    int after = 0;
    node->runAction(Sequence::create({Delay::create(0.1f), Call::create([node] { node->stopAllActions(); }),
                                      Call::create([&] { ++after; }), MoveBy::create(0.2f, {50, 0})}));
    // A second, unrelated action: the final count of zero shows that it was dropped too, not just
    // the sequence that made the call.
    node->runAction(RotateBy::create(1.0f, 90));
    harness.advanceFrames(60);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Here the node itself goes away under its running callback. The delay makes that happen in
// mid-sequence, and the counter shows that the next step is not reached.
TEST(ActionReentrancy, CallbackThatRemovesItsOwnNodeMidSequence) {
    Harness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    harness.advanceFrames(1);
    int after = 0;
    {
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(
            Sequence::create({Delay::create(0.1f), Call::create([node] { node->removeFromParent(); }),
                              Call::create([&] { ++after; })}));
        // Only the scene and the action manager hold it now.
    }
    harness.advanceFrames(30);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// The counterpart of the test above: passing false keeps the node's actions, so the second call
// must still run although the node has left the scene.
TEST(ActionReentrancy, CallbackThatRemovesItsNodeWithoutCleanupLetsTheSequenceFinish) {
    Harness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    harness.advanceFrames(1);
    int after = 0;
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(Sequence::create(
        {Call::create([node] { node->removeFromParentAndCleanup(false); }), Call::create([&] { ++after; })}));
    harness.advanceFrames(2);
    EXPECT_EQ(after, 1) << "without cleanup the running sequence is not cut";
}

// One callback replaces the scene, starts an action on a node of the new scene and adds another to
// its own node, which belongs to the old one. The trailing delay keeps the sequence unfinished
// while this happens.
TEST(ActionReentrancy, CallbackThatReplacesTheSceneAndAddsActionsElsewhere) {
    Harness harness;
    Scene* first = Scene::create();
    Node* node = Node::create();
    first->addChild(node);
    harness.runScene(first);
    harness.advanceFrames(1);
    RefPtr<Scene> second(Scene::create());  // used after the frame that made them
    RefPtr<Node> other(Node::create());
    second->addChild(other.get());
    node->runAction(Sequence::create({Delay::create(0.1f), Call::create([&] {
                                          harness.engine().sceneManager().replaceScene(second.get());
                                          other->runAction(MoveBy::create(0.5f, {10, 0}));
                                          node->runAction(RotateBy::create(1, 10));
                                      }),
                                      Delay::create(1.0f)}));
    harness.advanceFrames(10);
    EXPECT_EQ(harness.engine().sceneManager().getRunningScene(), second.get());
    // Long enough for the 0.5 s move, which must complete although it was started from a callback
    // in the outgoing scene.
    harness.advanceFrames(60);
    EXPECT_EQ(other->getPosition(), Vec2(10, 0));
}

TEST(ActionReentrancy, RunningAnActionFromInsideAnotherStartsItNextFrame) {
    Harness harness;
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    harness.runScene(scene);
    harness.advanceFrames(1);
    // The move lasts a single frame, so the position tells exactly which frame it ran in: 0 after
    // the frame that added it, 6 after the next.
    node->runAction(Call::create([node] { node->runAction(MoveBy::create(1.0f / 60.0f, {6, 0})); }));
    harness.advanceFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0)) << "added during the action pass: waits a frame";
    harness.advanceFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(6, 0));
}

}  // namespace
