// Depends on: nothing but the standard library.
#include "engine/render/QuadClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Trims quads to the frame in place, moving vertices and texture coordinates together while the
// indices stay as they are. For each group of six indices, isQuadAt checks the pattern,
// alignedQuad reduces the four corners to edges with one u or v each, and clipQuadsToFrame clamps
// those edges and interpolates the coordinates. A group that fails either check is skipped
// untouched.
struct Corner {
    float x, y, u, v;
};

bool isQuadAt(const uint32_t* six) {
    const uint32_t base = six[0];
    return six[1] == base + 1 && six[2] == base + 2 && six[3] == base + 2 && six[4] == base + 1 &&
           six[5] == base + 3;
}

// The quad's rectangle and its texture coordinates at the rectangle's edges, when both are axis-aligned.
struct AlignedQuad {
    float x0, x1, y0, y1;  // x0 < x1, y0 < y1
    float u0, u1, v0, v1;  // at x0, x1, y0, y1
};

bool alignedQuad(const Corner (&c)[4], AlignedQuad& quad) {
    quad.x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    quad.x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    quad.y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    quad.y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // Written as negated comparisons so that NaN edges fail too. Passing guarantees a width and
    // height above zero, which the caller divides by.
    if (!(quad.x0 < quad.x1) || !(quad.y0 < quad.y1)) return false;
    bool haveU0 = false, haveU1 = false, haveV0 = false, haveV1 = false;
    for (const Corner& corner : c) {
        const bool left = corner.x == quad.x0, right = corner.x == quad.x1;
        const bool top = corner.y == quad.y0, bottom = corner.y == quad.y1;
        // Equal flags mean the corner lies on neither edge, as in a rotated quad; both cannot be
        // true because the edges differ.
        if (left == right || top == bottom) return false;  // a corner off the rectangle's corners
        float& u = left ? quad.u0 : quad.u1;
        bool& haveU = left ? haveU0 : haveU1;
        // A picture turned by 90 degrees inside its quad changes u along y and is rejected here.
        if (haveU && u != corner.u) return false;  // u must depend on x alone
        u = corner.u;
        haveU = true;
        float& v = top ? quad.v0 : quad.v1;
        bool& haveV = top ? haveV0 : haveV1;
        if (haveV && v != corner.v) return false;  // and v on y alone
        v = corner.v;
        haveV = true;
    }
    return true;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

size_t clipQuadsToFrame(float* positions, float* uvs, const uint32_t* indices, size_t indexCount, float width,
                        float height) {
    size_t cut = 0;
    // Groups start at multiples of six; a shorter tail is ignored.
    for (size_t i = 0; i + 6 <= indexCount; i += 6) {
        const uint32_t* six = indices + i;
        if (!isQuadAt(six)) continue;
        const uint32_t base = six[0];
        Corner corners[4];
        for (uint32_t k = 0; k < 4; ++k) {
            corners[k] = {positions[2 * (base + k)], positions[2 * (base + k) + 1], uvs[2 * (base + k)],
                          uvs[2 * (base + k) + 1]};
        }
        AlignedQuad quad{};
        if (!alignedQuad(corners, quad)) continue;
        if (quad.x0 >= 0 && quad.y0 >= 0 && quad.x1 <= width && quad.y1 <= height) continue;
        // For a quad wholly to the left, say x from -30 to -10, both edges clamp to 0 and its
        // width becomes zero.
        const float cx0 = std::clamp(quad.x0, 0.0f, width), cx1 = std::clamp(quad.x1, 0.0f, width);
        const float cy0 = std::clamp(quad.y0, 0.0f, height), cy1 = std::clamp(quad.y1, 0.0f, height);
        // Example: x from -50 to 150 in a frame 100 wide, with u from 0 to 1, gives u0 = 50 / 200
        // = 0.25 and u1 = 150 / 200 = 0.75.
        const float u0 = lerp(quad.u0, quad.u1, (cx0 - quad.x0) / (quad.x1 - quad.x0));
        const float u1 = lerp(quad.u0, quad.u1, (cx1 - quad.x0) / (quad.x1 - quad.x0));
        const float v0 = lerp(quad.v0, quad.v1, (cy0 - quad.y0) / (quad.y1 - quad.y0));
        const float v1 = lerp(quad.v0, quad.v1, (cy1 - quad.y0) / (quad.y1 - quad.y0));
        for (uint32_t k = 0; k < 4; ++k) {
            // Sides are judged from the copied corners, since positions is being overwritten;
            // mirrored quads keep their vertex order.
            const bool left = corners[k].x == quad.x0, top = corners[k].y == quad.y0;
            positions[2 * (base + k)] = left ? cx0 : cx1;
            positions[2 * (base + k) + 1] = top ? cy0 : cy1;
            uvs[2 * (base + k)] = left ? u0 : u1;
            uvs[2 * (base + k) + 1] = top ? v0 : v1;
        }
        ++cut;
    }
    return cut;
}

}  // namespace engine
