// Path constraints on editor-like paths, against places worked out by hand:
//   "frame", a closed 200 x 100 rectangle of four straight curves with their handles on their points
//   (so the curve's parameter eases: t 0.2 lies 10.4 % along it), lengths 200, 300, 500, 600;
//   "square", a closed 100 x 100 square the same way, weighted half to "root" and half to "lift"
//   (50 up), so it lies 25 up;
//   "bend", an open path (0, 0) -> (100, 0) -> (100, 100) of two straight curves with handles at the
//   thirds, lengths 100, 200, 200 (one per point, as the editor writes them);
//   "arm", an open line along the bone "arm" (0 to 100 on its x axis), bound to it;
//   "parabola", the open curve y = x^2 / 100 from (0, 0) to (100, 100) (a quadratic bezier raised to a
//   cubic), whose arc length to x is 25 (u sqrt(1 + u^2) + asinh u) with u = x / 50: 147.894 in all.
#include <gtest/gtest.h>

#include <string>

#include "engine/harness/Harness.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-3f;

// The four corners' vertices (in handle, point, out handle all on the corner) of a w x h rectangle.
std::string rectangle(int w, int h) {
    const std::string x = std::to_string(w), y = std::to_string(h);
    std::string out;
    for (const std::string& corner : {std::string("0, 0"), x + ", 0", x + ", " + y, "0, " + y})
        out += (out.empty() ? "" : ", ") + corner + ", " + corner + ", " + corner;
    return out;
}

// The square's corners, each vertex half on root and half on lift (bones 0 and 1) at the same offsets.
std::string weightedSquare() {
    std::string out;
    for (const char* corner : {"0, 0", "100, 0", "100, 100", "0, 100"}) {
        for (int v = 0; v < 3; ++v)
            out +=
                (out.empty() ? "" : ", ") + std::string("2, 0, ") + corner + ", 0.5, 1, " + corner + ", 0.5";
    }
    return out;
}

// Setup values that some cases change: the root's, the aim's and l1's.
struct Setup {
    std::string root = "", aim = R"("x": 100)", l1 = "";
};

std::string walkJson(const std::string& constraints, const Setup& setup = {}) {
    return R"({"skeleton": {"spine": "3.8.99"},
      "bones": [{"name": "root")" +
           setup.root + R"(}, {"name": "lift", "parent": "root", "y": 50},
                {"name": "arm", "parent": "root", "length": 100}, {"name": "aim", "parent": "root", )" +
           setup.aim + R"(},
                {"name": "c1", "parent": "root", "length": 60}, {"name": "c2", "parent": "root", "length": 60},
                {"name": "c3", "parent": "root", "length": 60},
                {"name": "l1", "parent": "root", "length": 80)" +
           setup.l1 + R"(}, {"name": "l2", "parent": "root", "length": 80},
                {"name": "l3", "parent": "root", "length": 80}],
      "slots": [{"name": "frame", "bone": "root", "attachment": "frame"},
                {"name": "slowFrame", "bone": "root", "attachment": "slowFrame"},
                {"name": "square", "bone": "root", "attachment": "square"},
                {"name": "bend", "bone": "root", "attachment": "bend"},
                {"name": "arm", "bone": "arm", "attachment": "arm"},
                {"name": "parabola", "bone": "root", "attachment": "parabola"}],
      )" + constraints +
           R"(,
      "skins": [{"name": "default", "attachments": {
        "frame": {"frame": {"type": "path", "closed": true, "vertexCount": 12, "lengths": [200, 300, 500, 600],
                            "vertices": [)" +
           rectangle(200, 100) + R"(]}},
        "slowFrame": {"slowFrame": {"type": "path", "closed": true, "constantSpeed": false, "vertexCount": 12,
                                    "lengths": [200, 300, 500, 600], "vertices": [)" +
           rectangle(200, 100) + R"(]}},
        "square": {"square": {"type": "path", "closed": true, "vertexCount": 12, "lengths": [100, 200, 300, 400],
                              "vertices": [)" +
           weightedSquare() + R"(]}},
        "bend": {"bend": {"type": "path", "vertexCount": 9, "lengths": [100, 200, 200],
                          "vertices": [-33.3333, 0, 0, 0, 33.3333, 0, 66.6667, 0, 100, 0, 100, 33.3333,
                                       100, 66.6667, 100, 100, 100, 133.3333]}},
        "arm": {"arm": {"type": "path", "vertexCount": 6, "lengths": [100, 100],
                        "vertices": [0, 0, 0, 0, 33.3333, 0, 66.6667, 0, 100, 0, 100, 0]}},
        "parabola": {"parabola": {"type": "path", "vertexCount": 6, "lengths": [147.894, 147.894],
                                  "vertices": [-33.333333, 0, 0, 0, 33.333333, 0, 66.666667, 33.333333, 100, 100,
                                               133.333333, 166.666667]}}}}]})";
}

struct Expected {
    const char* bone;
    float x, y, rotation, scaleX = 1;
};

void expectPose(const std::string& json, std::initializer_list<Expected> bones) {
    auto data = readSkeletonJson(json, "walk.json", nullptr, 1);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    for (const Expected& e : bones) {
        SCOPED_TRACE(e.bone);
        const Bone& bone = *skeleton.findBone(e.bone);
        EXPECT_NEAR(bone.worldX(), e.x, kTolerance);
        EXPECT_NEAR(bone.worldY(), e.y, kTolerance);
        EXPECT_NEAR(bone.worldRotationX(), e.rotation, kTolerance);
        EXPECT_NEAR(bone.worldScaleX(), e.scaleX, kTolerance);
    }
}

std::string one(const std::string& path) {
    return R"("path": [)" + path + "]";
}

TEST(PathWalk, AClosedPathOfSeveralCurvesUnderConstantSpeedGoesByArcLengthAndWraps) {
    struct Case {
        const char* slot;
        float position;
        float x, y, rotation;
    };
    const Case cases[] = {
        {"frame", 50, 50, 0, 0},       // on the first curve
        {"frame", 220, 200, 20, 90},   // 20 up the second, though its parameter eases
        {"frame", 450, 50, 100, 180},  // on the third, heading back
        {"frame", 650, 50, 0, 0},      // once round and 50 on
        {"frame", -50, 0, 50, -90},    // 50 before the start is 550: half way down the last side
        // Without constant speed the file's lengths end the curves and the parameter is taken as is.
        {"slowFrame", 220, 200, 10.4f, 90},
        {"slowFrame", 650, 31.25f, 0, 0},  // 50 is t 0.25 of the first curve: 200 (3 t^2 - 2 t^3)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slot) + " " + std::to_string(c.position));
        expectPose(walkJson(one(R"({"name": "p", "target": ")" + std::string(c.slot) +
                                R"(", "positionMode": "fixed", "position": )" + std::to_string(c.position) +
                                R"(, "bones": ["c1"]})")),
                   {{"c1", c.x, c.y, c.rotation}});
    }
}

TEST(PathWalk, ACurveUnderConstantSpeedIsWalkedByItsTrueArcLength) {
    // A quarter, a half and nine tenths of the parabola's length; heading atan(x / 50).
    struct Case {
        float position, x, y, rotation;
    };
    for (const Case& c :
         {Case{0.25f, 34.42123f, 11.84821f, 34.54448f}, Case{0.5f, 61.07387f, 37.30017f, 50.69347f},
          Case{0.9f, 93.20199f, 86.86611f, 61.78781f}}) {
        SCOPED_TRACE(c.position);
        expectPose(walkJson(one(R"({"name": "p", "target": "parabola", "position": )" +
                                std::to_string(c.position) + R"(, "bones": ["c1"]})")),
                   {{"c1", c.x, c.y, c.rotation}});
    }
}

TEST(PathWalk, ChainStartsEachBoneAtTheTipOfTheOneBeforeAndChainScaleStretchesOntoThePath) {
    // On the weighted square, 25 up: 60-unit bones spaced by their lengths from its corner.
    const auto chainOf = [](const char* mode) {
        return walkJson(one(R"({"name": "p", "target": "square", "rotateMode": ")" + std::string(mode) +
                            R"(", "bones": ["c1", "c2", "c3"]})"));
    };
    // Chain: c2 points from c1's tip (60, 0) at the place 120 along, (100, 20), and its own tip
    // 60 along that chord is where c3 starts, pointing at the place 180 along, (100, 80).
    expectPose(chainOf("chain"),
               {{"c1", 0, 25, 0}, {"c2", 60, 25, 26.56505f}, {"c3", 113.66563f, 25 + 26.83282f, 104.41478f}});
    // Chain scale: c2 shrinks to its chord (44.72 of 60) and c3 starts on the path, straight up.
    expectPose(chainOf("chainScale"),
               {{"c1", 0, 25, 0}, {"c2", 60, 25, 26.56505f, 0.745356f}, {"c3", 100, 45, 90}});
    // Tangent: each bone where its place is, along the path.
    expectPose(chainOf("tangent"), {{"c1", 0, 25, 0}, {"c2", 60, 25, 0}, {"c3", 100, 45, 90}});
}

TEST(PathWalk, LimbsOnAnOpenPathRunStraightOnPastItsEnds) {
    // 80-unit bones round the bend: l3's place (240) is 40 past the end, straight up from (100, 100).
    expectPose(walkJson(one(R"({"name": "p", "target": "bend", "rotateMode": "chain",
                                    "bones": ["l1", "l2", "l3"]})")),
               {{"l1", 0, 0, 0}, {"l2", 80, 0, 71.56505f}, {"l3", 105.29822f, 75.89466f, 94.72468f}});
    // Before the start the path goes on back along its first tangent; after the end up its last.
    expectPose(walkJson(one(R"({"name": "p", "target": "bend", "positionMode": "fixed", "position": -30,
                                    "bones": ["l1"]})")),
               {{"l1", -30, 0, 0}});
    expectPose(walkJson(one(R"({"name": "p", "target": "bend", "position": 1.25, "bones": ["l1"]})")),
               {{"l1", 100, 150, 90}});
}

TEST(PathWalk, APathMovedByAnotherConstraintFirstIsFollowedWhereItIsNow) {
    // The IK turns the arm (and the path bound to it) up at the aim moved to (0, 150), stretching it
    // to 150; then the path places l1 a quarter along it: (0, 37.5), heading up.
    const std::string ikFirst =
        R"("ik": [{"name": "reach", "order": 0, "bones": ["arm"], "target": "aim", "stretch": true}],
           "path": [{"name": "p", "order": 1, "target": "arm", "position": 0.25, "bones": ["l1"]}])";
    expectPose(walkJson(ikFirst, {.aim = R"("y": 150)"}), {{"arm", 0, 0, 90, 1.5f}, {"l1", 0, 37.5f, 90}});
    // A transform constraint first moves lift onto the aim less 70, (30, 0); the square, half on root
    // and half on lift, then has its first corner at (15, 0).
    const std::string transformFirst =
        R"("transform": [{"name": "move", "order": 0, "bones": ["lift"], "target": "aim", "rotateMix": 0,
                          "scaleMix": 0, "shearMix": 0, "x": -70}],
           "path": [{"name": "p", "order": 1, "target": "square", "bones": ["l1"]}])";
    expectPose(walkJson(transformFirst), {{"lift", 30, 0, 0}, {"l1", 15, 0, 0}});
}

TEST(PathWalk, LengthSpacingScalesWithTheBoneAndAMirroredPathTurnsTheOffsetOver) {
    // l1 scaled 2 takes (80 + 10) x 2 of the bend: l2 starts 180 along, (100, 80).
    expectPose(walkJson(one(R"({"name": "p", "target": "bend", "spacing": 10, "bones": ["l1", "l2"]})"),
                        {.l1 = R"(, "scaleX": 2)"}),
               {{"l1", 0, 0, 0, 2}, {"l2", 100, 80, 90}});
    // Upside down (root scaled -1 in y) the first curve still heads along x; the 10 degree offset
    // turns the other way.
    expectPose(walkJson(one(R"({"name": "p", "target": "bend", "rotation": 10, "bones": ["l1"]})"),
                        {.root = R"(, "scaleY": -1)"}),
               {{"l1", 0, 0, -10}});
}

// A skeleton whose path "rail" has the given vertices and lengths, with a tangent constraint "ride"
// placing "c1" half way along it and an IK constraint "reach" on the given bones.
std::string badJson(const std::string& path, const std::string& ikBones = R"(["arm"])") {
    return R"({"skeleton": {"spine": "3.8.99"},
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 10, "rotation": 30},
                {"name": "aim", "parent": "root", "x": 100}, {"name": "c1", "parent": "root", "rotation": 45}],
      "slots": [{"name": "rail", "bone": "root", "attachment": "rail"}],
      "ik": [{"name": "reach", "bones": )" +
           ikBones + R"(, "target": "aim"}],
      "path": [{"name": "ride", "target": "rail", "position": 0.5, "bones": ["c1"]}],
      "skins": [{"name": "default", "attachments": {"rail": {"rail": {"type": "path", )" +
           path + R"(}}}}],
      "animations": {"push": {"ik": {"reach": [{"mix": 0.5}]}, "path": {"ride": {"position": [{"position": 0.2}]}}}}})";
}

TEST(PathWalk, AnUnusablePathOrABonelessConstraintLoadsInactiveWithOneLogLineNamingIt) {
    const std::string line = R"("vertices": [-10, 0, 0, 0, 10, 0, 90, 0, 100, 0, 110, 0])";
    struct Case {
        std::string path;
        std::string logged;
    };
    const Case cases[] = {
        {R"("vertexCount": 6, "lengths": [100], )" + line, "1 path lengths for 2 points (one per point)"},
        {R"("vertexCount": 6, "lengths": [50, 100, 150], )" + line,
         "3 path lengths for 2 points (one per point)"},
        {R"("vertexCount": 0, "lengths": [], "vertices": [])", "a path of 0 vertices has no curve"},
        {R"("vertexCount": 1, "lengths": [0], "vertices": [5, 5])", "1 path vertices are not in threes"},
        {R"("vertexCount": 3, "lengths": [0], "vertices": [0, 0, 5, 5, 10, 10])",
         "a path of 3 vertices has no curve"},
        {R"("vertexCount": 6, "lengths": ["NaN", 100], )" + line, "a path length is not a number 0 or more"},
        {R"("vertexCount": 6, "lengths": [-1, 100], )" + line, "a path length is not a number 0 or more"},
        {R"("vertexCount": 6, "lengths": [1e39, 1e39], )" + line, "a path length is not a number 0 or more"},
        {R"("vertexCount": 6, "lengths": [100, 50], )" + line, "the path lengths decrease"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        testing::Harness harness;
        auto data = readSkeletonJson(badJson(c.path), "rail.json", nullptr, 1);
        ASSERT_TRUE(data);
        EXPECT_TRUE(harness.log().contains("rail.json: skins[0].rail.rail: " + c.logged +
                                           "; the path constraints on it stay inactive"));
        EXPECT_EQ(harness.log().count("rail.json"), 1u);
        // The constraint does nothing: c1 stays in its setup pose; the rest poses and plays.
        Skeleton skeleton(data);
        data->findAnimation("push")->apply(skeleton, -1, 0, false, nullptr);
        skeleton.updateWorldTransform();
        const Bone& c1 = *skeleton.findBone("c1");
        EXPECT_EQ(c1.worldX(), 0);
        EXPECT_NEAR(c1.worldRotationX(), 45, kTolerance);
        EXPECT_NEAR(skeleton.findBone("arm")->worldRotationX(), 15, kTolerance);  // half way to the aim
    }
    // A constraint on no bones: named once in the log, it and its keys load and do nothing.
    testing::Harness harness;
    auto data = readSkeletonJson(badJson(R"("vertexCount": 6, "lengths": [100, 100], )" + line, "[]"),
                                 "rail.json", nullptr, 1);
    ASSERT_TRUE(data);
    EXPECT_TRUE(
        harness.log().contains("rail.json: ik[0]: ik constraint 'reach' has no bones; it stays inactive"));
    EXPECT_EQ(harness.log().count("rail.json"), 1u);
    Skeleton skeleton(data);
    data->findAnimation("push")->apply(skeleton, -1, 0, false, nullptr);
    skeleton.updateWorldTransform();
    EXPECT_NEAR(skeleton.findBone("arm")->worldRotationX(), 30, kTolerance);
    EXPECT_NEAR(skeleton.findBone("c1")->worldX(), 20, kTolerance);  // the path still works: 0.2 of 100
}

}  // namespace
}  // namespace engine
