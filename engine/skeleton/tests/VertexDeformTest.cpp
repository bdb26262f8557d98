// Deform timelines on every kind of vertex attachment: a path, a clipping polygon and a bounding box
// load, take their keys, and come out moved in skeleton space.
#include <gtest/gtest.h>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {
namespace {

// Loads JSON with a path, a clipping polygon and a bounding box on one bone at x 100, applies
// deform keys and compares the resulting skeleton-space points with hand-worked ones. Keys reach
// the slots through the animation, and computeWorldVertices then combines slot, attachment and
// bones. A second, separate skeleton puts a deform key on a region, which has no vertex list to
// move.
constexpr const char* kShapesJson = R"({"skeleton": {"spine": "3.8.99"},
  "bones": [{"name": "root", "x": 100}],
  "slots": [{"name": "path", "bone": "root", "attachment": "path"},
            {"name": "clip", "bone": "root", "attachment": "clip"},
            {"name": "box", "bone": "root", "attachment": "box"}],
  "skins": [{"name": "default", "attachments": {
    "path": {"path": {"type": "path", "vertexCount": 6, "lengths": [10, 10],
                      "vertices": [0, 0, 0, 0, 1, 0, 9, 0, 10, 0, 10, 0]}},
    "clip": {"clip": {"type": "clipping", "end": "box", "vertexCount": 3, "vertices": [0, 0, 10, 0, 0, 10]}},
    "box": {"box": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 4, 0, 0, 4]}}}}],
  "animations": {"wobble": {"deform": {"default": {
    "path": {"path": [{"offset": 8, "vertices": [0, 5]}]},
    "clip": {"clip": [{"vertices": [1, 1]}, {"time": 1, "vertices": [3, 3]}]},
    "box": {"box": [{"offset": 4, "vertices": [2, 0]}]}}}}}})";

// Key offsets count floats, not points: offset 8 is the x of point 4, so (10, 0) plus (0, 5) plus
// the bone's 100 gives (110, 5). The box's offset 4 reaches point 2 in the same way, (0, 4) to (2,
// 4). Clip point 1 lies beyond its two keyed floats and must stay put.
TEST(VertexDeform, PathClippingAndBoundingBoxesTakeTheirKeys) {
    auto data = readSkeletonJson(kShapesJson, "shapes.json", nullptr, 1);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->notApplied(), "");  // clipping is applied
    Skeleton skeleton(data);
    data->findAnimation("wobble")->apply(skeleton, -1, 0.5f, false, nullptr);
    skeleton.updateWorldTransform();
    struct Case {
        const char* slot;
        size_t vertex;
        float x, y;
    };
    const Case cases[] = {
        {"path", 4, 110, 5},                       // the fifth point moved up 5
        {"path", 0, 100, 0}, {"clip", 0, 102, 2},  // half way from (1, 1) to (3, 3)
        {"clip", 1, 110, 0}, {"box", 2, 102, 4},
    };
    // Shared by the cases, so the checks also rely on each call writing its points from index 0
    // again.
    std::vector<float> world;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " vertex " << c.vertex);
        const Slot* slot = skeleton.findSlot(c.slot);
        ASSERT_NE(slot->attachment()->asVertexAttachment(), nullptr);
        computeWorldVertices(*slot, *slot->attachment()->asVertexAttachment(), skeleton.bones(), world);
        // Stops the test before the two reads below could run past the end.
        ASSERT_GT(world.size(), 2 * c.vertex + 1);
        EXPECT_NEAR(world[2 * c.vertex], c.x, 1e-4f);
        EXPECT_NEAR(world[2 * c.vertex + 1], c.y, 1e-4f);
    }
}

// The load must still succeed, with the skipped timeline counted in notApplied().
TEST(VertexDeform, ADeformOfARegionIsNamedNotAppliedAndTheRestLoads) {
    const char* json =
        R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "r"}],
      "skins": [{"name": "default", "attachments": {"s": {"r": {"width": 2, "height": 2}}}}],
      "animations": {"a": {"deform": {"default": {"s": {"r": [{"time": 2}]}}}}}})";
    auto data = readSkeletonJson(json, "region.json", nullptr, 1);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->notApplied(), "1 deform timelines of attachments without vertices");
}

}  // namespace
}  // namespace engine
