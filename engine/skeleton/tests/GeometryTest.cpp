// Vertex generation and bounds: positions, uvs, colours, draw order, runs, hidden slots, meshes.
#include <gtest/gtest.h>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonGeometry.h"
#include "engine/skeleton/tests/Fixtures.h"

namespace engine {
namespace {

// Slack for results that pass through float bone transforms or divisions; colours, counts and the
// small mesh coordinates below are compared exactly.
constexpr float kTolerance = 1e-4f;

// x and y are checked apart, so a failure tells which one is off; gtest reports it at these lines,
// not at the caller's.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

TEST(Geometry, RegionsBecomeQuadsOnTheirBonesInDrawOrder) {
    Skeleton skeleton(skeleton_test::loadChain());
    SkeletonGeometry geometry;
    buildSkeletonGeometry(skeleton, Color4F{1, 1, 1, 1}, geometry);
    // Three slots of four vertices each. This must stop the test on failure, because the checks
    // below index up to vertex 8.
    ASSERT_EQ(geometry.vertices.size(), 12u);
    ASSERT_EQ(geometry.runs.size(), 2u);  // body + eye on page 0 (normal), glow on page 1 (additive)
    EXPECT_EQ(geometry.runs[0].page, 0);
    // Two quads share the run: 2 x 4 vertices, and 2 x 6 indices as each quad is two triangles.
    EXPECT_EQ(geometry.runs[0].vertexCount, 8u);
    EXPECT_EQ(geometry.runs[0].indexCount, 12u);
    EXPECT_EQ(geometry.runs[1].page, 1);
    EXPECT_EQ(geometry.runs[1].blend, SlotBlend::Additive);
    EXPECT_EQ(geometry.runs[1].firstVertex, 8u);
    // The triangles 0 1 2 and 2 3 0 share the diagonal from the bottom left corner to the top
    // right one.
    EXPECT_EQ(std::vector<uint16_t>(geometry.indices.begin(), geometry.indices.begin() + 6),
              (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));

    // The body: a 20 x 10 box centred on the hand, corners from bottom left counter-clockwise.
    const Bone& hand = *skeleton.findBone("hand");
    expectNear(geometry.vertices[0].position, hand.localToWorld({-10, -5}));
    expectNear(geometry.vertices[2].position, hand.localToWorld({10, 5}));
    // In pixels of the 64 x 32 page the body's region spans x 2 to 22 and y 4 to 14. v grows
    // downward, so the bottom left corner takes the larger y, 14.
    expectNear(geometry.vertices[0].uv, {2 / 64.0f, 14 / 32.0f});
    expectNear(geometry.vertices[2].uv, {22 / 64.0f, 4 / 32.0f});
    EXPECT_EQ(geometry.vertices[0].color, (Color4B{255, 255, 255, 255}));
    // The eye sits 5 along the face bone; its slot is half transparent.
    const Bone& face = *skeleton.findBone("face");
    // The first corner of the second quad: the centre at (5, 0) less half the size, 2 each way,
    // gives (3, -2).
    expectNear(geometry.vertices[4].position, face.localToWorld({3, -2}));
    EXPECT_EQ(geometry.vertices[4].color.a, 128);
    // The glow: slot white x attachment red at half alpha, on a page without a size: pixel uvs.
    EXPECT_EQ(geometry.vertices[8].color, (Color4B{255, 0, 0, 128}));
    expectNear(geometry.vertices[8].uv, {0, 8});
}

TEST(Geometry, TintMultipliesAndAlphaZeroHidesASlot) {
    Skeleton skeleton(skeleton_test::loadChain());
    SkeletonGeometry geometry;
    buildSkeletonGeometry(skeleton, Color4F{1, 0.5f, 1, 0.5f}, geometry);
    // The body is opaque white without a tint, so the tint itself shows: 0.5 x 255 = 127.5,
    // rounded up to 128.
    EXPECT_EQ(geometry.vertices[0].color, (Color4B{255, 128, 255, 128}));
    Slot* eye = skeleton.findSlot("eye");
    Color4F color = eye->color();
    color.a = 0;
    eye->setColor(color);
    // The same geometry object is filled again. The count of 8 below also shows that a build
    // replaces the old contents: appending to the 12 vertices of the first build would give 20.
    buildSkeletonGeometry(skeleton, Color4F{}, geometry);
    EXPECT_EQ(geometry.vertices.size(), 8u);
    EXPECT_EQ(geometry.runs[0].vertexCount, 4u);
}

TEST(Geometry, AnimatedAttachmentAndDrawOrderChangeTheOutput) {
    auto data = skeleton_test::loadChain();
    Skeleton skeleton(data);
    AnimationState state(data);
    SkeletonGeometry geometry;
    state.setAnimation(0, "blink", false);
    // update() moves the track's time and apply() writes the pose at that time to the skeleton, so
    // the order matters. At 0.3 s "blink" has taken the eye's attachment away.
    state.update(0.3f);
    state.apply(skeleton);
    EXPECT_EQ(skeleton.findSlot("eye")->attachment(), nullptr);
    buildSkeletonGeometry(skeleton, Color4F{}, geometry);
    EXPECT_EQ(geometry.vertices.size(), 8u);

    state.setAnimation(0, "order", false);
    state.update(0.6f);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    // The entries are slot indices, first drawn first: glow (2), body (0), eye (1). Body and eye
    // stay neighbours on page 0, so they still share one run and the total stays at two.
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{2, 0, 1}));
    buildSkeletonGeometry(skeleton, Color4F{}, geometry);
    ASSERT_EQ(geometry.runs.size(), 2u);
    EXPECT_EQ(geometry.runs[0].page, 1);                         // the glow is drawn first now
    EXPECT_NE(skeleton.findSlot("eye")->attachment(), nullptr);  // "blink" keyed it; "order" does not
}

TEST(Geometry, WeightedMeshVerticesBlendTheirBones) {
    // Each weighted vertex is a bone count, then bone index, x, y and weight for each bone, with x
    // and y in that bone's space. The 19 numbers split into 5 + 9 + 5 for the three vertices.
    const char* json = R"({"bones": [{"name": "root"}, {"name": "tip", "parent": "root", "x": 10}],
        "slots": [{"name": "cloth", "bone": "root", "attachment": "cloth"}],
        "skins": [{"name": "default", "attachments": {"cloth": {
            "cloth": {"type": "mesh", "uvs": [0, 1, 1, 1, 1, 0], "triangles": [0, 1, 2],
                      "vertices": [1, 0, 0, 0, 1, 2, 0, 2, 0, 0.5, 1, 2, 0, 0.5, 1, 1, 2, 2, 1]}}}}]})";
    auto data = readSkeletonJson(json, "mesh.json", nullptr, 1);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    std::vector<float> world;
    attachmentWorldVertices(skeleton.slots()[0], skeleton.bones(), world);
    // The middle vertex is (2, 0) on both bones: 0.5 x 2 from "root" plus 0.5 x 12 from "tip",
    // which stands at x 10, gives 7. The last hangs on "tip" alone: (10 + 2, 2).
    EXPECT_EQ(world, (std::vector<float>{0, 0, 7, 0, 12, 2}));
    const auto bounds = skeletonBounds(skeleton);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(*bounds, Rect(0, 0, 12, 2));
    SkeletonGeometry geometry;
    buildSkeletonGeometry(skeleton, Color4F{}, geometry);
    // No atlas page: a run of its own, the node fills it with the missing picture's checkerboard.
    ASSERT_EQ(geometry.runs.size(), 1u);
    EXPECT_EQ(geometry.runs[0].page, -1);
    EXPECT_EQ(geometry.vertices[1].uv, Vec2(1, 1));
}

TEST(Geometry, BoundsCoverEveryAttachmentWhateverItsColour) {
    Skeleton skeleton(skeleton_test::loadChain());
    Slot* glow = skeleton.findSlot("glow");
    Color4F hidden = glow->color();
    hidden.a = 0;
    glow->setColor(hidden);
    // With body and eye detached, the bounds can only come from the transparent glow.
    skeleton.findSlot("body")->setAttachment(nullptr, {});
    skeleton.findSlot("eye")->setAttachment(nullptr, {});
    const auto bounds = skeletonBounds(skeleton);
    ASSERT_TRUE(bounds);
    // The invisible glow still counts: 8 x 8 centred on the root at (10, 20).
    EXPECT_NEAR(bounds->getMinX(), 6, kTolerance);
    EXPECT_NEAR(bounds->getMinY(), 16, kTolerance);
    EXPECT_NEAR(bounds->size.width, 8, kTolerance);
    EXPECT_NEAR(bounds->size.height, 8, kTolerance);
    for (Slot& slot : skeleton.slots()) slot.setAttachment(nullptr, {});
    // With no attachment left there is no rectangle to give, so the result holds no value; callers
    // must test it before they read it.
    EXPECT_FALSE(skeletonBounds(skeleton));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(Geometry, DeformKeysMoveMeshVerticesAndLinkedMeshesFollowWhenAsked) {
    // Slot "a" shows the keyed mesh itself. "b" and "c" show linked meshes whose parents, "m2" and
    // "m3", carry the keys; only "c" sets "deform" to false. The three meshes have the same
    // triangle, so a difference in the results comes from the deform alone.
    const char* json = R"({"bones": [{"name": "root"}],
        "slots": [{"name": "a", "bone": "root", "attachment": "m"}, {"name": "b", "bone": "root", "attachment": "follow"},
                  {"name": "c", "bone": "root", "attachment": "own"}],
        "skins": [{"name": "default", "attachments": {
            "a": {"m": {"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 10, 0, 0, 10]}},
            "b": {"follow": {"type": "linkedmesh", "parent": "m2"},
                  "m2": {"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 10, 0, 0, 10]}},
            "c": {"own": {"type": "linkedmesh", "parent": "m3", "deform": false},
                  "m3": {"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 10, 0, 0, 10]}}}}],
        "animations": {"push": {"deform": {"default": {
            "a": {"m": [{"time": 0}, {"time": 1, "offset": 2, "vertices": [4, 4]}]},
            "b": {"m2": [{"time": 0, "vertices": [1, 1]}]},
            "c": {"m3": [{"time": 0, "vertices": [1, 1]}]}}}}}})";
    auto data = readSkeletonJson(json, "deform.json", nullptr, 1);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // The animation is applied directly, without an AnimationState, at 0.5 s. The keys of "m2" and
    // "m3" have a single entry at time 0, which still holds in full here.
    data->findAnimation("push")->apply(skeleton, -1, 0.5f, false, nullptr);
    std::vector<float> world;
    attachmentWorldVertices(skeleton.slots()[0], skeleton.bones(), world);
    // "offset" counts single numbers, not vertices: 2 skips the first x, y pair, so the key moves
    // the second vertex. Half way from no offset to (4, 4) is (2, 2), which turns (10, 0) into
    // (12, 2).
    EXPECT_EQ(world, (std::vector<float>{0, 0, 12, 2, 0, 10}));
    attachmentWorldVertices(skeleton.slots()[1], skeleton.bones(), world);
    EXPECT_EQ(world, (std::vector<float>{1, 1, 10, 0, 0, 10}));  // follows its parent's deform keys
    attachmentWorldVertices(skeleton.slots()[2], skeleton.bones(), world);
    EXPECT_EQ(world, (std::vector<float>{0, 0, 10, 0, 0, 10}));  // "deform": false keeps its own shape
    // Resetting the slots must drop the deform too, or the mesh would keep its pushed corner at
    // (12, 2) instead of going back to (10, 0).
    skeleton.setSlotsToSetupPose();
    attachmentWorldVertices(skeleton.slots()[0], skeleton.bones(), world);
    EXPECT_EQ(world, (std::vector<float>{0, 0, 10, 0, 0, 10}));
}

}  // namespace
}  // namespace engine
