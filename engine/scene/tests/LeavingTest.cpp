// A scene on its way out: from the replace on it is leaving (nothing should start a sound from it),
// once its exit transition starts its timers no longer fire while its actions run on; the acting node
// names whose timer, action or listener runs. And a root cannot be added under its own descendant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/SceneManager.h"
#include "engine/director/Transition.h"
#include "engine/harness/Harness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Listeners.h"
#include "engine/scene/Layer.h"

namespace {

using engine::testing::Harness;
using namespace engine;

// The child carries a timer and an action that both wait 0.5 s, so whatever differs in the result
// comes from how a leaving scene treats the two kinds, not from timing.
TEST(Leaving, FromTheReplaceOnTheSceneIsLeavingAndAfterItsExitStartsItsTimersStopWhileItsActionsRunOn) {
    Harness harness;
    Scene* leaving = Scene::create();
    Node* child = Node::create();
    leaving->addChild(child);
    harness.runScene(leaving);
    harness.advanceFrames(1);

    std::vector<std::string> fired;
    Node* actingInAction = nullptr;
    child->scheduleOnce([&](float) { fired.push_back("leaving timer"); }, 0.5f, "timer");
    child->runAction(Sequence::create({Delay::create(0.5f), Call::create([&] {
                                           fired.push_back("leaving action");
                                           actingInAction = actingNode();
                                       })}));
    Scene* incoming = Scene::create();
    Node* newcomer = Node::create();
    incoming->addChild(newcomer);
    // Scheduled while the newcomer is not running yet, so this timer is held until the node enters
    // with its scene.
    newcomer->scheduleOnce([&](float) { fired.push_back("incoming timer"); }, 0.5f, "timer");

    EXPECT_FALSE(child->isLeaving());
    context().sceneManager().replaceScene(TransitionFade::create(1.0f, incoming));
    // The child itself was never marked; it answers for the scene above it. No frame has passed
    // since the replace, so the exit transition has not started yet.
    EXPECT_TRUE(child->isLeaving());
    EXPECT_FALSE(child->hasExitStarted());
    harness.advance(2.0);
    // Two seconds cover the 1 s fade and both waits. "leaving timer" must be absent: its 0.5 s
    // would have ended after the exit started.
    EXPECT_EQ(fired, (std::vector<std::string>{"leaving action", "incoming timer"}));
    EXPECT_EQ(actingInAction, child);
    EXPECT_FALSE(newcomer->isLeaving());
    EXPECT_EQ(actingNode(), nullptr);  // between callbacks
}

TEST(Leaving, AnInputListenerActsForItsNodeAndANodeAddedToALeavingSceneIsLeavingToo) {
    Harness harness;
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    layer->setContentSize({1024, 768});
    scene->addChild(layer);
    harness.runScene(scene);
    harness.advanceFrames(1);
    Node* acting = nullptr;
    auto* touches = TouchListener::create();
    touches->onTouchBegan = [&](Touch*, Event*) {
        acting = actingNode();
        return true;
    };
    context().events().addEventListenerWithSceneGraphPriority(touches, layer);
    harness.tap({100, 100});
    EXPECT_EQ(acting, layer);

    // Marks the layer alone. The late child enters at once because the layer runs, and entering
    // ends a node's own leaving state, so its answer has to come from the layer. The scene stays
    // unaffected since the state is looked up towards the root, not down.
    layer->beginLeaving();
    Node* late = Node::create();
    layer->addChild(late);
    EXPECT_TRUE(late->isLeaving());
    EXPECT_FALSE(scene->isLeaving());
}

TEST(Leaving, ARootAddedUnderItsOwnDescendantIsRefusedWithALineNamingBoth) {
    Harness harness;
    Node* root = Node::create();
    root->setName("root");
    Node* child = Node::create();
    Node* grandchild = Node::create();
    grandchild->setName("grandchild");
    root->addChild(child);
    child->addChild(grandchild);
    // Accepting this would close a loop, root to child to grandchild and back to root, leaving the
    // tree with no root. The checks below confirm that neither end of the refused link was
    // changed.
    grandchild->addChild(root);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_TRUE(grandchild->getChildren().empty());
    EXPECT_EQ(grandchild->getSceneRoot(), root);
    EXPECT_TRUE(
        harness.log().contains("addChild: engine::Node \"root\" is an ancestor of engine::Node "
                               "\"grandchild\" and cannot be its child"));
    // Refused even though the child is already under this very parent. The parent has no name, so
    // the log line shows its class alone.
    child->addChild(grandchild);
    EXPECT_TRUE(harness.log().contains(
        "addChild: engine::Node \"grandchild\" already has a parent (engine::Node); remove it first"));
}

}  // namespace
