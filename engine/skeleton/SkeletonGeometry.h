// Turns a posed skeleton into plain triangles: world vertices in skeleton space (x, y, u, v, rgba),
// two triangles per region and the mesh triangles, in draw order, cut by the clipping attachments,
// grouped into runs of one atlas page and blend mode. Also the box around the current pose for hit
// tests. Pure CPU work.
// Depends on: skeleton/Skeleton, skeleton/ClipPolygon, scene/DrawList (the vertex type).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/DrawList.h"
#include "engine/skeleton/ClipPolygon.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

// Consecutive triangles of one page and blend; indices count from the run's first vertex.
struct SkeletonDrawRun {
    int page = 0;  // -1: attachments without an atlas page (uv fractions of the whole placeholder)
    SlotBlend blend = SlotBlend::Normal;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;
};

struct SkeletonGeometry {
    std::vector<Vertex> vertices;  // uv are page fractions, or pixels for pages of unknown size
    std::vector<uint16_t> indices;
    std::vector<SkeletonDrawRun> runs;
    // Kept between frames to spare allocations: mesh and polygon world vertices, one attachment's
    // vertices, the clipping polygon in use.
    std::vector<float> scratch;
    std::vector<Vertex> attachmentVertices;
    ClipPolygon clip;
    void clear() {
        vertices.clear();
        indices.clear();
        runs.clear();
    }
};

// Replaces `out` with the visible attachments in draw order. Colour = tint x slot colour x attachment
// colour; slots whose alpha comes out 0 are left out. A slot
// showing a clipping attachment cuts the triangles of the slots drawn after it, up to and including
// its end slot (to the last slot when the end slot is drawn before it or has none), to its polygon;
// the cut makes new vertices with uv and colour interpolated. While one clip is on, another clipping
// attachment is ignored. A polygon with fewer than 3 vertices or no area lets nothing through.
void buildSkeletonGeometry(const Skeleton& skeleton, Color4F tint, SkeletonGeometry& out);

// World vertices of the slot's region or mesh attachment in skeleton space (x0, y0, x1, y1, ...):
// 4 corners for a region (bottom left, bottom right, top right, top left); empty for other kinds.
void attachmentWorldVertices(const Slot& slot, const std::vector<Bone>& bones, std::vector<float>& out);

// The box around every region and mesh the slots show (whatever their colour, before clipping), in skeleton
// space; nothing when no slot shows one.
std::optional<Rect> skeletonBounds(const Skeleton& skeleton);

}  // namespace engine
