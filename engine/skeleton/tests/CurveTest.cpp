// Bezier, stepped and linear keys, in the curve layouts of the 3.7, 3.8 and 4.x files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/tests/Fixtures.h"

namespace engine {
namespace {

// The exact value of a (0,0)-(1,1) bezier at a time fraction, by bisection on the curve parameter.
double exactBezier(double cx1, double cy1, double cx2, double cy2, double x) {
    auto at = [](double p1, double p2, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    double low = 0, high = 1;
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2;
        (at(cx1, cx2, mid) < x ? low : high) = mid;
    }
    return at(cy1, cy2, (low + high) / 2);
}

float rootXAt(const SkeletonData& data, const char* animation, float time) {
    Skeleton skeleton(std::shared_ptr<const SkeletonData>(&data, [](const SkeletonData*) {}));
    data.findAnimation(animation)->apply(skeleton, -1, time, false, nullptr);
    const Bone* root = skeleton.findBone("root");
    return root->local().x - root->data().setup.x;  // the keyed value
}

TEST(Curves, BezierFollowsTheCurveWithinTheSampling) {
    auto data = skeleton_test::loadChain(false);
    ASSERT_TRUE(data);
    // "move": x 0 -> 10 over 1 s on the curve (0.25, 0), (0.75, 1).
    for (float t : {0.1f, 0.25f, 0.5f, 0.8f, 0.95f}) {
        const double expected = 10 * exactBezier(0.25, 0, 0.75, 1, t);
        // Sampled into 10 straight pieces: within 1% of the change.
        EXPECT_NEAR(rootXAt(*data, "move", t), expected, 0.1) << "t = " << t;
    }
    EXPECT_NEAR(rootXAt(*data, "move", 0.5f), 5.0f, 1e-4f);  // symmetric curve: halfway at half time
    EXPECT_LT(rootXAt(*data, "move", 0.25f), 2.5f);          // eases in: behind the straight line
    EXPECT_FLOAT_EQ(rootXAt(*data, "move", 1.0f), 10.0f);
    EXPECT_FLOAT_EQ(rootXAt(*data, "move", 5.0f), 10.0f);  // after the last key the last value holds
}

TEST(Curves, SteppedHoldsUntilTheNextKeyAndLinearInterpolates) {
    auto data = skeleton_test::loadChain(false);
    Skeleton skeleton(data);
    const Animation* bend = data->findAnimation("bend");
    const Bone* arm = skeleton.findBone("arm");
    struct Case {
        float time, rotation;
    };
    // Setup rotation -90 plus the keyed angle.
    for (const Case& c :
         {Case{0, -90}, Case{0.5f, -45}, Case{1, 0}, Case{1.5f, 0}, Case{1.999f, 0}, Case{2, -90}}) {
        bend->apply(skeleton, -1, c.time, false, nullptr);
        EXPECT_NEAR(arm->rotation(), c.rotation, 1e-3f) << "t = " << c.time;
    }
}

TEST(Curves, TheThreeFileLayoutsOfOneCurveAgree) {
    // The same ease: 3.7 array, 3.8 number + c2..c4, 4.x control points in seconds and value units
    // (over a 2 s segment from 0 to 10).
    const std::string body =
        R"("bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"translatex": [
        {"value": 0, "curve": CURVE}, {"time": 2, "value": 10}]}, "root2": {}}}}})";
    auto make = [&](const std::string& version, const std::string& curve, const std::string& timeline) {
        std::string text = "{\"skeleton\": {\"spine\": \"" + version + "\"}, " + body;
        text.replace(text.find("CURVE"), 5, curve);
        text.replace(text.find("\"root2\": {}"), 11, "\"root\": {}");
        if (timeline != "translatex") {
            text.replace(text.find("translatex"), 10, timeline);
            for (size_t at; (at = text.find("\"value\"")) != std::string::npos;) text.replace(at, 7, "\"x\"");
        }
        return readSkeletonJson(text, "curve.json", nullptr, 1);
    };
    auto v37 = make("3.7.94", "[0.3, 0.1, 0.6, 0.9]", "translate");
    auto v38 = make("3.8.99", R"(0.3, "c2": 0.1, "c3": 0.6, "c4": 0.9)", "translate");
    auto v4 = make("4.1.20", "[0.6, 1, 1.2, 9]", "translatex");
    ASSERT_TRUE(v37 && v38 && v4);
    for (float t : {0.3f, 0.9f, 1.7f}) {
        const float expected = static_cast<float>(10 * exactBezier(0.3, 0.1, 0.6, 0.9, t / 2));
        EXPECT_NEAR(rootXAt(*v37, "a", t), expected, 0.1f);
        EXPECT_NEAR(rootXAt(*v38, "a", t), rootXAt(*v37, "a", t), 1e-4f);
        EXPECT_NEAR(rootXAt(*v4, "a", t), rootXAt(*v37, "a", t), 1e-4f);
    }
}

TEST(Curves, RotationTakesTheShortWayRoundInOlderFiles) {
    const char* json = R"({"bones": [{"name": "root"}], "animations": {"turn": {"bones": {"root": {"rotate": [
        {"angle": 170}, {"time": 1, "angle": -170}]}}}}})";
    auto data = readSkeletonJson(json, "turn.json", nullptr, 1);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    data->findAnimation("turn")->apply(skeleton, -1, 0.5f, false, nullptr);
    EXPECT_NEAR(std::fmod(skeleton.findBone("root")->rotation() + 360.0f, 360.0f), 180.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
