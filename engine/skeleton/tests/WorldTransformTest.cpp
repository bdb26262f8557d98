// World transforms of bone chains against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/tests/Fixtures.h"

namespace engine {
namespace {

// Poses small bone hierarchies and compares their world positions, matrices, scales and rotations
// with hand-worked values. Most tests use the shared chain fixture, while the inherit modes have
// their own JSON. World values are read straight after construction, so a new Skeleton must
// already be posed; after a change to its position or scale, updateWorldTransform() comes first.
constexpr float kTolerance = 1e-4f;

// Each bone's expected matrix is its parent's matrix times its own, so an error in the root shows
// up again in the arm and the hand. Read the failures from the root down.
TEST(WorldTransform, ChainOfTurnedAndStretchedBones) {
    Skeleton skeleton(skeleton_test::loadChain(false));
    const Bone* root = skeleton.findBone("root");
    const Bone* arm = skeleton.findBone("arm");
    const Bone* hand = skeleton.findBone("hand");
    ASSERT_TRUE(root && arm && hand);

    // Root: turned 90 degrees, so its x axis points up.
    EXPECT_NEAR(root->worldX(), 10, kTolerance);
    EXPECT_NEAR(root->worldY(), 20, kTolerance);
    // The pair a, c is where the x axis lands and b, d where the y axis lands: at 90 degrees x
    // goes to (0, 1) and y to (-1, 0).
    EXPECT_NEAR(root->a(), 0, kTolerance);
    EXPECT_NEAR(root->b(), -1, kTolerance);
    EXPECT_NEAR(root->c(), 1, kTolerance);
    EXPECT_NEAR(root->d(), 0, kTolerance);
    // Arm: 100 along the root's x axis (straight up); turned back -90 and stretched 2 in x, so its
    // world matrix is diag(2, 1).
    EXPECT_NEAR(arm->worldX(), 10, kTolerance);
    EXPECT_NEAR(arm->worldY(), 120, kTolerance);
    EXPECT_NEAR(arm->a(), 2, kTolerance);
    EXPECT_NEAR(arm->b(), 0, kTolerance);
    EXPECT_NEAR(arm->c(), 0, kTolerance);
    EXPECT_NEAR(arm->d(), 1, kTolerance);
    EXPECT_NEAR(arm->worldRotationX(), 0, kTolerance);
    // Hand: 10 along the arm's x axis (20 in the world); diag(2, 1) x [cos30, -2 sin30; sin30, 2 cos30].
    const float c30 = std::sqrt(3.0f) / 2;
    EXPECT_NEAR(hand->worldX(), 30, kTolerance);
    EXPECT_NEAR(hand->worldY(), 120, kTolerance);
    EXPECT_NEAR(hand->a(), 2 * c30, kTolerance);
    EXPECT_NEAR(hand->b(), -2.0f, kTolerance);
    EXPECT_NEAR(hand->c(), 0.5f, kTolerance);
    EXPECT_NEAR(hand->d(), 2 * c30, kTolerance);
    // World scale is the length of a matrix column, here (a, c), about 1.803 although the hand's
    // own x scale is 1. The arm's stretch lengthens it.
    EXPECT_NEAR(hand->worldScaleX(), std::sqrt(3.0f + 0.25f), kTolerance);
    EXPECT_NEAR(hand->worldScaleY(), std::sqrt(4.0f + 3.0f), kTolerance);
    // Stretching x by 2 after the 30 degree turn flattens the angle to about 16.1 degrees, so
    // world rotation is not the sum of the chain's rotations here.
    EXPECT_NEAR(hand->worldRotationX(), std::atan2(0.5f, 2 * c30) * 180 / 3.14159265f, 1e-3f);
    // A point on the hand lands where the matrices say.
    const Vec2 tip = hand->localToWorld({1, 1});
    // Point (1, 1) adds both columns to the hand's origin: x is 30 + 1.732 - 2 = 29.732 and y is
    // 120 + 0.5 + 1.732 = 122.232.
    EXPECT_NEAR(tip.x, 30 + 2 * c30 - 2, kTolerance);
    EXPECT_NEAR(tip.y, 120 + 0.5f + 2 * c30, kTolerance);
}

// The scales are compared with no tolerance, so a change in how the axis lengths are computed can
// fail here through rounding alone.
TEST(WorldTransform, BoneScaledOneTwoAndTurnedThirtyReadsBackExactly) {
    Skeleton skeleton(skeleton_test::loadChain(false));
    const Bone* face = skeleton.findBone("face");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->worldScaleX(), 1.0f);
    EXPECT_EQ(face->worldScaleY(), 2.0f);
    EXPECT_EQ(face->rotation(), 30.0f);
    EXPECT_NEAR(face->worldRotationX(), 30.0f, 1e-5f);
}

TEST(WorldTransform, SkeletonPositionAndFlipMoveTheRoot) {
    Skeleton skeleton(skeleton_test::loadChain(false));
    skeleton.setPosition(5, -5);
    skeleton.setScale(-1, 1);
    // Runs after both setters so that one pass takes in the new position and the flip.
    skeleton.updateWorldTransform();
    const Bone* arm = skeleton.findBone("arm");
    // The flip applies before the move: 10 * -1 + 5 = -5. The other order would give -15.
    EXPECT_NEAR(skeleton.findBone("root")->worldX(), -10 + 5, kTolerance);
    // Mirrored in x: the arm still sits 100 above the root and its x axis now points left.
    EXPECT_NEAR(arm->worldX(), -5, kTolerance);
    EXPECT_NEAR(arm->worldY(), 115, kTolerance);
    EXPECT_NEAR(arm->a(), -2, kTolerance);
}

// The parent is turned 90 degrees and scaled 3 both ways, so a child at x 1 lands at y 3. The
// uniform scale lets the modes be told apart: dropping the rotation still leaves exactly 3, and
// dropping the scale still leaves 90 degrees.
TEST(WorldTransform, InheritModesDropWhatTheyName) {
    const char* json = R"({"bones": [
        {"name": "parent", "rotation": 90, "scaleX": 3, "scaleY": 3},
        {"name": "normal", "parent": "parent", "x": 1},
        {"name": "translationOnly", "parent": "parent", "x": 1, "transform": "onlyTranslation"},
        {"name": "noScale", "parent": "parent", "transform": "noScale"},
        {"name": "noRotation", "parent": "parent", "transform": "noRotationOrReflection"}]})";
    auto data = readSkeletonJson(json, "modes.json", nullptr, 1);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    const Bone* normal = skeleton.findBone("normal");
    EXPECT_NEAR(normal->worldY(), 3, kTolerance);
    EXPECT_NEAR(normal->worldScaleX(), 3, kTolerance);
    EXPECT_NEAR(normal->worldRotationX(), 90, kTolerance);
    const Bone* translationOnly = skeleton.findBone("translationOnly");
    EXPECT_NEAR(translationOnly->worldY(), 3, kTolerance);  // the position still follows the parent
    EXPECT_NEAR(translationOnly->worldScaleX(), 1, kTolerance);
    EXPECT_NEAR(translationOnly->worldRotationX(), 0, kTolerance);
    const Bone* noScale = skeleton.findBone("noScale");
    EXPECT_NEAR(noScale->worldScaleX(), 1, kTolerance);
    EXPECT_NEAR(noScale->worldRotationX(), 90, kTolerance);
    const Bone* noRotation = skeleton.findBone("noRotation");
    EXPECT_NEAR(noRotation->worldScaleX(), 3, kTolerance);
    EXPECT_NEAR(noRotation->worldRotationX(), 0, kTolerance);
}

// At load scale 0.5 the root's (10, 20) becomes (5, 10) and the arm's offset of 100 becomes 50,
// which puts the arm at (5, 60).
TEST(WorldTransform, LoadScaleStretchesLengthsNotAngles) {
    auto data = readSkeletonJson(skeleton_test::kChainJson, "chain.json", nullptr, 0.5f);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    EXPECT_NEAR(skeleton.findBone("arm")->worldY(), 10 + 50, kTolerance);
    EXPECT_NEAR(skeleton.findBone("arm")->worldX(), 5, kTolerance);
    EXPECT_EQ(skeleton.findBone("hand")->rotation(), 30.0f);
    // Picks the bone by its place in the data's list, so reordering the fixture's bones would
    // change what is checked.
    EXPECT_FLOAT_EQ(data->bones()[1].length, 50);
}

}  // namespace
}  // namespace engine
