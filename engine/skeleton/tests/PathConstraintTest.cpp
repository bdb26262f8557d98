// Path constraints against places worked out by hand, on four paths: "line" from (0, 0) to (100, 0)
// with its handles on its points; "slow", the same line with both handles at its start (its parameter
// t lies at 100 t^3); "arc", a quarter circle of radius 100 about the origin from (100, 0) to (0, 100);
// "loop", a closed 100 x 100 square. Bones: b1 (length 10, turned 60) and its child b2 (length 10).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {
namespace {

constexpr float kTolerance = 0.01f;  // units and degrees: the arc is a bezier, not a true circle

std::string pathJson(const std::string& path, const std::string& constraint) {
    return R"({"skeleton": {"spine": "3.8.99"},
      "bones": [{"name": "root"}, {"name": "b1", "parent": "root", "length": 10, "rotation": 60},
                {"name": "b2", "parent": "b1", "x": 10, "length": 10}, {"name": "lift", "parent": "root", "y": 50}],
      "slots": [{"name": "path", "bone": "root", "attachment": ")" +
           path + R"("}],
      "path": [{"name": "follow", "target": "path", )" +
           constraint + R"(}],
      "skins": [{"name": "default", "attachments": {"path": {
        "line": {"type": "path", "vertexCount": 6, "lengths": [100, 100],
                 "vertices": [-10, 0, 0, 0, 0, 0, 100, 0, 100, 0, 110, 0]},
        "slow": {"type": "path", "constantSpeed": false, "vertexCount": 6, "lengths": [100, 100],
                 "vertices": [-10, 0, 0, 0, 0, 0, 0, 0, 100, 0, 110, 0]},
        "slowEven": {"type": "path", "vertexCount": 6, "lengths": [100, 100],
                     "vertices": [-10, 0, 0, 0, 0, 0, 0, 0, 100, 0, 110, 0]},
        "arc": {"type": "path", "vertexCount": 6, "lengths": [157.08, 157.08],
                "vertices": [100, -55.2285, 100, 0, 100, 55.2285, 55.2285, 100, 0, 100, -55.2285, 100]},
        "loop": {"type": "path", "closed": true, "vertexCount": 12, "lengths": [100, 200, 300, 400],
                 "vertices": [0, 0, 0, 0, 0, 0, 100, 0, 100, 0, 100, 0, 100, 100, 100, 100, 100, 100,
                              0, 100, 0, 100, 0, 100]},
        "lifted": {"type": "path", "vertexCount": 6, "lengths": [100, 100],
                   "vertices": [1, 3, -10, 0, 1, 1, 3, 0, 0, 1, 1, 3, 0, 0, 1,
                                1, 3, 100, 0, 1, 1, 3, 100, 0, 1, 1, 3, 110, 0, 1]}}}}],
      "animations": {"slide": {"path": {"follow": {
        "position": [{"position": 0}, {"time": 1, "position": 1}],
        "mix": [{"translateMix": 1}, {"time": 1, "translateMix": 0}]}}}}})";
}

TEST(PathConstraint, PlacesAndTurnsTheBonesAlongThePath) {
    struct Case {
        const char* path;
        const char* constraint;
        const char* bone;
        float x, y, rotation, scaleX;
    };
    const char* kOne = R"("bones": ["b1"], )";
    const Case cases[] = {
        // Position: percent of the path, fixed in units; past the ends straight on; mixes part way.
        {"line", R"("position": 0.5)", "b1", 50, 0, 0, 1},
        {"line", R"("positionMode": "fixed", "position": 25)", "b1", 25, 0, 0, 1},
        {"line", R"("position": 0.5, "rotateMix": 0.5, "translateMix": 0.5)", "b1", 25, 0, 30, 1},
        {"line", R"("position": 1.2)", "b1", 120, 0, 0, 1},
        {"line", R"("position": -0.1)", "b1", -10, 0, 0, 1},
        {"line", R"("position": 0.5, "rotation": 10)", "b1", 50, 0, 10, 1},
        // Without constant speed the curve's own parameter: t 0.5 lies at 100 x 0.125.
        {"slow", R"("position": 0.5)", "b1", 12.5f, 0, 0, 1},
        {"slowEven", R"("position": 0.5)", "b1", 50, 0, 0, 1},
        // Tangent on the arc: half way is at 45 degrees, heading 135.
        {"arc", R"("position": 0.5)", "b1", 70.7107f, 70.7107f, 135, 1},
        // The closed square wraps: 1.375 is 150 along (half way up the right side), -0.125 is 350.
        {"loop", R"("position": 1.375)", "b1", 100, 50, 90, 1},
        {"loop", R"("position": -0.125)", "b1", 0, 50, -90, 1},
        // Weighted to "lift", 50 up.
        {"lifted", R"("position": 0.5)", "b1", 50, 50, 0, 1},
    };
    const Case chains[] = {
        // Chain on the arc, spaced half the path: b1 at 0 degrees along its chord to the 45 degree place;
        // b2 starts at b1's tip, 10 along that chord, and points at the arc's end (0, 100).
        {"arc", R"("spacingMode": "percent", "spacing": 0.5, "rotateMode": "chain")", "b1", 100, 0, 112.5f,
         1},
        {"arc", R"("spacingMode": "percent", "spacing": 0.5, "rotateMode": "chain")", "b2", 96.17317f,
         9.23880f, 136.65831f, 1},
        // Chain scale stretches each 10-unit bone over its chord, 2 x 100 x sin 22.5.
        {"arc", R"("spacingMode": "percent", "spacing": 0.5, "rotateMode": "chainScale")", "b1", 100, 0,
         112.5f, 7.65367f},
        {"arc", R"("spacingMode": "percent", "spacing": 0.5, "rotateMode": "chainScale")", "b2", 70.7107f,
         70.7107f, 157.5f, 7.65367f},
        // Length spacing: the bone's length plus 5; fixed spacing: 30 between the bones.
        {"line", R"("spacing": 5)", "b2", 15, 0, 0, 1},
        {"line", R"("spacingMode": "fixed", "spacing": 30, "positionMode": "fixed", "position": 10)", "b2",
         40, 0, 0, 1},
    };
    const auto check = [](const Case& c, const std::string& bones) {
        SCOPED_TRACE(std::string(c.path) + " " + c.constraint + " " + c.bone);
        auto data = readSkeletonJson(pathJson(c.path, bones + c.constraint), "path.json", nullptr, 1);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->notApplied(), "");
        Skeleton skeleton(data);
        const Bone& bone = *skeleton.findBone(c.bone);
        EXPECT_NEAR(bone.worldX(), c.x, kTolerance);
        EXPECT_NEAR(bone.worldY(), c.y, kTolerance);
        EXPECT_NEAR(bone.worldRotationX(), c.rotation, kTolerance);
        EXPECT_NEAR(bone.worldScaleX(), c.scaleX, kTolerance / 10);
        // The applied pose gives the same world transform back.
        Bone copy = bone;
        copy.updateWorldTransform(bone.applied());
        EXPECT_NEAR(copy.worldX(), c.x, kTolerance);
        EXPECT_NEAR(copy.worldRotationX(), c.rotation, kTolerance);
    };
    for (const Case& c : cases) check(c, kOne);
    for (const Case& c : chains) check(c, R"("bones": ["b1", "b2"], )");
}

TEST(PathConstraint, TimelinesMoveThePositionAndTheMix) {
    auto data = readSkeletonJson(pathJson("line", R"("bones": ["b1"])"), "path.json", nullptr, 1);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    AnimationState state(data);
    state.setAnimation(0, "slide", false);
    const Bone& bone = *skeleton.findBone("b1");
    struct Frame {
        int frames;  // at 1/60 s
        float x;     // position t x 100, pulled back to 0 by the translate mix 1 - t
    };
    for (const Frame& frame : {Frame{15, 25 * 0.75f}, Frame{15, 50 * 0.5f}, Frame{30, 0}}) {
        for (int i = 0; i < frame.frames; ++i) state.update(1.0f / 60);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        EXPECT_NEAR(bone.worldX(), frame.x, kTolerance);
        EXPECT_NEAR(bone.worldRotationX(), 0, kTolerance);
    }
}

}  // namespace
}  // namespace engine
