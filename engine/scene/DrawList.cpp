#include "engine/scene/DrawList.h"

#include <algorithm>

namespace engine {

void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    orderedIndices_.clear();
    batches_.clear();
    needsSort_ = false;
}

void DrawList::addTriangles(const Texture* texture, BlendFunc blend, std::span<const Vertex> vertices,
                            std::span<const uint16_t> indices, float globalZ) {
    if (vertices.empty() || indices.empty()) return;
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    const auto first = static_cast<uint32_t>(indices_.size());
    for (uint16_t index : indices) {
        if (index < vertices.size()) indices_.push_back(base + index);
    }
    const auto count = static_cast<uint32_t>(indices_.size()) - first;
    if (count == 0) return;
    if (!commands_.empty() && commands_.back().globalZ != globalZ) needsSort_ = true;
    Command& last = commands_.empty() ? commands_.emplace_back(Command{texture, blend, globalZ, first, 0})
                                      : commands_.back();
    if (last.texture == texture && last.blend == blend && last.globalZ == globalZ &&
        last.firstIndex + last.indexCount == first) {
        last.indexCount += count;
    } else {
        commands_.push_back({texture, blend, globalZ, first, count});
    }
}

void DrawList::addQuad(const Texture* texture, BlendFunc blend, const Vertex (&corners)[4], float globalZ) {
    static constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    addTriangles(texture, blend, corners, kQuadIndices, globalZ);
}

void DrawList::finish() {
    if (needsSort_) {
        std::stable_sort(commands_.begin(), commands_.end(),
                         [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
    }
    orderedIndices_.clear();
    orderedIndices_.reserve(indices_.size());
    batches_.clear();
    for (const Command& command : commands_) {
        const auto first = static_cast<uint32_t>(orderedIndices_.size());
        orderedIndices_.insert(orderedIndices_.end(), indices_.begin() + command.firstIndex,
                               indices_.begin() + command.firstIndex + command.indexCount);
        if (!batches_.empty() && batches_.back().texture == command.texture &&
            batches_.back().blend == command.blend) {
            batches_.back().indexCount += command.indexCount;
        } else {
            batches_.push_back({command.texture, command.blend, first, command.indexCount});
        }
    }
}

}  // namespace engine
