// Clipping attachments against answers worked out on paper: four 20 x 20 squares centred on the
// origin ("before", then the clip, "inside" and "mesh", then "after"), cut by polygons whose overlap
// with the square is easy to measure. uv run linearly over the square, so every cut vertex must carry
// the uv of the place it lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/skeleton/SkeletonGeometry.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-3f;

constexpr const char* kAtlas = R"(
clip.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
square
  rotate: false
  xy: 0, 0
  size: 20, 20
  orig: 20, 20
  offset: 0, 0
  index: -1
)";

// The clip's polygon (x, y, ... in its bone's space), bone and end slot (empty for none).
std::string clipJson(const std::string& polygon, const std::string& bone, const std::string& end) {
    const auto numbers = std::count(polygon.begin(), polygon.end(), ',') + 1;
    const std::string vertexCount = std::to_string(numbers / 2);
    return R"({"skeleton": {"spine": "3.8.99"},
      "bones": [{"name": "root"}, {"name": "turned", "parent": "root", "rotation": 90}],
      "slots": [{"name": "before", "bone": "root", "attachment": "square"},
                {"name": "clip", "bone": ")" +
           bone + R"(", "attachment": "clip"},
                {"name": "inside", "bone": "root", "attachment": "square", "color": "ff000080"},
                {"name": "mesh", "bone": "root", "attachment": "square"},
                {"name": "after", "bone": "root", "attachment": "square"}],
      "skins": [{"name": "default", "attachments": {
        "before": {"square": {"width": 20, "height": 20}},
        "clip": {"clip": {"type": "clipping", )" +
           (end.empty() ? "" : R"("end": ")" + end + R"(", )") + R"("vertexCount": )" + vertexCount +
           R"(, "vertices": [)" + polygon + R"(]}},
        "inside": {"square": {"width": 20, "height": 20}},
        "mesh": {"square": {"type": "mesh", "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [0, 1, 2, 2, 3, 0],
                            "vertices": [-10, -10, 10, -10, 10, 10, -10, 10]}},
        "after": {"square": {"width": 20, "height": 20}}}}]})";
}

std::shared_ptr<const SkeletonData> load(const std::string& json) {
    static const auto atlas = readAtlas(kAtlas, "clip.atlas");
    return readSkeletonJson(json, "clip.json", &*atlas, 1);
}

float area(const SkeletonGeometry& geometry, size_t firstIndex, size_t endIndex) {
    double sum = 0;
    for (const SkeletonDrawRun& run : geometry.runs) {
        for (size_t i = run.firstIndex; i + 2 < run.firstIndex + run.indexCount; i += 3) {
            if (i < firstIndex || i >= endIndex) continue;
            const Vec2 a = geometry.vertices[run.firstVertex + geometry.indices[i]].position;
            const Vec2 b = geometry.vertices[run.firstVertex + geometry.indices[i + 1]].position;
            const Vec2 c = geometry.vertices[run.firstVertex + geometry.indices[i + 2]].position;
            sum += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
        }
    }
    return static_cast<float>(sum);
}

TEST(Clipping, CutsTheSlotsUpToTheEndSlotToThePolygon) {
    struct Case {
        const char* name;
        const char* polygon;
        const char* bone;
        float area;  // of each clipped square
        Rect box;    // around the cut vertices
    };
    const Case cases[] = {
        {"square", "0, 0, 10, 0, 10, 10, 0, 10", "root", 100, Rect(0, 0, 10, 10)},
        {"square clockwise", "0, 0, 0, 10, 10, 10, 10, 0", "root", 100, Rect(0, 0, 10, 10)},
        {"triangle past the square", "0, 0, 20, 0, 0, 20", "root", 100, Rect(0, 0, 10, 10)},
        // An L: [0, 20] x [0, 5] and [0, 5] x [5, 20]; inside the square [0, 10] x [0, 5] and [0, 5] x [5,
        // 10].
        {"concave L", "0, 0, 20, 0, 20, 5, 5, 5, 5, 20, 0, 20", "root", 75, Rect(0, 0, 10, 10)},
        // A U around the square with a notch [-5, 5] x [-5, 20]: 400 - 10 x 15.
        {"concave U", "-20, -20, 20, -20, 20, 20, 5, 20, 5, -5, -5, -5, -5, 20, -20, 20", "root", 250,
         Rect(-10, -10, 20, 20)},
        // The square polygon on a bone turned 90 degrees lies over [-10, 0] x [0, 10].
        {"turned bone", "0, 0, 10, 0, 10, 10, 0, 10", "turned", 100, Rect(-10, 0, 10, 10)},
        {"two vertices", "0, 0, 10, 10", "root", 0, Rect()},
        {"no area", "0, 0, 5, 5, 10, 10", "root", 0, Rect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = load(clipJson(c.polygon, c.bone, "mesh"));
        ASSERT_TRUE(data);
        EXPECT_EQ(data->notApplied(), "");
        Skeleton skeleton(data);
        SkeletonGeometry geometry;
        buildSkeletonGeometry(skeleton, Color4F{}, geometry);
        const size_t vertices = geometry.vertices.size(), indices = geometry.indices.size();
        ASSERT_GE(vertices, 8u);
        // "before" and "after" are whole quads at either end.
        EXPECT_NEAR(area(geometry, 0, 6), 400, kTolerance);
        EXPECT_NEAR(area(geometry, indices - 6, indices), 400, kTolerance);
        EXPECT_NEAR(area(geometry, 6, indices - 6), 2 * c.area, 4 * kTolerance);
        if (c.area == 0) {
            EXPECT_EQ(vertices, 8u);
            continue;
        }
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (size_t i = 4; i < vertices - 4; ++i) {
            const Vertex& vertex = geometry.vertices[i];
            const Vec2 p = vertex.position;
            minX = std::min(minX, p.x), minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
            // uv and colour where the point lies: u = (x + 10) / 64, v = (10 - y) / 64 (v down).
            EXPECT_NEAR(vertex.uv.x, (p.x + 10) / 64, kTolerance);
            EXPECT_NEAR(vertex.uv.y, (10 - p.y) / 64, kTolerance);
            const bool red = vertex.color == Color4B{255, 0, 0, 128};
            const bool white = vertex.color == Color4B{255, 255, 255, 255};
            EXPECT_TRUE(red || white);
        }
        EXPECT_NEAR(minX, c.box.getMinX(), kTolerance);
        EXPECT_NEAR(minY, c.box.getMinY(), kTolerance);
        EXPECT_NEAR(maxX, c.box.getMaxX(), kTolerance);
        EXPECT_NEAR(maxY, c.box.getMaxY(), kTolerance);
    }
}

TEST(Clipping, RunsFromItsSlotToTheEndSlotOrTheLastSlot) {
    struct Case {
        const char* end;
        int clipped;  // squares cut to the 10 x 10 clip
    };
    const Case cases[] = {
        {"inside", 1},  // inside only
        {"mesh", 2},    // inside and mesh
        {"", 3},        // no end: to the last slot
        {"before", 3},  // the end slot is drawn before the clip: to the last slot
        {"clip", 0},    // ends on its own slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        auto data = load(clipJson("0, 0, 10, 0, 10, 10, 0, 10", "root", c.end));
        ASSERT_TRUE(data);
        Skeleton skeleton(data);
        SkeletonGeometry geometry;
        buildSkeletonGeometry(skeleton, Color4F{}, geometry);
        EXPECT_NEAR(area(geometry, 0, geometry.indices.size()), 400 * (4 - c.clipped) + 100 * c.clipped,
                    4 * kTolerance);
    }
}

TEST(Clipping, FollowsTheDrawOrderAndTheClipsBone) {
    auto data = load(clipJson("0, 0, 10, 0, 10, 10, 0, 10", "turned", "mesh"));
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // "after" drawn between the clip and its end slot is cut; "inside" moved before the clip is not.
    skeleton.drawOrder() = {0, 2, 1, 4, 3};
    skeleton.findBone("turned")->local().rotation = 180;  // the clip over [-10, 0] x [-10, 0]
    skeleton.updateWorldTransform();
    SkeletonGeometry geometry;
    buildSkeletonGeometry(skeleton, Color4F{}, geometry);
    EXPECT_NEAR(area(geometry, 0, geometry.indices.size()), 400 * 2 + 100 * 2, 4 * kTolerance);
    for (size_t i = 8; i < geometry.vertices.size(); ++i) {
        EXPECT_LE(geometry.vertices[i].position.x, kTolerance);
        EXPECT_LE(geometry.vertices[i].position.y, kTolerance);
    }
}

}  // namespace
}  // namespace engine
