// IK constraints against poses worked out by hand: a leg (thigh and shin of 50 each, hanging from a hip
// at (0, 100)) reaching for a target bone, and a single arm turning to one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-3f;

// thigh -> shin -> foot hang straight down from (0, 100); "leg" moves thigh and shin toward "target".
// "arm" is a 10 long bone at (10, 20) that "aim" turns toward "point".
std::string legJson(const std::string& ikFields) {
    return R"({"skeleton": {"spine": "3.8.99"}, "bones": [
        {"name": "root"},
        {"name": "thigh", "parent": "root", "y": 100, "rotation": -90, "length": 50},
        {"name": "shin", "parent": "thigh", "x": 50, "length": 50},
        {"name": "foot", "parent": "shin", "x": 50},
        {"name": "target", "parent": "root"},
        {"name": "arm", "parent": "root", "x": 10, "y": 20, "length": 10},
        {"name": "point", "parent": "root"}],
      "ik": [{"name": "leg", "bones": ["thigh", "shin"], "target": "target", )" +
           ikFields + R"(},
             {"name": "aim", "order": 1, "bones": ["arm"], "target": "point", )" +
           ikFields + R"(}],
      "animations": {"fade": {"ik": {"leg": [{"mix": 1}, {"time": 1, "mix": 0, "bendPositive": false}]}}}})";
}

struct Rig {
    explicit Rig(const std::string& ikFields = R"("mix": 1)")
        : data(readSkeletonJson(legJson(ikFields), "leg.json", nullptr, 1)), skeleton(data) {}
    void place(const char* bone, float x, float y) {
        skeleton.findBone(bone)->local().x = x;
        skeleton.findBone(bone)->local().y = y;
        skeleton.updateWorldTransform();
    }
    Vec2 tip(const char* bone) const {
        const Bone* b = skeleton.findBone(bone);
        return b->localToWorld({b->data().length, 0});
    }
    std::shared_ptr<const SkeletonData> data;
    Skeleton skeleton;
};

TEST(IkConstraint, TwoBonesPutTheTipOnATargetInReachBentToTheirSide) {
    struct Case {
        float x, y;
        bool bendPositive;
    };
    const Case cases[] = {{30, 20, true},   {30, 20, false}, {-20, 40, true},
                          {-20, 40, false}, {10, 90, true},  {60, 80, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << (c.bendPositive ? " bend +" : " bend -"));
        Rig rig(std::string(R"("bendPositive": )") + (c.bendPositive ? "true" : "false"));
        ASSERT_TRUE(rig.data);
        rig.place("target", c.x, c.y);
        const Vec2 tip = rig.tip("shin");
        EXPECT_NEAR(tip.x, c.x, kTolerance);
        EXPECT_NEAR(tip.y, c.y, kTolerance);
        // The foot below the shin is computed after the constraint: it sits on the tip.
        EXPECT_NEAR(rig.skeleton.findBone("foot")->worldX(), c.x, kTolerance);
        EXPECT_NEAR(rig.skeleton.findBone("foot")->worldY(), c.y, kTolerance);
        // Bending positive turns the shin counter-clockwise from the thigh: the knee lies to the right
        // of the line from hip to target.
        const Bone* shin = rig.skeleton.findBone("shin");
        const float cross = c.x * (shin->worldY() - 100) - (c.y - 100) * shin->worldX();
        EXPECT_EQ(cross < 0, c.bendPositive);
        EXPECT_EQ(shin->applied().rotation > 0, c.bendPositive);
        // Animations' values stay: the constraint writes the applied pose only.
        EXPECT_EQ(rig.skeleton.findBone("thigh")->local().rotation, -90.0f);
    }
}

TEST(IkConstraint, TwoBonesOutOfReachPointStraightOrStretchToTheTarget) {
    Rig straight;
    straight.place("target", 0, -50);  // 150 below the hip, reach 100
    EXPECT_NEAR(straight.tip("shin").x, 0, kTolerance);
    EXPECT_NEAR(straight.tip("shin").y, 0, kTolerance);
    Rig sideways;
    sideways.place("target", 300, 100);
    EXPECT_NEAR(sideways.tip("shin").x, 100, kTolerance);
    EXPECT_NEAR(sideways.tip("shin").y, 100, kTolerance);
    Rig stretched(R"("stretch": true)");
    stretched.place("target", 0, -50);
    EXPECT_NEAR(stretched.tip("shin").y, -50, kTolerance);
    EXPECT_NEAR(stretched.skeleton.findBone("thigh")->applied().scaleX, 1.5f, kTolerance);
}

TEST(IkConstraint, SoftnessEasesTheLastStretchOfReach) {
    // A target at full reach (100) with softness 10: the chain reaches 90 + 10 (1 - e^-1) along the line.
    Rig rig(R"("softness": 10)");
    rig.place("target", 0, 0);
    EXPECT_NEAR(rig.tip("shin").x, 0, kTolerance);
    EXPECT_NEAR(rig.tip("shin").y, 100 - (90 + 10 * (1 - std::exp(-1.0f))), kTolerance);
    // Well inside the softened band's start nothing changes.
    rig.place("target", 30, 20);
    EXPECT_NEAR(rig.tip("shin").x, 30, kTolerance);
    EXPECT_NEAR(rig.tip("shin").y, 20, kTolerance);
}

TEST(IkConstraint, OneBoneTurnsCompressesAndStretchesByTheMix) {
    struct Case {
        const char* fields;
        float pointX, pointY;
        float rotation, scaleX, scaleY;
    };
    const Case cases[] = {
        {R"("mix": 1)", 10, 30, 90, 1, 1},             // straight up from (10, 20)
        {R"("mix": 0.5)", 10, 30, 45, 1, 1},           // half way
        {R"("mix": 1)", 0, 20, 180, 1, 1},             // behind it
        {R"("compress": true)", 10, 25, 90, 0.5f, 1},  // 5 away, length 10
        {R"("compress": true)", 10, 40, 90, 1, 1},     // farther: compress alone does not stretch
        {R"("stretch": true)", 10, 40, 90, 2, 1},
        {R"("stretch": true, "uniform": true)", 10, 40, 90, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        Rig rig(c.fields);
        ASSERT_TRUE(rig.data);
        rig.place("point", c.pointX, c.pointY);
        const Bone* arm = rig.skeleton.findBone("arm");
        EXPECT_NEAR(std::remainder(arm->applied().rotation - c.rotation, 360.0f), 0, kTolerance);
        EXPECT_NEAR(arm->applied().scaleX, c.scaleX, kTolerance);
        EXPECT_NEAR(arm->applied().scaleY, c.scaleY, kTolerance);
    }
}

TEST(IkConstraint, TimelineFadesTheMixAndHoldsTheBendUntilTheNextKey) {
    Rig rig;
    rig.place("target", 30, 20);
    AnimationState state(rig.data);
    state.setAnimation(0, "fade", false);
    for (int frame = 0; frame < 30; ++frame) state.update(1.0f / 60);  // 0.5 s
    state.apply(rig.skeleton);
    const IkConstraint& leg = rig.skeleton.ikConstraints()[0];
    EXPECT_NEAR(leg.mix, 0.5f, 1e-5f);
    EXPECT_EQ(leg.bendDirection, 1);                                   // the first key's bend holds until t 1
    for (int frame = 0; frame < 31; ++frame) state.update(1.0f / 60);  // past the last key
    state.apply(rig.skeleton);
    EXPECT_EQ(leg.mix, 0.0f);
    EXPECT_EQ(leg.bendDirection, -1);
    // Mix 0: the leg hangs in its animated pose again.
    rig.skeleton.updateWorldTransform();
    EXPECT_NEAR(rig.tip("shin").y, 0, kTolerance);
    rig.skeleton.setToSetupPose();
    EXPECT_EQ(leg.mix, 1.0f);
    EXPECT_EQ(leg.bendDirection, 1);
}

TEST(IkConstraint, UpdateOrderComputesTargetsFirstAndBonesBelowAfter) {
    // The target hangs below the thigh itself: it is computed before the constraint from the setup
    // thigh, and again after it (it moves with the turned thigh).
    const char* json = R"({"bones": [
        {"name": "root"},
        {"name": "upper", "parent": "root", "length": 10},
        {"name": "aimAt", "parent": "root", "x": 0, "y": 10},
        {"name": "child", "parent": "upper", "x": 10}],
      "ik": [{"name": "turn", "bones": ["upper"], "target": "aimAt"}]})";
    auto data = readSkeletonJson(json, "order.json", nullptr, 1);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // upper turns to point up at (0, 10): its child at x 10 lands there.
    EXPECT_NEAR(skeleton.findBone("child")->worldX(), 0, kTolerance);
    EXPECT_NEAR(skeleton.findBone("child")->worldY(), 10, kTolerance);
}

}  // namespace
}  // namespace engine
