// Touch and key delivery: order, claiming, swallowing, the enable switch, changes during dispatch.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/director/SceneManager.h"
#include "engine/director/Transition.h"
#include "engine/harness/Harness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"

namespace {

using engine::testing::Harness;
using namespace engine;

// A running scene and a journal that the listeners append to, so that one string comparison checks
// who heard what and in which order. The callbacks keep a pointer to this Stage, so it must stay
// where it is while they can be called.
struct Stage {
    Harness harness;
    Scene* scene = nullptr;
    std::string journal;
    Stage() {
        scene = Scene::create();
        harness.runScene(scene);
        // One frame is stepped so that the scene is running before any touch: listeners of nodes
        // outside the running scene get none.
        harness.advanceFrames(1);
    }
    // A node with a touch listener that writes "<name>:<phase> " and claims per `claims`.
    TouchListener* listen(const std::string& name, Node* parent, int z, bool claims, bool swallow) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        auto* listener = TouchListener::create();
        listener->setSwallowTouches(swallow);
        // The name and the claim are captured by value, because the callback runs long after
        // listen has returned.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            journal += name + ":began ";
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { journal += name + ":moved "; };
        listener->onTouchEnded = [this, name](Touch*, Event*) { journal += name + ":ended "; };
        harness.engine().events().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
};

TEST(Input, TheNodeDrawnOnTopGetsTheTouchFirstAndMaySwallowIt) {
    Stage stage;
    stage.listen("below", stage.scene, 0, true, false);
    stage.listen("above", stage.scene, 0, true, true);  // same z, later: drawn above
    stage.listen("back", stage.scene, -1, true, false);
    stage.harness.drag({{10, 10}, {20, 20}});
    // "above" claims and swallows, so neither "below" nor "back" hears even the began. The two
    // drag points give one began, one moved and one ended.
    EXPECT_EQ(stage.journal, "above:began above:moved above:ended ");
}

TEST(Input, ANodeRaisedToASiblingsZIsTouchedBeforeIt) {
    Stage stage;
    stage.listen("tool", stage.scene, 0, true, true);
    stage.listen("cover", stage.scene, 5, true, true);
    // This tap goes to "cover" (5 over 0) and has the order used once before it changes, so an
    // order kept from here would show in the second tap.
    stage.harness.tap({10, 10});
    Node* tool = stage.scene->getChildren().front();  // z 0 sorts first
    tool->setLocalZOrder(5);
    stage.harness.tap({10, 10});
    EXPECT_EQ(stage.journal, "cover:began cover:ended tool:began tool:ended ");
}

// Each step changes the tree the steps before it left, then taps once. All listeners claim and
// swallow, so just the topmost one may write to the journal.
TEST(Input, TouchOrderFollowsEveryTreeChangeBetweenTouches) {
    Stage stage;
    Scene* scene = stage.scene;
    std::map<std::string, Node*> nodes;
    auto add = [&](const std::string& name, Node* parent, int z) {
        stage.listen(name, parent, z, true, true);
        // The new node is the last child, since each call adds at a z above its siblings. The map
        // holds plain pointers and keeps nothing alive: "b" must not be used once it is removed.
        nodes[name] = parent->getChildren().back();
    };
    add("a", scene, 0);
    add("b", scene, 1);
    Node* panel = Node::create();  // kept by the scene, or by `held` while out of it
    // This reference keeps the panel and its children alive before it is added and while it is out
    // of the scene.
    RefPtr<Node> held(panel);
    add("f", panel, 0);
    add("g", panel, 1);
    // With a at local z 2 and b at 1, a is on top until b's global z of 1 outranks both local
    // values. Inside the panel, g (1) is over f (0) until f is raised to 2.
    const struct {
        const char* change;
        std::function<void()> apply;
        const char* first;
    } steps[] = {
        {"nothing yet", [] {}, "b"},
        {"a raised", [&] { nodes["a"]->setLocalZOrder(2); }, "a"},
        {"b given a global z", [&] { nodes["b"]->setGlobalZOrder(1); }, "b"},
        {"b removed", [&] { nodes["b"]->removeFromParent(); }, "a"},
        {"c added on top", [&] { add("c", scene, 3); }, "c"},
        {"a panel added on top", [&] { scene->addChild(panel, 9); }, "g"},
        {"a change inside the panel", [&] { nodes["f"]->setLocalZOrder(2); }, "f"},
        {"the panel out, changed, back",
         [&] {
             panel->removeFromParentAndCleanup(false);  // keeps its listeners
             // Changed while the panel is outside the scene, so the order must be right on return
             // even though no touch came in between: g (1) is over f (0) again.
             nodes["f"]->setLocalZOrder(0);
             scene->addChild(panel, 9);
         },
         "g"},
    };
    for (const auto& step : steps) {
        step.apply();
        stage.journal.clear();
        stage.harness.tap({10, 10});
        EXPECT_EQ(stage.journal, std::string(step.first) + ":began " + step.first + ":ended ") << step.change;
    }
    Scene* next = Scene::create();
    stage.harness.engine().sceneManager().replaceScene(next);
    // The replacement has taken effect after this frame. The old scene's listeners must no longer
    // get the tap, even though they were never removed by hand.
    stage.harness.advanceFrames(1);
    add("d", next, 0);
    stage.journal.clear();
    stage.harness.tap({10, 10});
    EXPECT_EQ(stage.journal, "d:began d:ended ") << "a new scene";
}

TEST(Input, EveryTouchIsTracedWithItsDesignPointAndTheListenersHoldingIt) {
    Stage stage;
    stage.listen("top", stage.scene, 2, false, false);
    stage.listen("mid", stage.scene, 1, true, false);
    stage.listen("low", stage.scene, 0, true, false);
    stage.harness.drag({{10, 20}, {30.5f, 40}});
    stage.harness.engine().events().setEnabled(false);
    stage.harness.tap({5, 5});  // nobody gets it
    // "top" hears the began but does not claim it, so it is not among the holders; "mid" and "low"
    // are listed top first. Touches are traced even while input is off, then with no holder.
    EXPECT_EQ(stage.harness.trace().texts("touch"), (std::vector<std::string>{
                                                        "touch began x=10 y=20 by=mid,low",
                                                        "touch moved x=30.5 y=40 by=mid,low",
                                                        "touch ended x=30.5 y=40 by=mid,low",
                                                        "touch began x=5 y=5 by=none",
                                                        "touch ended x=5 y=5 by=none",
                                                    }));
}

TEST(Input, OnlyClaimersGetMovesAndEnds) {
    Stage stage;
    stage.listen("top", stage.scene, 2, false, false);
    stage.listen("mid", stage.scene, 1, true, false);
    stage.harness.drag({{10, 10}, {20, 20}});
    // "top" is offered the touch first and declines, so it hears nothing further, and "mid" still
    // gets the whole touch.
    EXPECT_EQ(stage.journal, "top:began mid:began mid:moved mid:ended ");
}

TEST(Input, TheSwitchDropsEverythingWhileOff) {
    Stage stage;
    stage.listen("a", stage.scene, 0, true, false);
    int keys = 0;
    auto* keyboard = KeyboardListener::create();
    // Any other key adds 100, so a final count of 1 proves a single release of Back.
    keyboard->onKeyReleased = [&](KeyCode code, Event*) { keys += code == KeyCode::Back ? 1 : 100; };
    stage.harness.engine().events().addEventListenerWithSceneGraphPriority(keyboard, stage.scene);
    stage.harness.engine().events().setEnabled(false);
    stage.harness.tap({5, 5});
    stage.harness.backKey();
    EXPECT_EQ(stage.journal, "");
    EXPECT_EQ(keys, 0);
    stage.harness.engine().events().setEnabled(true);
    stage.harness.tap({5, 5});
    stage.harness.backKey();
    EXPECT_EQ(stage.journal, "a:began a:ended ");
    EXPECT_EQ(keys, 1);
    // Each change of the switch is traced once; the dropped touch and key add no such entries.
    EXPECT_EQ(stage.harness.trace().count("input off"), 1u);
    EXPECT_EQ(stage.harness.trace().count("input on"), 1u);
}

TEST(Input, ATransitionSwitchesInputOffAndOnAgainAtItsEnd) {
    Stage stage;
    // The transition does not restore this state: input is on at its end even though it was off
    // before it began.
    stage.harness.engine().events().setEnabled(false);  // the leaving scene locked input itself
    Scene* next = Scene::create();
    stage.harness.engine().sceneManager().replaceScene(TransitionFade::create(0.5f, next));
    // At 60 frames a second the 0.5 s fade lasts 30 frames, so 15 is halfway and 35 is past the
    // end.
    stage.harness.advanceFrames(15);
    EXPECT_FALSE(stage.harness.engine().events().isEnabled());
    stage.harness.advanceFrames(20);
    EXPECT_EQ(stage.harness.engine().sceneManager().getRunningScene(), next);
    EXPECT_TRUE(stage.harness.engine().events().isEnabled());
}

TEST(Input, ListenersAddedOrRemovedDuringADispatchTakeEffectSafely) {
    Stage stage;
    TouchListener* self = stage.listen("self", stage.scene, 1, false, false);
    Node* holder = Node::create();
    stage.scene->addChild(holder);
    // Replaces the callback set by listen. It returns false, so the touch would go on down to
    // "doomed" if that listener were still there.
    self->onTouchBegan = [&](Touch*, Event*) {
        stage.journal += "self:began ";
        // The listener goes while its own callback is running, so the dispatcher must keep it
        // alive until the callback returns.
        stage.harness.engine().events().removeEventListener(self);
        stage.listen("late", stage.scene, 5, true, false);
        holder->removeFromParent();  // takes the next listener with it
        return false;
    };
    auto* doomed = TouchListener::create();
    doomed->onTouchBegan = [&](Touch*, Event*) {
        stage.journal += "doomed:began ";
        return true;
    };
    stage.harness.engine().events().addEventListenerWithSceneGraphPriority(doomed, holder);
    stage.harness.tap({1, 1});
    // "late" sits higher (z 5) but came after the dispatch began, so it waits for the next touch;
    // "doomed" went with its node before its turn.
    EXPECT_EQ(stage.journal, "self:began ");
    stage.journal.clear();
    stage.harness.tap({1, 1});
    EXPECT_EQ(stage.journal, "late:began late:ended ");
}

TEST(Input, ListenersOfNodesOutsideTheRunningSceneHearNothing) {
    Stage stage;
    Node* loose = Node::create();
    // Held by hand because the node starts and ends outside the tree; the release at the end gives
    // this reference back.
    loose->retain();
    auto* listener = TouchListener::create();
    int began = 0;
    // The comma counts the touch and then returns true to claim it.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++began, true; };
    stage.harness.engine().events().addEventListenerWithSceneGraphPriority(listener, loose);
    stage.harness.tap({1, 1});
    EXPECT_EQ(began, 0);
    stage.scene->addChild(loose);
    stage.harness.tap({1, 1});
    EXPECT_EQ(began, 1);
    loose->removeFromParent();
    // A plain removeFromParent cleans the node up and so drops its listener, unlike
    // removeFromParentAndCleanup(false), which keeps it.
    EXPECT_EQ(stage.harness.engine().events().listenerCount(), 0u) << "cleanup removes the listener";
    loose->release();
}

TEST(Input, ViewPositionsBecomeDesignPointsThroughTheExactFit) {
    Harness::Options options;
    options.frameSize = {2048, 1024};  // twice as wide, 4/3 as high as the design
    Harness harness(options);
    Scene* scene = Scene::create();
    harness.runScene(scene);
    harness.advanceFrames(1);
    Vec2 seen;
    Vec2 seenInView;
    auto* listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        seen = touch->getLocation();
        seenInView = touch->getLocationInView();
        return false;
    };
    harness.engine().events().addEventListenerWithSceneGraphPriority(listener, scene);
    harness.engine().events().touchBegan({512, 256});
    EXPECT_EQ(seenInView, Vec2(512, 256));
    // x is 512 * 1024 / 2048 = 256. y is 256 * 768 / 1024 = 192 from the top, and 768 - 192 = 576
    // from the bottom.
    EXPECT_EQ(seen, Vec2(256, 768 - 192));
    // The harness takes design points, unlike touchBegan, so the listener must read back the same
    // numbers after the way through view coordinates.
    harness.tap({100, 700});
    EXPECT_EQ(seen, Vec2(100, 700));
}

}  // namespace
