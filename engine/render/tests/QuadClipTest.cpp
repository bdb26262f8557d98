// Quads cut to the frame for the software renderer: the part on screen keeps exactly its picture.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/render/QuadClip.h"

namespace engine {
namespace {

constexpr uint32_t kQuad[6] = {0, 1, 2, 2, 1, 3};

struct Quad {
    std::array<float, 8> positions;  // corners as the draw list lays them out
    std::array<float, 8> uvs;
};

// An axis-aligned quad from (x0, y0) to (x1, y1) showing the whole texture, u along x and v along y.
Quad rect(float x0, float y0, float x1, float y1) {
    return {{x0, y1, x1, y1, x0, y0, x1, y0}, {0, 1, 1, 1, 0, 0, 1, 0}};
}

TEST(QuadClip, AQuadFarLargerThanTheFrameIsCutToItWithItsPictureUnchanged) {
    // The round fade's mask: 1280 points scaled 17 times, centred on a 1024 x 768 frame.
    const float half = 1280 * 17 / 2.0f;
    Quad q = rect(512 - half, 384 - half, 512 + half, 384 + half);
    EXPECT_EQ(clipQuadsToFrame(q.positions.data(), q.uvs.data(), kQuad, 6, 1024, 768), 1u);
    EXPECT_EQ(q.positions, (std::array<float, 8>{0, 768, 1024, 768, 0, 0, 1024, 0}));
    const float u0 = (half - 512) / (2 * half), u1 = (half + 512) / (2 * half);
    const float v0 = (half - 384) / (2 * half), v1 = (half + 384) / (2 * half);
    const std::array<float, 8> uvs{u0, v1, u1, v1, u0, v0, u1, v0};
    for (size_t i = 0; i < uvs.size(); ++i) EXPECT_NEAR(q.uvs[i], uvs[i], 1e-6f) << i;
}

TEST(QuadClip, OnlyAlignedQuadsOverTheEdgeChange) {
    struct Case {
        const char* what;
        Quad quad;
        size_t cut;
    };
    Quad rotated = rect(-100, -100, 200, 200);
    rotated.positions[0] += 10;  // one corner off the rectangle
    Quad flippedU = rect(-100, 0, 200, 200);
    flippedU.uvs = {1, 1, 0, 1, 1, 0, 0, 0};  // mirrored: still aligned, cut with u running backwards
    Quad crossedUv = rect(-100, 0, 200, 200);
    crossedUv.uvs = {0, 0, 0, 1, 1, 0, 1, 1};  // u follows y: a quarter turn of the picture, left alone
    const Case cases[] = {
        {"inside", rect(10, 10, 300, 200), 0},
        {"touching the edges", rect(0, 0, 1024, 768), 0},
        {"over the left edge", rect(-50, 10, 100, 200), 1},
        {"wholly outside", rect(2000, 10, 2100, 200), 1},
        {"not aligned", rotated, 0},
        {"mirrored", flippedU, 1},
        {"uv crossed", crossedUv, 0},
    };
    for (const Case& c : cases) {
        Quad q = c.quad;
        EXPECT_EQ(clipQuadsToFrame(q.positions.data(), q.uvs.data(), kQuad, 6, 1024, 768), c.cut) << c.what;
        if (c.cut == 0) {
            EXPECT_EQ(q.positions, c.quad.positions) << c.what;
        }
    }
    Quad outside = rect(2000, 10, 2100, 200);
    clipQuadsToFrame(outside.positions.data(), outside.uvs.data(), kQuad, 6, 1024, 768);
    EXPECT_EQ(outside.positions[0], outside.positions[2]) << "shrunk to nothing";
    Quad mirrored = flippedU;
    clipQuadsToFrame(mirrored.positions.data(), mirrored.uvs.data(), kQuad, 6, 1024, 768);
    EXPECT_NEAR(mirrored.uvs[0], 1 - 100.0f / 300, 1e-6f) << "the left edge shows the picture from its right";
}

TEST(QuadClip, TrianglesThatAreNotQuadsAreLeftAlone) {
    std::vector<float> positions{-500, -500, 5000, -500, -500, 5000, 5000, 5000};
    std::vector<float> uvs{0, 0, 1, 0, 0, 1, 1, 1};
    const uint32_t mesh[6] = {0, 1, 2, 1, 3, 2};
    EXPECT_EQ(clipQuadsToFrame(positions.data(), uvs.data(), mesh, 6, 1024, 768), 0u);
}

}  // namespace
}  // namespace engine
