// Depends on: skeleton/Skeleton.
#include "engine/skeleton/SkeletonGeometry.h"

#include <algorithm>

namespace engine {

namespace {

constexpr uint32_t kMaxRunVertices = 65535;  // indices are 16-bit

uint8_t toByte(float channel) {
    return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Starts a new run unless the last one has the same page and blend and room for `vertexCount` more.
SkeletonDrawRun& runFor(SkeletonGeometry& out, int page, SlotBlend blend, size_t vertexCount) {
    if (!out.runs.empty()) {
        SkeletonDrawRun& last = out.runs.back();
        if (last.page == page && last.blend == blend && last.vertexCount + vertexCount <= kMaxRunVertices)
            return last;
    }
    SkeletonDrawRun run;
    run.page = page;
    run.blend = blend;
    run.firstVertex = static_cast<uint32_t>(out.vertices.size());
    run.firstIndex = static_cast<uint32_t>(out.indices.size());
    out.runs.push_back(run);
    return out.runs.back();
}

}  // namespace

void attachmentWorldVertices(const Slot& slot, const std::vector<Bone>& bones, std::vector<float>& out) {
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
    static constexpr uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};
    std::vector<float>& world = out.scratch;
    for (const int slotIndex : skeleton.drawOrder()) {
        const Slot& slot = skeleton.slots()[static_cast<size_t>(slotIndex)];
        const Attachment* attachment = slot.attachment();
        if (!attachment) continue;
        const Color4F slotColor = slot.color();
        const bool region = attachment->type() == AttachmentType::Region;
        if (!region && attachment->type() != AttachmentType::Mesh) continue;
        const auto* regionAttachment = region ? static_cast<const RegionAttachment*>(attachment) : nullptr;
        const auto* mesh = region ? nullptr : static_cast<const MeshAttachment*>(attachment);
        const RegionPlacement& placement = region ? regionAttachment->region() : mesh->region();
        if (placement.page < 0) continue;
        const Color4F own = region ? regionAttachment->setup().color : mesh->color();
        const Color4B color{toByte(tint.r * slotColor.r * own.r), toByte(tint.g * slotColor.g * own.g),
                            toByte(tint.b * slotColor.b * own.b), toByte(tint.a * slotColor.a * own.a)};
        if (color.a == 0) continue;

        if (region) {
            SkeletonDrawRun& run = runFor(out, placement.page, slot.data().blend, 4);
            const uint16_t base = static_cast<uint16_t>(run.vertexCount);
            const float* corners = regionAttachment->corners();
            const float* uvs = regionAttachment->uvs();
            const Bone& bone = slot.bone();
            for (int i = 0; i < 4; ++i) {
                out.vertices.push_back({bone.localToWorld({corners[2 * i], corners[2 * i + 1]}),
                                        {uvs[2 * i], uvs[2 * i + 1]},
                                        color});
            }
            for (uint16_t index : kQuad) out.indices.push_back(static_cast<uint16_t>(base + index));
            run.vertexCount += 4;
            run.indexCount += 6;
            continue;
        }
        const MeshShape& shape = mesh->shape();
        if (shape.triangles.empty()) continue;
        computeWorldVertices(slot, *mesh, skeleton.bones(), world);
        SkeletonDrawRun& run = runFor(out, placement.page, slot.data().blend, shape.vertexCount());
        const uint32_t base = run.vertexCount;
        for (size_t i = 0; i < shape.vertexCount(); ++i) {
            const Vec2 uv = placement.pageUv(shape.regionUvs[2 * i], shape.regionUvs[2 * i + 1]);
            out.vertices.push_back({{world[2 * i], world[2 * i + 1]}, uv, color});
        }
        for (uint16_t index : shape.triangles) out.indices.push_back(static_cast<uint16_t>(base + index));
        run.vertexCount += static_cast<uint32_t>(shape.vertexCount());
        run.indexCount += static_cast<uint32_t>(shape.triangles.size());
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
