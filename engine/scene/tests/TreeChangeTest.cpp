// Tree changes made from lifecycle callbacks while the engine walks the tree: nothing is freed under a
// walk, a removed node gets no more calls, and every node that entered exits once (run under ASan).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/director/SceneManager.h"
#include "engine/director/Transition.h"
#include "engine/harness/Harness.h"
#include "engine/scene/Layer.h"

namespace {

using engine::testing::Harness;
using namespace engine;

// What happened to each node, by name; outlives the harness.
struct Ledger {
    // Counts are kept by node name, so two live nodes with the same name would share one record;
    // the trees built here give their nodes distinct names.
    struct Counts {
        int enters = 0;
        int exits = 0;
        int cleanups = 0;
        int destroyed = 0;
        // Stays true once set, since the destructor ORs into it.
        bool destroyedRunning = false;
    };
    std::map<std::string, Counts> nodes;
};

// The two enter hooks fire after Node's own handler has run, the other three before it, so an exit
// or cleanup tidy-up works on a node whose base class has not yet done its part of that step.
enum class Hook { Enter, EnterFinished, ExitStarted, Exit, Cleanup };

// A node that journals its lifecycle and, at one hook, runs a tidy-up once.
class Tidy : public Node {
public:
    static Tidy* create(std::string name, Ledger* ledger) {
        auto* node = new Tidy();
        node->setName(name);
        node->ledger_ = ledger;
        // Makes the record at creation, so a node that gets no callback or is never destroyed
        // still appears, with zeros, and fails the checks.
        ledger->nodes[name];
        node->autorelease();
        return node;
    }
    void tidyAt(Hook hook, std::function<void(Tidy&)> tidy) {
        hook_ = hook;
        tidy_ = std::move(tidy);
    }
    void onEnter() override {
        Node::onEnter();
        ++counts().enters;
        fire(Hook::Enter);
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        fire(Hook::EnterFinished);
    }
    void onExitTransitionDidStart() override {
        fire(Hook::ExitStarted);
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        fire(Hook::Exit);
        // Counted after the hook: if the tidy-up leads to another onExit of this node, both calls
        // count, and exits no longer equals enters.
        ++counts().exits;
        Node::onExit();
    }
    void cleanup() override {
        fire(Hook::Cleanup);
        ++counts().cleanups;
        Node::cleanup();
    }

protected:
    // The Node part is still whole while this body runs, so the name and the running flag can be
    // read.
    ~Tidy() override {
        ++counts().destroyed;
        counts().destroyedRunning |= isRunning();
    }

private:
    Ledger::Counts& counts() { return ledger_->nodes[getName()]; }
    void fire(Hook hook) {
        if (hook != hook_ || !tidy_) return;
        // Moved to a local before the call, so re-entering this node from the tidy-up finds
        // nothing to fire, and the captures live until the call returns. The member is then set to
        // null because a moved-from std::function need not be empty.
        auto tidy = std::move(tidy_);
        tidy_ = nullptr;
        tidy(*this);
    }
    Ledger* ledger_ = nullptr;
    Hook hook_ = Hook::Enter;
    std::function<void(Tidy&)> tidy_;
};

// The tidy-up sits on the node's exit, which comes while the scene is being replaced, and takes
// away the sibling added after it. That sibling could be reached both by the removal and by the
// walk already under way, yet must exit and be destroyed exactly once. The inner block ends the
// harness first, so nodes freed only at its shutdown are counted as well.
TEST(TreeChange, ChildWhoseExitRemovesASiblingWhileTheSceneIsReplaced) {
    Ledger ledger;
    {
        Harness harness;
        Scene* scene = Scene::create();
        Tidy* panel = Tidy::create("panel", &ledger);
        Tidy* first = Tidy::create("first", &ledger);
        Tidy* second = Tidy::create("second", &ledger);
        panel->addChild(first);
        panel->addChild(second);
        scene->addChild(panel);
        first->tidyAt(Hook::Exit, [](Tidy& self) { self.getParent()->removeChildByTag(7); });
        second->setTag(7);
        harness.runScene(scene);
        harness.advanceFrames(1);
        harness.engine().sceneManager().replaceScene(Scene::create());
        harness.advanceFrames(1);
    }
    EXPECT_EQ(ledger.nodes["second"].destroyed, 1);
    EXPECT_EQ(ledger.nodes["second"].exits, 1);
}

enum class Victim { EarlierSibling, LaterSibling, Parent, Self, SceneContent, Scene };
// How the tree comes and goes: with its scene (run, then replaced directly or through a fade), or
// added to and removed from a running scene.
enum class Way { WithTheScene, ThroughAFade, AddedAndRemoved };

// Victims are relative to the node running the tidy-up, and "before" and "after" are the names
// makeTree gives its siblings. At some hooks the node may have no parent any more; the three cases
// that go through the parent then do nothing.
void removeVictim(Tidy& self, Victim victim) {
    Node* parent = self.getParent();
    switch (victim) {
        case Victim::EarlierSibling:
            if (parent) parent->removeChild(parent->getChildByName("before"));
            break;
        case Victim::LaterSibling:
            if (parent) parent->removeChild(parent->getChildByName("after"));
            break;
        case Victim::Parent:
            if (parent) parent->removeFromParent();
            break;
        case Victim::Self:
            self.removeFromParent();
            break;
        case Victim::SceneContent:
            // Takes out the whole tree, including the node whose callback is running and its
            // ancestors.
            self.getSceneRoot()->removeAllChildren();
            break;
        case Victim::Scene:
            context().sceneManager().replaceScene(Scene::create());
            break;
    }
    // The tidy-up goes on using its own node, as game code does after removing things.
    self.setVisible(false);
}

// top -> [before, tidy, after], each with a kid; `tidy` removes the victim at the hook.
Tidy* makeTree(Ledger& ledger, Hook hook, Victim victim) {
    Tidy* top = Tidy::create("top", &ledger);
    // The order matters: "before" precedes the acting node among the children and "after" follows
    // it, which is what the two sibling cases rely on.
    for (const char* name : {"before", "tidy", "after"}) {
        Tidy* node = Tidy::create(name, &ledger);
        // The kids show whether a removal carries through to a whole subtree, giving seven ledger
        // entries per tree.
        node->addChild(Tidy::create(std::string(name) + ".kid", &ledger));
        top->addChild(node);
    }
    // The hook is set before the tree joins a scene, or an onEnter tidy-up would come too late.
    // The victim is captured by value because this function returns long before the hook fires.
    static_cast<Tidy*>(top->getChildByName("tidy"))->tidyAt(hook, [victim](Tidy& self) {
        removeVictim(self, victim);
    });
    return top;
}

// Every node of a running tree runs.
bool everyNodeRuns(const Node& node) {
    if (!node.isRunning()) return false;
    for (const Node* child : node.getChildren()) {
        if (!everyNodeRuns(*child)) return false;
    }
    return true;
}

// Plays one combination from entry to shutdown. The harness is local, so by the time the caller
// reads the ledger it has been torn down and leftover nodes should be gone too.
void playTree(Hook hook, Victim victim, Way way, Ledger& ledger) {
    Harness harness;
    SceneManager& scenes = harness.engine().sceneManager();
    if (way != Way::AddedAndRemoved) {
        Scene* scene = Scene::create();
        scene->addChild(makeTree(ledger, hook, victim));
        harness.runScene(scene);
        harness.advanceFrames(1);
    } else {
        harness.runScene(Scene::create());
        harness.advanceFrames(1);
        // Here the tree enters from inside addChild on a scene that already runs, not along with
        // its scene.
        scenes.getRunningScene()->addChild(makeTree(ledger, hook, victim));
    }
    harness.advanceFrames(1);
    // The running scene is fetched again at each use, since a tidy-up may have replaced it.
    // Removed nodes are no longer reachable from it, so this checks just what is left.
    EXPECT_TRUE(everyNodeRuns(*scenes.getRunningScene()));
    if (way == Way::WithTheScene) {
        scenes.replaceScene(Scene::create());
    } else if (way == Way::ThroughAFade) {
        scenes.replaceScene(TransitionFade::create(0.5f, Scene::create()));
    } else {
        scenes.getRunningScene()->removeAllChildren();
    }
    // At 60 frames a second the 0.5 s fade takes 30 frames, so 40 leave room for it to finish and
    // for the old scene to go.
    harness.advanceFrames(40);
    EXPECT_TRUE(everyNodeRuns(*scenes.getRunningScene()));
}

// Runs 5 hooks x 6 victims x 3 ways, 90 combinations, each with its own harness and ledger; the
// trace names the one that failed.
TEST(TreeChange, RemovalFromEveryLifecycleCallbackIsSafeAndBalanced) {
    const std::pair<Hook, const char*> hooks[] = {{Hook::Enter, "onEnter"},
                                                  {Hook::EnterFinished, "onEnterTransitionDidFinish"},
                                                  {Hook::ExitStarted, "onExitTransitionDidStart"},
                                                  {Hook::Exit, "onExit"},
                                                  {Hook::Cleanup, "cleanup"}};
    const std::pair<Victim, const char*> victims[] = {{Victim::EarlierSibling, "an earlier sibling"},
                                                      {Victim::LaterSibling, "a later sibling"},
                                                      {Victim::Parent, "the parent"},
                                                      {Victim::Self, "itself"},
                                                      {Victim::SceneContent, "the scene's content"},
                                                      {Victim::Scene, "the scene (replaced)"}};
    const std::pair<Way, const char*> ways[] = {{Way::WithTheScene, "with the scene"},
                                                {Way::ThroughAFade, "through a fade"},
                                                {Way::AddedAndRemoved, "added and removed"}};
    for (const auto& [hook, hookName] : hooks) {
        for (const auto& [victim, victimName] : victims) {
            for (const auto& [way, wayName] : ways) {
                SCOPED_TRACE(std::string(hookName) + " removes " + victimName + ", tree " + wayName);
                Ledger ledger;
                playTree(hook, victim, way, ledger);
                for (const auto& [name, counts] : ledger.nodes) {
                    EXPECT_EQ(counts.destroyed, 1) << name;
                    EXPECT_FALSE(counts.destroyedRunning) << name;
                    EXPECT_LE(counts.enters, 1) << name;
                    // With the limit of one enter above, this allows only 0 and 0, for a node
                    // removed before it entered, or 1 and 1.
                    EXPECT_EQ(counts.enters, counts.exits) << name;
                    // Cleanup may run more than once, but must not be skipped, even for a node
                    // that never entered.
                    EXPECT_GE(counts.cleanups, 1) << name;
                }
            }
        }
    }
}

}  // namespace
