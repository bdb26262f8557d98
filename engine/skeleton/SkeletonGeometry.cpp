// Depends on: skeleton/Skeleton, skeleton/ClipPolygon.
#include "engine/skeleton/SkeletonGeometry.h"

#include <algorithm>
#include <span>

namespace engine {

namespace {

// The limit counts vertices, so the highest index in a full run is 65534. The JSON reader accepts
// at most 65535 vertices per mesh, so a single mesh from a file fits into one run.
constexpr uint32_t kMaxRunVertices = 65535;  // indices are 16-bit

uint8_t toByte(float channel) {
    // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, which the cast
    // cuts to 255. The clamp comes first because the colour products passed in are not limited to
    // 0..1.
    return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Starts a new run unless the last one has the same page and blend and room for `vertexCount` more.
SkeletonDrawRun& runFor(SkeletonGeometry& out, int page, SlotBlend blend, size_t vertexCount) {
    if (!out.runs.empty()) {
        SkeletonDrawRun& last = out.runs.back();
        // Looks at the last run alone, since joining an earlier one would change the draw order. A
        // run holding 65000 vertices takes 535 more; asking for 536 opens a new run.
        if (last.page == page && last.blend == blend && last.vertexCount + vertexCount <= kMaxRunVertices)
            return last;
    }
    SkeletonDrawRun run;
    run.page = page;
    run.blend = blend;
    // The run starts at the current ends of both lists, so the caller must append its vertices and
    // indices next and raise the counts itself. The returned reference holds until another run is
    // pushed.
    run.firstVertex = static_cast<uint32_t>(out.vertices.size());
    run.firstIndex = static_cast<uint32_t>(out.indices.size());
    out.runs.push_back(run);
    return out.runs.back();
}

// One attachment's triangles, unclipped: its vertices shared by its indices.
void addTriangles(const std::vector<Vertex>& vertices, std::span<const uint16_t> triangles, int page,
                  SlotBlend blend, SkeletonGeometry& out) {
    SkeletonDrawRun& run = runFor(out, page, blend, vertices.size());
    // Read before the vertices are counted in, because a run's indices start at its own first
    // vertex. With 8 vertices already in the run, index 2 of a quad becomes 10.
    const uint32_t base = run.vertexCount;
    out.vertices.insert(out.vertices.end(), vertices.begin(), vertices.end());
    for (uint16_t index : triangles) out.indices.push_back(static_cast<uint16_t>(base + index));
    run.vertexCount += static_cast<uint32_t>(vertices.size());
    run.indexCount += static_cast<uint32_t>(triangles.size());
}

// One attachment's triangles cut to the clipping polygon: each piece a fan of its own vertices.
void addClippedTriangles(const std::vector<Vertex>& vertices, std::span<const uint16_t> triangles, int page,
                         SlotBlend blend, SkeletonGeometry& out) {
    ClipPolygon& clip = out.clip;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        clip.clipTriangle(vertices[triangles[t]], vertices[triangles[t + 1]], vertices[triangles[t + 2]]);
        uint32_t begin = 0;
        // The ends are running positions in pieceVertices: ends 3 and 7 mean a piece of vertices 0
        // to 2 and one of 3 to 6. `begin` restarts at 0 for each triangle, as the lists describe
        // the triangle just cut.
        for (const uint32_t end : clip.pieceEnds()) {
            const uint32_t count = end - begin;
            if (count <= kMaxRunVertices) {
                SkeletonDrawRun& run = runFor(out, page, blend, count);
                const uint32_t base = run.vertexCount;
                out.vertices.insert(out.vertices.end(), clip.pieceVertices().begin() + begin,
                                    clip.pieceVertices().begin() + end);
                // The fan needs a convex piece. Four corners give (0, 1, 2) and (0, 2, 3), which
                // is 3 * (4 - 2) = 6 indices.
                for (uint32_t k = 1; k + 1 < count; ++k) {
                    out.indices.push_back(static_cast<uint16_t>(base));
                    out.indices.push_back(static_cast<uint16_t>(base + k));
                    out.indices.push_back(static_cast<uint16_t>(base + k + 1));
                }
                run.vertexCount += count;
                run.indexCount += 3 * (count - 2);
            }
            begin = end;
        }
    }
}

// The slot's region or mesh in skeleton space, cut to the clip when one is on.
void addAttachment(const Skeleton& skeleton, const Slot& slot, Color4F tint, bool clipped,
                   SkeletonGeometry& out) {
    static constexpr uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};
    const Attachment& attachment = *slot.attachment();
    const bool region = attachment.type() == AttachmentType::Region;
    // The casts below depend on this test. It is also what makes a second clipping attachment draw
    // nothing while a clip is on, since buildSkeletonGeometry passes it here.
    if (!region && attachment.type() != AttachmentType::Mesh) return;
    const auto* regionAttachment = region ? static_cast<const RegionAttachment*>(&attachment) : nullptr;
    const auto* mesh = region ? nullptr : static_cast<const MeshAttachment*>(&attachment);
    const RegionPlacement& placement = region ? regionAttachment->region() : mesh->region();
    const Color4F slotColor = slot.color();
    const Color4F own = region ? regionAttachment->setup().color : mesh->color();
    const Color4B color{toByte(tint.r * slotColor.r * own.r), toByte(tint.g * slotColor.g * own.g),
                        toByte(tint.b * slotColor.b * own.b), toByte(tint.a * slotColor.a * own.a)};
    // Tested after rounding, so an alpha below about 0.002 counts as invisible too. Leaving here
    // opens no run and computes no vertices.
    if (color.a == 0) return;

    std::vector<Vertex>& vertices = out.attachmentVertices;
    vertices.clear();
    std::span<const uint16_t> triangles;
    if (region) {
        const float* corners = regionAttachment->corners();
        const float* uvs = regionAttachment->uvs();
        for (int i = 0; i < 4; ++i) {
            vertices.push_back({slot.bone().localToWorld({corners[2 * i], corners[2 * i + 1]}),
                                {uvs[2 * i], uvs[2 * i + 1]},
                                color});
        }
        triangles = kQuad;
    } else {
        const MeshShape& shape = mesh->shape();
        // Without this, addTriangles would store vertices no index refers to and might open a run
        // with nothing to draw.
        if (shape.triangles.empty()) return;
        std::vector<float>& world = out.scratch;
        computeWorldVertices(slot, *mesh, skeleton.bones(), world);
        for (size_t i = 0; i < shape.vertexCount(); ++i) {
            const Vec2 uv = placement.pageUv(shape.regionUvs[2 * i], shape.regionUvs[2 * i + 1]);
            vertices.push_back({{world[2 * i], world[2 * i + 1]}, uv, color});
        }
        triangles = shape.triangles;
    }
    if (clipped) {
        addClippedTriangles(vertices, triangles, placement.page, slot.data().blend, out);
    } else {
        addTriangles(vertices, triangles, placement.page, slot.data().blend, out);
    }
}

}  // namespace

void attachmentWorldVertices(const Slot& slot, const std::vector<Bone>& bones, std::vector<float>& out) {
    // Cleared before the null test, so an empty slot or another kind of attachment leaves an empty
    // list and not the previous slot's vertices.
    out.clear();
    const Attachment* attachment = slot.attachment();
    if (!attachment) return;
    if (attachment->type() == AttachmentType::Region) {
        const float* corners = static_cast<const RegionAttachment*>(attachment)->corners();
        out.resize(8);
        for (int i = 0; i < 4; ++i) {
            const Vec2 world = slot.bone().localToWorld({corners[2 * i], corners[2 * i + 1]});
            out[2 * i] = world.x;
            out[2 * i + 1] = world.y;
        }
    } else if (attachment->type() == AttachmentType::Mesh) {
        computeWorldVertices(slot, *static_cast<const MeshAttachment*>(attachment), bones, out);
    }
}

void buildSkeletonGeometry(const Skeleton& skeleton, Color4F tint, SkeletonGeometry& out) {
    out.clear();
    bool clipping = false;
    int clipEnd = -1;
    for (const int slotIndex : skeleton.drawOrder()) {
        const Slot& slot = skeleton.slots()[static_cast<size_t>(slotIndex)];
        const Attachment* attachment = slot.attachment();
        if (attachment && attachment->type() == AttachmentType::Clipping && !clipping) {
            const auto& polygon = static_cast<const PolygonAttachment&>(*attachment);
            computeWorldVertices(slot, polygon, skeleton.bones(), out.scratch);
            out.clip.set(out.scratch);
            clipping = true;
            clipEnd = polygon.endSlot();
        } else if (attachment) {
            addAttachment(skeleton, slot, tint, clipping, out);
        }
        // Tested after the slot is handled, so the end slot itself is still cut, and also for
        // slots that show nothing. An end of -1 equals no slot index and keeps the clip on to the
        // last slot.
        if (clipping && slotIndex == clipEnd) clipping = false;
    }
}

std::optional<Rect> skeletonBounds(const Skeleton& skeleton) {
    std::vector<float> world;
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Slot& slot : skeleton.slots()) {
        attachmentWorldVertices(slot, skeleton.bones(), world);
        for (size_t i = 0; i + 1 < world.size(); i += 2) {
            const float x = world[i], y = world[i + 1];
            // The first vertex seeds the box. Starting from the zeros above would pull the origin
            // in: a pose from x = 100 to 200 would report 0 to 200.
            if (!any) {
                minX = maxX = x;
                minY = maxY = y;
                any = true;
                continue;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (!any) return std::nullopt;
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
