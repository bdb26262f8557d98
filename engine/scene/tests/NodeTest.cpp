// Node geometry, ordering, lifecycle and drawing contributions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/scene/Layer.h"

namespace {

using engine::testing::Harness;
using namespace engine;

// The tolerance absorbs float rounding from the rotation's sine and cosine; the label tells which
// of several similar checks failed.
void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(Node, TransformsCombineAnchorScaleRotationAndMirroring) {
    Harness harness;
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);  // clockwise: the child's +x points down
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setScale(-2.0f, 1.0f);  // mirrored
    parent->addChild(child);
    // The anchor, (20, 10) in points, lands on (10, 0) in the parent. A clockwise quarter turn
    // takes (x, y) to (y, -x), giving (0, -10), and the parent's position makes it (100, 90).
    expectNear(child->convertToWorldSpace({20, 10}), {100, 90}, "anchor lands on the position");
    // The right edge is 20 to the right of the anchor; scale -2 makes that -40, so it sits at
    // (-30, 0) in the parent, turns to (0, 30) and lands on (100, 130).
    expectNear(child->convertToWorldSpace({40, 10}), {100, 130}, "mirrored right edge");
    expectNear(child->convertToNodeSpace({100, 130}), {40, 10}, "and back");
    // The box is in the parent's space, so the parent's turn plays no part: x is 10 ± 40 and y is
    // 0 ± 10. Mirroring swaps the edges, yet the minimum must still be the smaller one.
    const Rect box = child->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), -30);
    EXPECT_FLOAT_EQ(box.getMaxX(), 50);
    EXPECT_FLOAT_EQ(box.getMinY(), -10);
    EXPECT_FLOAT_EQ(box.getMaxY(), 10);
}

TEST(Node, TheWorldBoxAccountsForEveryAncestor) {
    Harness harness;
    Node* grandparent = Node::create();
    grandparent->setPosition(100, 50);
    grandparent->setScale(0.5f);
    Node* parent = Node::create();
    parent->setPosition(20, 0);
    parent->setRotation(90);  // the child's +x points down
    Node* child = Node::create();
    child->setContentSize({40, 20});  // anchor (0, 0): the box starts at the position
    child->setPosition(10, 0);
    grandparent->addChild(parent);
    parent->addChild(child);
    // Parent space: x 10..50, y 0..20; turned and moved: x 20..40, y -50..-10; then halved and moved.
    const Rect world = child->getWorldBoundingBox();
    // Halving gives x 10..20 and y -25..-5; adding the grandparent's (100, 50) gives x 110..120
    // and y 25..45.
    EXPECT_FLOAT_EQ(world.getMinX(), 110);
    EXPECT_FLOAT_EQ(world.getMaxX(), 120);
    EXPECT_FLOAT_EQ(world.getMinY(), 25);
    EXPECT_FLOAT_EQ(world.getMaxY(), 45);
    EXPECT_FLOAT_EQ(grandparent->getWorldBoundingBox().getMinX(), grandparent->getBoundingBox().getMinX())
        << "a root's world box is its own box";
}

TEST(Node, AScaleOfZeroGivesNoHitInsteadOfNaN) {
    Harness harness;
    Node* node = Node::create();
    node->setContentSize({50, 50});
    // Scale 0 squeezes the whole node onto one point, so no inverse exists to take a world point
    // back.
    node->setScale(0);
    Vec2 local;
    EXPECT_FALSE(node->convertToNodeSpaceChecked({0, 0}, local));
    const Vec2 p = node->convertToNodeSpace({0, 0});
    // Checked apart from the box test, because comparisons with NaN are false and a NaN point
    // could pass as "outside" unnoticed.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_FALSE(Rect(0, 0, 50, 50).containsPoint(p));
}

TEST(Node, LayersAndScenesScaleAboutTheirAnchorButSitByTheirCorner) {
    Harness harness;  // 1024 x 768 design
    Layer* layer = Layer::create();
    layer->setScaleX(0.9f);
    expectNear(layer->convertToWorldSpace({512, 384}), {512, 384}, "the centre stays");
    // The left edge is 512 from the centre; 512 - 512 × 0.9 = 51.2. The y scale is untouched, so y
    // stays 0.
    expectNear(layer->convertToWorldSpace({0, 0}), {51.2f, 0}, "shrinks towards the centre");
    Scene* scene = Scene::create();
    // Moving the anchor to the top edge does not move the scene, it only changes the fixed point
    // of the scaling: the bottom goes to 768 - 768 × 0.9 = 76.8.
    scene->setAnchorPoint({0.5f, 1.0f});
    scene->setScaleY(0.9f);
    expectNear(scene->convertToWorldSpace({0, 768}), {0, 768}, "top edge kept");
    expectNear(scene->convertToWorldSpace({0, 0}), {0, 76.8f}, "bottom moves up");
}

TEST(Node, ChildrenDrawByLocalZThenArrivalWithGlobalZOnTop) {
    Harness harness;
    Node* root = Node::create();
    std::vector<Node*> made;
    const std::pair<const char*, int> children[] = {{"a", 1}, {"b", -1}, {"c", 1}, {"d", 0}};
    for (const auto& [name, z] : children) {
        Node* n = Node::create();
        n->setName(name);
        root->addChild(n, z);
    }
    std::vector<Node*> order;
    root->collectDrawOrder(order);
    std::string names;
    for (Node* n : order) names += n->getName().empty() ? "root " : n->getName() + " ";
    // b is below z 0 and so comes before its parent; d at 0 follows the parent; a and c share z 1
    // and keep the order they were added in.
    EXPECT_EQ(names, "b root d a c ");
    root->getChildByName("b")->setLocalZOrder(5);
    // collectDrawOrder appends, so the earlier result has to be emptied first.
    order.clear();
    root->collectDrawOrder(order);
    EXPECT_EQ(order.back()->getName(), "b");
}

// Spells the draw order as names, each followed by a space. A node without a name reads as "root",
// so tests using this must name all the other nodes.
std::string drawOrder(Node& root) {
    std::vector<Node*> order;
    root.collectDrawOrder(order);
    std::string names;
    for (Node* n : order) names += n->getName().empty() ? "root " : n->getName() + " ";
    return names;
}

TEST(Node, ANewLocalZGoesAfterTheSiblingsOfThatZAndTheSameZChangesNothing) {
    Harness harness;
    Node* root = Node::create();
    for (const char* name : {"tool", "cover", "tray"}) {
        Node* n = Node::create();
        n->setName(name);
        root->addChild(n, std::string(name) == "cover" ? 5 : 0);
    }
    ASSERT_EQ(drawOrder(*root), "root tool tray cover ");
    // The steps build on each other: each expected order starts from the tree the step before
    // left, so they cannot be reordered or dropped singly.
    const struct {
        const char* node;
        int z;
        const char* order;
    } steps[] = {
        {"tool", 5, "root tray cover tool "},   // raised: above the sibling already at 5
        {"cover", 5, "root tray cover tool "},  // same z: keeps its place
        {"cover", 0, "root tray cover tool "},  // lowered: after tray, the other z 0
        {"tray", 5, "root cover tool tray "},  {"tool", -1, "tool root cover tray "},
    };
    for (const auto& step : steps) {
        root->getChildByName(step.node)->setLocalZOrder(step.z);
        EXPECT_EQ(drawOrder(*root), step.order) << step.node << " to z " << step.z;
    }
}

// The parent is red with opacity 0 and the child opaque blue. A cascading opacity would leave no
// vertices at all, and a cascading tint would turn the blue black.
TEST(Node, OpacityAndColourDoNotCascade) {
    Harness::Options options;
    options.drawing = true;
    Harness harness(options);
    Scene* scene = Scene::create();
    ColorLayer* clear = ColorLayer::create({255, 0, 0, 0});
    ColorLayer* inner = ColorLayer::create({0, 0, 255, 255}, 10, 10);
    clear->addChild(inner);
    scene->addChild(clear);
    harness.runScene(scene);
    harness.advanceFrames(1);
    const DrawList& list = harness.engine().sceneManager().drawList();
    ASSERT_EQ(list.vertices().size(), 4u) << "the transparent layer draws nothing, its child does";
    EXPECT_EQ(list.vertices()[0].color, (Color4B{0, 0, 255, 255}));
}

TEST(Node, GlobalZDrawsAfterEverythingLower) {
    Harness harness;
    Node* root = Node::create();
    ColorLayer* high = ColorLayer::create({1, 1, 1, 255}, 1, 1);
    high->setGlobalZOrder(10);
    // Added first, so by arrival alone it would lie under its sibling; its global z has to lift it
    // above.
    root->addChild(high);
    root->addChild(ColorLayer::create({2, 2, 2, 255}, 1, 1));
    DrawList list;
    harness.engine().sceneManager().visitInto(*root, list);
    // Two quads of 6 indices each. The last index belongs to whatever is drawn last, so following
    // it to its vertex shows which layer is on top: red 1 is the high one.
    ASSERT_EQ(list.indices().size(), 12u);
    EXPECT_EQ(list.vertices()[list.indices().back()].color.r, 1);
    EXPECT_EQ(list.batches().size(), 1u) << "same texture and blend: one batch";
}

// Writes its lifecycle calls to a journal shared by several nodes, so the order across a tree can
// be read as one string. The journal is not owned and must outlive the recorders, since tearing
// down the harness may still make them write.
class Recorder : public Node {
public:
    static Recorder* create(std::string name, std::string* journal) {
        auto* node = new Recorder();
        node->name_ = std::move(name);
        node->journal_ = journal;
        node->autorelease();
        return node;
    }
    // Writes before calling the base, while exit and cleanup write after it. A parent's entry thus
    // precedes those of its children on the way in and follows them on the way out.
    void onEnter() override {
        *journal_ += "enter:" + name_ + " ";
        Node::onEnter();
    }
    void onExit() override {
        Node::onExit();
        *journal_ += "exit:" + name_ + " ";
    }
    void cleanup() override {
        Node::cleanup();
        *journal_ += "cleanup:" + name_ + " ";
    }

private:
    std::string name_;
    std::string* journal_ = nullptr;
};

TEST(Node, LifecycleEntersParentFirstAndExitsChildrenFirst) {
    std::string journal;  // outlives the harness
    Harness harness;
    Scene* scene = Scene::create();
    Recorder* parent = Recorder::create("parent", &journal);
    parent->addChild(Recorder::create("child", &journal));
    scene->addChild(parent);
    harness.runScene(scene);
    harness.advanceFrames(1);
    EXPECT_EQ(journal, "enter:parent enter:child ");
    journal.clear();
    // Exit runs through the whole subtree before cleanup begins, rather than node by node. The
    // parent may be freed by this call, so afterwards the test reads the journal alone.
    parent->removeFromParent();
    EXPECT_EQ(journal, "exit:child exit:parent cleanup:child cleanup:parent ");
}

TEST(Node, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    Harness harness;
    harness.runScene(Scene::create());
    Node* kept = Node::create();
    kept->retain();
    // One reference is the creation's, which the pool gives up at the end of the frame, and one is
    // the retain above. After the frame the test's own is left, and releasing it ends the node's
    // life.
    EXPECT_EQ(kept->referenceCount(), 2u);
    harness.advanceFrames(1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
    EXPECT_EQ(harness.engine().pool().size(), 0u);
}

}  // namespace
