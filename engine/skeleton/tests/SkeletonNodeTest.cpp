// The skeleton node on the harness: loading through the asset files, playing every frame, drawing,
// hit boxes, the shared data cache and files that fail to load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/platform/Image.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/SkeletonLoader.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/tests/Fixtures.h"

namespace engine {
namespace {

// Sets up a scene with the chain skeleton's files on disk, so the tests load by file name.
// harness_ is declared first: it is constructed before the constructor body needs its data
// directory, and destroyed last. scene_ and the nodes are plain pointers that the tests do not
// free.
class SkeletonNodeTest : public ::testing::Test {
protected:
    static testing::Harness::Options drawing() {
        testing::Harness::Options options;
        options.drawing = true;
        return options;
    }
    SkeletonNodeTest() {
        folder_ = harness_.dataDirectory() + "/skeletons/";
        std::filesystem::create_directories(folder_);
        // Makes names such as skeletons/chain.json resolve against the data directory, where the
        // files below are written.
        harness_.engine().files().addSearchPath(harness_.dataDirectory());
        write("chain.json", skeleton_test::kChainJson);
        write("chain.atlas", skeleton_test::kChainAtlas);
        savePng(Image::blank(64, 32), folder_ + "chain.png", true);
        savePng(Image::blank(16, 8), folder_ + "chain2.png", true);
        scene_ = Scene::create();
        harness_.runScene(scene_);
        harness_.advanceFrames(1);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call loads it. The folder must exist already, as a failed open goes unnoticed here.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder_ + name) << text; }
    SkeletonNode* chain() {
        SkeletonNode* node = SkeletonNode::createWithFile("skeletons/chain.json", "skeletons/chain.atlas");
        scene_->addChild(node);
        return node;
    }
    // Runs one frame and gives the scene manager's own list, not a copy, so read it before running
    // another.
    const DrawList& frame() {
        harness_.advanceFrames(1);
        return harness_.engine().sceneManager().drawList();
    }

    testing::Harness harness_{drawing()};
    std::string folder_;
    Scene* scene_ = nullptr;
};

TEST_F(SkeletonNodeTest, PlaysEveryFrameOnceInTheScene) {
    SkeletonNode* node = chain();
    ASSERT_TRUE(node->isLoaded());
    ASSERT_NE(node->setAnimation(1, "bend", false), nullptr);
    harness_.advance(0.5);
    EXPECT_NEAR(node->findBone("arm")->rotation(), -45, 1.6f);  // within a frame of the half-way pose
    EXPECT_EQ(node->getCurrent(1)->name(), "bend");
    node->setTimeScale(0);
    // With time scale 0 no time reaches the clip, so the angle has to stay exactly equal, without
    // a tolerance.
    const float held = node->findBone("arm")->rotation();
    harness_.advance(0.5);
    EXPECT_EQ(node->findBone("arm")->rotation(), held);
}

TEST_F(SkeletonNodeTest, DrawsRunsTintedByNodeColourAndOpacity) {
    SkeletonNode* node = chain();
    node->setPosition(100, 50);
    node->setColor({255, 0, 255});
    node->setOpacity(128);
    const DrawList& list = frame();
    // The body and the eye share a page and a blend mode and merge into one run; the glow is
    // additive and on another page, so it starts a second.
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.batches()[0].blend, BlendFunc::ALPHA);
    EXPECT_EQ(list.batches()[1].blend, BlendFunc::ADDITIVE);
    EXPECT_EQ(list.batches()[1].texture->pixelsWide(), 16);
    const Vertex& first = list.vertices()[0];
    EXPECT_EQ(first.color, (Color4B{255, 0, 255, 128}));
    // A corner of the body on the hand bone: the bone takes it to skeleton space, then the node's
    // position is added.
    const Vec2 expected = node->findBone("hand")->localToWorld({-10, -5}) + Vec2(100, 50);
    EXPECT_NEAR(first.position.x, expected.x, 1e-3f);
    EXPECT_NEAR(first.position.y, expected.y, 1e-3f);
    // The glow's page has no size in the atlas: its uvs come from the picture (16 x 8).
    EXPECT_FLOAT_EQ(list.vertices()[8].uv.x, 0);
    // Vertices 0 to 7 are the body and eye quads, so 9 is the glow's second corner: u 0.5 is pixel
    // 8 of 16.
    EXPECT_FLOAT_EQ(list.vertices()[9].uv.x, 0.5f);
    node->setOpacity(0);
    EXPECT_TRUE(frame().vertices().empty());
}

TEST_F(SkeletonNodeTest, BoundingBoxIsThePoseInTheParent) {
    SkeletonNode* node = chain();
    const Rect local = *node->getSkeletonBounds();
    node->setPosition(200, 100);
    node->setScale(0.5f, 2);
    const Rect box = node->getBoundingBox();
    // Each edge is the node's position plus the local edge times the scale of its axis; the
    // unequal scales would show up a mix of x and y.
    EXPECT_NEAR(box.getMinX(), 200 + local.getMinX() * 0.5f, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 100 + local.getMinY() * 2, 1e-3f);
    EXPECT_NEAR(box.size.width, local.size.width * 0.5f, 1e-3f);
    // Hiding every slot's picture by colour keeps the box: touches still find the character.
    for (Slot& slot : node->getSkeleton()->slots()) slot.setColor({1, 1, 1, 0});
    EXPECT_EQ(node->getBoundingBox(), box);
}

TEST_F(SkeletonNodeTest, SetupPoseAndDebugListings) {
    SkeletonNode* node = chain();
    node->setAnimation(0, "move", true);
    harness_.advance(0.5);
    EXPECT_GT(node->findBone("root")->worldX(), 10);
    node->setToSetupPose();
    EXPECT_FLOAT_EQ(node->findBone("root")->worldX(), 10);  // world transforms follow at once
    EXPECT_EQ(node->findSlot("eye")->color().a, 128 / 255.0f);
    EXPECT_EQ(node->findBone("nose"), nullptr);
    node->logAnimations();
    node->logSlots();
    EXPECT_TRUE(harness_.log().contains("bend,2.000000"));
    EXPECT_TRUE(harness_.log().contains("face,0.250000"));
    EXPECT_TRUE(harness_.log().contains("glow"));
}

TEST_F(SkeletonNodeTest, ClipsSetQueuedAndClearedAreTracedWithTheNodeTheyPlayOn) {
    SkeletonNode* node = chain();
    SkeletonNode* named = chain();
    named->setName("mother");
    // Drops whatever making the nodes traced, so the list below holds the five calls alone.
    harness_.trace().clear();
    node->setAnimation(1, "bend", true);
    named->addAnimation(0, "bend", false, 0.5f);
    node->setAnimation(1, "no such clip", false);
    node->clearTrack(1);
    named->clearTracks();
    // Both nodes come from the same file: the one without a name is given by its json path, the
    // other by its name. A clip name with spaces is quoted, and a clip that is not found is still
    // traced, with found=false.
    EXPECT_EQ(
        harness_.trace().texts("skeleton"),
        (std::vector<std::string>{
            "skeleton set node=skeletons/chain.json track=1 clip=bend loop=true",
            "skeleton queue node=mother track=0 clip=bend loop=false delay=0.5",
            R"(skeleton set node=skeletons/chain.json track=1 clip="no such clip" loop=false found=false)",
            "skeleton clear node=skeletons/chain.json track=1",
            "skeleton clear node=mother",
        }));
}

TEST_F(SkeletonNodeTest, NodesOfOneFilePairShareTheirData) {
    SkeletonNode* a = chain();
    SkeletonNode* b = chain();
    // Compares pointers: the parsed data is shared, while each node has a Skeleton of its own to
    // pose. A different load scale needs separate data, since lengths are scaled while reading.
    EXPECT_EQ(a->getSkeletonData(), b->getSkeletonData());
    EXPECT_NE(a->getSkeleton(), b->getSkeleton());
    SkeletonNode* scaled = SkeletonNode::createWithFile("skeletons/chain.json", "skeletons/chain.atlas", 2);
    EXPECT_NE(scaled->getSkeletonData(), a->getSkeletonData());
}

TEST_F(SkeletonNodeTest, ASkeletonFileThatFailsToLoadGivesAPlaceholderNodeAndTheSceneGoesOn) {
    write("broken.json", "{\"bones\": [");
    struct Case {
        const char* json;
        const char* line;
    };
    const Case cases[] = {
        {"skeletons/broken.json", "skeletons/broken.json: line 1, column 12: Invalid value."},
        {"skeletons/none.json", "skeletons/none.json: cannot be read"},
    };
    for (const Case& c : cases) {
        SkeletonNode* node = SkeletonNode::createWithFile(c.json, "skeletons/chain.atlas");
        scene_->addChild(node);
        EXPECT_FALSE(node->isLoaded());
        EXPECT_TRUE(harness_.log().contains(c.line)) << c.line;
        // A node that failed to load answers these queries with null or an empty list, and the
        // calls without a result must simply return.
        EXPECT_EQ(node->setAnimation(1, "bend", true), nullptr);
        EXPECT_EQ(node->addAnimation(1, "bend", true), nullptr);
        EXPECT_TRUE(node->getAnimations().empty());
        EXPECT_EQ(node->getCurrent(1), nullptr);
        EXPECT_EQ(node->findBone("root"), nullptr);
        node->clearTracks();
        node->setToSetupPose();
        // The missing picture's checkerboard stands in, so a child can still tap or carry it.
        node->setPosition(300, 200);
        node->setScale(2, 1);
        // The checkerboard is 64 x 64 around the node's position: scaled by 2 and 1 it is 128 x
        // 64, so the left edge is 300 - 64 = 236 and the bottom 200 - 32 = 168. Vertex 3 is the
        // opposite corner, 236 + 128 = 364 and 168 + 64 = 232.
        const Rect box = node->getBoundingBox();
        EXPECT_EQ(box.origin, Vec2(236, 168));
        EXPECT_EQ(box.size, Size(128, 64));
        const DrawList& list = frame();
        ASSERT_EQ(list.batches().size(), 1u);
        EXPECT_TRUE(list.batches()[0].texture->isPlaceholder());
        EXPECT_EQ(list.vertices()[0].position, Vec2(236, 168));
        EXPECT_EQ(list.vertices()[3].position, Vec2(364, 232));
        // Empties the scene for the next case, which again expects a single batch.
        node->removeFromParent();
    }
    harness_.advance(1.0);
}

// A damaged atlas costs the pictures only: the skeleton plays, keeps its box, and the parts whose
// picture is missing show the checkerboard in their own shape.
TEST_F(SkeletonNodeTest, AMissingOrDamagedAtlasShowsThePlaceholderInTheSkeletonsShape) {
    std::string atlas = skeleton_test::kChainAtlas;
    // Works on a copy, as the next line cuts the untouched text. Only the first chain.png is
    // replaced.
    write("nopage.atlas", std::string(atlas).replace(atlas.find("chain.png"), 9, "missing.png"));
    write("noglow.atlas", atlas.substr(0, atlas.find("chain2.png")));
    write("broken.atlas", "chain.png\nsize: 64\n");
    struct Case {
        const char* atlas;
        const char* line;
        // How many draw runs use the checkerboard. With the whole atlas lost it is still 2, as the
        // additive glow cannot join the run of the body and eye.
        size_t placeholderRuns;
    };
    const Case cases[] = {
        {"skeletons/nopage.atlas",
         "texture: cannot find the picture \"skeletons/missing.png\"; showing a placeholder", 1},
        {"skeletons/noglow.atlas",
         "skeletons/noglow.atlas: 1 of the regions skeletons/chain.json uses are missing (the first 'glow'); "
         "they show the placeholder",
         1},
        {"skeletons/broken.atlas", "skeletons/broken.atlas: line 2: bad page size", 2},
        {"skeletons/none.atlas",
         "skeletons/none.atlas: cannot be read; the parts of skeletons/chain.json show "
         "the placeholder",
         2},
    };
    // This good node stays in the scene for all cases, so the loop counts placeholder runs and not
    // the whole list.
    const Rect pose = *chain()->getSkeletonBounds();
    for (const Case& c : cases) {
        SkeletonNode* node = SkeletonNode::createWithFile("skeletons/chain.json", c.atlas);
        scene_->addChild(node);
        ASSERT_TRUE(node->isLoaded()) << c.atlas;
        EXPECT_NE(node->setAnimation(1, "bend", true), nullptr);
        // Compared before a frame runs, while bend has not yet moved the bones.
        EXPECT_EQ(*node->getSkeletonBounds(), pose);
        const DrawList& list = frame();
        EXPECT_EQ(harness_.log().count(c.line), 1u) << c.line;
        size_t placeholders = 0;
        for (const DrawBatch& batch : list.batches()) placeholders += batch.texture->isPlaceholder() ? 1 : 0;
        EXPECT_EQ(placeholders, c.placeholderRuns) << c.atlas;
        node->removeFromParent();
    }
}

}  // namespace
}  // namespace engine
