// Transform constraints against poses worked out by hand: a target bone at (50, 0) turned 90 degrees
// and stretched 2 along its x axis, and a bone at the origin that follows it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-3f;

std::shared_ptr<const SkeletonData> follower(const std::string& fields) {
    const std::string json = R"({"bones": [
        {"name": "root"},
        {"name": "target", "parent": "root", "x": 50, "rotation": 90, "scaleX": 2},
        {"name": "bone", "parent": "root", "rotation": 10},
        {"name": "child", "parent": "bone", "x": 10}],
      "transform": [{"name": "follow", "bones": ["bone"], "target": "target", )" +
                             fields + R"(}]})";
    return readSkeletonJson(json, "follow.json", nullptr, 1);
}

TEST(TransformConstraint, MovesTheBoneTowardTheTargetByTheMixes) {
    struct Case {
        const char* fields;
        float x, y, rotation, scaleX;
    };
    const Case cases[] = {
        // World, absolute: onto the target (offset x 5 along its stretched x axis is 10 up).
        {R"("scaleMix": 0, "shearMix": 0)", 50, 0, 90, 1},
        {R"("scaleMix": 0, "shearMix": 0, "x": 5, "rotation": 10)", 50, 10, 100, 1},
        {R"("rotateMix": 0.5, "translateMix": 0.5, "scaleMix": 0, "shearMix": 0)", 25, 0, 50, 1},
        {R"("rotateMix": 0, "translateMix": 0, "shearMix": 0)", 0, 0, 10, 2},
        {R"("rotateMix": 0, "translateMix": 0, "scaleMix": 0.5, "shearMix": 0, "scaleX": 1)", 0, 0, 10, 2},
        // World, relative: the target's world rotation and position are added.
        {R"("relative": true, "scaleMix": 0, "shearMix": 0)", 50, 0, 100, 1},
        // Local, absolute and relative: the target's local values.
        {R"("local": true, "scaleMix": 0, "shearMix": 0)", 50, 0, 90, 1},
        {R"("local": true, "relative": true, "scaleMix": 0, "shearMix": 0, "rotation": 5)", 50, 0, 105, 1},
        {R"("local": true, "rotateMix": 0, "translateMix": 0, "shearMix": 0)", 0, 0, 10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        auto data = follower(c.fields);
        ASSERT_TRUE(data);
        Skeleton skeleton(data);
        const Bone* bone = skeleton.findBone("bone");
        EXPECT_NEAR(bone->worldX(), c.x, kTolerance);
        EXPECT_NEAR(bone->worldY(), c.y, kTolerance);
        EXPECT_NEAR(bone->worldRotationX(), c.rotation, kTolerance);
        EXPECT_NEAR(bone->worldScaleX(), c.scaleX, kTolerance);
        // The applied pose gives back the same world transform, and the child follows the bone.
        EXPECT_NEAR(bone->applied().rotation, c.rotation, kTolerance);
        const Vec2 child = bone->localToWorld({10, 0});
        EXPECT_NEAR(skeleton.findBone("child")->worldX(), child.x, kTolerance);
        EXPECT_NEAR(skeleton.findBone("child")->worldY(), child.y, kTolerance);
        EXPECT_EQ(bone->local().rotation, 10.0f);
    }
}

TEST(TransformConstraint, ShearMixLeansTheYAxisLikeTheTargets) {
    const char* json = R"({"bones": [
        {"name": "target", "shearY": 20},
        {"name": "bone", "x": 5}],
      "transform": [{"name": "lean", "bones": ["bone"], "target": "target", "rotateMix": 0,
                     "translateMix": 0, "scaleMix": 0, "shearMix": 0.5}]})";
    auto data = readSkeletonJson(json, "lean.json", nullptr, 1);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    const Bone* bone = skeleton.findBone("bone");
    // Half of the target's 20 degree lean: the y axis at 100 degrees.
    EXPECT_NEAR(std::atan2(bone->d(), bone->b()) * 180 / 3.14159265f, 100, kTolerance);
    EXPECT_NEAR(bone->applied().shearY, 10, kTolerance);
}

}  // namespace
}  // namespace engine
