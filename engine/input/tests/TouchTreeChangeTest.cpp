// Tree changes made from touch callbacks: a callback may remove a sibling, its parent, its own node
// or the scene and go on using its own node; a removed node hears nothing more (run under ASan).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"

namespace {

using engine::testing::Harness;
using namespace engine;

// The order counts: listen() casts a phase to an index into kPhaseNames, so a new phase needs its
// name at the same position there.
enum class Phase { Began, Moved, Ended, Cancelled };
// removeVictim() and removed() each switch over these values and have to agree: one takes the
// nodes away, the other names the listeners that go with them.
enum class Victim { EarlierListener, LaterListener, Parent, Self, SceneContent, Scene };

// scene -> panel -> [a (z 2), b (z 1), c (z 0)]: touches reach a, b, c in that order. Every listener
// claims and journals "<name>:<phase> "; b removes the victim at its phase and writes "| ".
struct Stage {
    Harness harness;
    std::string journal;
    Phase phase;
    Victim victim;
    // Holds b to one removal per stage. The tap after the gesture passes through began and ended
    // again, and a second removal would look for a child that is already gone.
    bool removedOnce = false;

    Stage(Phase phase, Victim victim) : phase(phase), victim(victim) {
        Scene* scene = Scene::create();
        Node* panel = Node::create();
        panel->setName("panel");
        scene->addChild(panel);
        // The first pair fixes the element type, so the other two can be bare braces. The falling
        // z values give the order a, b, c that the expected journals rely on.
        for (const auto& [name, z] : {std::pair{"a", 2}, {"b", 1}, {"c", 0}}) listen(name, panel, z);
        harness.runScene(scene);
        harness.advanceFrames(1);
    }

    void listen(const std::string& name, Node* parent, int z) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        auto* listener = TouchListener::create();
        // Each of the four callbacks holds its own copy of this closure, with the raw Stage and
        // node pointers in it. A Stage must therefore stay where it was built: a copy's listeners
        // would still write to the first one's journal.
        auto hear = [this, name, node](Phase heard) {
            static const char* const kPhaseNames[] = {"began", "moved", "ended", "cancelled"};
            journal += name + ":" + kPhaseNames[static_cast<int>(heard)] + " ";
            if (name != "b" || heard != phase || removedOnce) return;
            removedOnce = true;
            removeVictim(*node);
            // The mark follows the removal, so anything journaled while the removal itself runs
            // stands before it and is not counted as heard afterwards. From here on the code reads
            // its captures again, so the running closure has to outlive the removal, as the node
            // does.
            journal += "| ";
            node->setVisible(false);  // the tidy-up goes on using its own node
        };
        // hear returns nothing; the comma operator then yields true, which claims the touch so
        // that its later phases come to this listener too.
        listener->onTouchBegan = [hear](Touch*, Event*) { return hear(Phase::Began), true; };
        listener->onTouchMoved = [hear](Touch*, Event*) { hear(Phase::Moved); };
        listener->onTouchEnded = [hear](Touch*, Event*) { hear(Phase::Ended); };
        listener->onTouchCancelled = [hear](Touch*, Event*) { hear(Phase::Cancelled); };
        harness.engine().events().addEventListenerWithSceneGraphPriority(listener, node);
    }

    void removeVictim(Node& self) {
        // Fetched before anything is removed, since a node taken out of the tree no longer leads
        // to its parent.
        Node* panel = self.getParent();
        switch (victim) {
            case Victim::EarlierListener:
                panel->removeChild(panel->getChildByName("a"));
                break;
            case Victim::LaterListener:
                panel->removeChild(panel->getChildByName("c"));
                break;
            case Victim::Parent:
                panel->removeFromParent();
                break;
            case Victim::Self:
                self.removeFromParent();
                break;
            case Victim::SceneContent:
                // The running scene stays and loses the panel with all three nodes. Victim::Parent
                // takes away the same nodes, but starts from the panel instead of the root.
                self.getSceneRoot()->removeAllChildren();
                break;
            case Victim::Scene:
                // The nodes are not taken out one by one here: the whole tree goes with its scene,
                // and an empty scene takes its place.
                harness.engine().sceneManager().replaceScene(Scene::create());
                break;
        }
    }

    // One gesture that reaches `phase`: down, a move a frame later, then up (or a cancel).
    void gesture() {
        harness.touchDown({10, 10});
        harness.advanceFrames(1);
        harness.touchMove({20, 20});
        harness.advanceFrames(1);
        // Began and moved are passed on the way, so a stage for those phases ends with an ordinary
        // up. A touch ends in an up or a cancel, not both, hence the choice.
        if (phase == Phase::Cancelled) {
            harness.engine().events().touchCancelled();
        } else {
            harness.touchUp({20, 20});
        }
    }

    // The listeners the victim takes away (the replaced scene's go at the next frame).
    std::set<std::string> removed() const {
        switch (victim) {
            case Victim::EarlierListener:
                return {"a"};
            case Victim::LaterListener:
                return {"c"};
            case Victim::Self:
                return {"b"};
            case Victim::Parent:
            case Victim::SceneContent:
            case Victim::Scene:
                return {"a", "b", "c"};
        }
        return {};
    }
};

// Splits the journal at spaces and keeps the entries whose name is in the set: "| c:moved " with
// {"c"} gives {"c:moved"}. The mark has no colon, so it is compared whole and matches no listener.
// The journal must end in a space, as listen() leaves it; otherwise end would be npos and at would
// wrap round to 0.
std::vector<std::string> heardBy(const std::string& journal, const std::set<std::string>& names) {
    std::vector<std::string> heard;
    size_t at = 0;
    while (at < journal.size()) {
        const size_t end = journal.find(' ', at);
        const std::string entry = journal.substr(at, end - at);
        if (names.contains(entry.substr(0, entry.find(':')))) heard.push_back(entry);
        at = end + 1;
    }
    return heard;
}

TEST(TouchTreeChange, RemovalFromEveryTouchCallbackIsSafeAndSilencesTheRemoved) {
    const std::pair<Phase, const char*> phases[] = {{Phase::Began, "began"},
                                                    {Phase::Moved, "moved"},
                                                    {Phase::Ended, "ended"},
                                                    {Phase::Cancelled, "cancelled"}};
    const std::pair<Victim, const char*> victims[] = {{Victim::EarlierListener, "the listener before"},
                                                      {Victim::LaterListener, "the listener after"},
                                                      {Victim::Parent, "the parent"},
                                                      {Victim::Self, "its own node"},
                                                      {Victim::SceneContent, "the scene's content"},
                                                      {Victim::Scene, "the scene (replaced)"}};
    for (const auto& [phase, phaseName] : phases) {
        for (const auto& [victim, victimName] : victims) {
            SCOPED_TRACE(std::string("on touch ") + phaseName + " b removes " + victimName);
            // A new stage for each of the 24 combinations, so neither the tree nor removedOnce
            // carries over from the one before.
            Stage stage(phase, victim);
            stage.gesture();
            const size_t mark = stage.journal.find("| ");
            // Without the mark b never reached its phase, and substr(mark) below would throw; the
            // assertion leaves the test first.
            ASSERT_NE(mark, std::string::npos) << stage.journal;
            // A replaced scene is still there until the next frame, so its listeners may hear the
            // rest of this dispatch.
            if (victim != Victim::Scene) {
                EXPECT_TRUE(heardBy(stage.journal.substr(mark), stage.removed()).empty()) << stage.journal;
            }
            // Lets the scene replacement take effect before the tap checks who is left.
            stage.harness.advanceFrames(1);
            stage.journal.clear();
            stage.harness.tap({10, 10});
            std::string expected;
            // All began entries come before the ended ones, as each phase goes through the
            // listeners in turn. With a removed the tap gives "b:began c:began b:ended c:ended ";
            // with the panel gone it gives an empty journal. b counts as a hearer although its
            // callback has hidden its node.
            for (const char* name : {"a", "b", "c"}) {
                if (!stage.removed().contains(name)) expected += std::string(name) + ":began ";
            }
            for (const char* name : {"a", "b", "c"}) {
                if (!stage.removed().contains(name)) expected += std::string(name) + ":ended ";
            }
            EXPECT_EQ(stage.journal, expected) << "a tap after the removal";
        }
    }
}

}  // namespace
