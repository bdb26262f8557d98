/*
 * Collects a frame's triangles in shared vertex and index arrays, then packs them into batches of
 * one texture and blend mode. Each addition, quads included, goes through addTriangles, which
 * extends the last command or starts a new one. finish() puts the commands in z order, lets
 * batchFor choose a batch for each, and copies their indices batch by batch into a second array.
 * Vertices stay where they were added; only indices change order.
 */
#include "engine/scene/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// The other batch arrays are left alone here because finish() empties them itself before use.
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
    // Callers count indices from their own first vertex, so each is moved up by the vertices
    // already held: with 4 in the list, index 2 becomes 6.
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    const auto first = static_cast<uint32_t>(indices_.size());
    for (uint16_t index : indices) {
        if (index < vertices.size()) indices_.push_back(base + index);
    }
    const auto count = static_cast<uint32_t>(indices_.size()) - first;
    if (count == 0) return;
    const Bounds bounds = boundsOf(vertices);
    // Any change of z between neighbours asks for a sort, even a rise; the stable sort then leaves
    // a rising list as it is.
    if (!commands_.empty() && commands_.back().globalZ != globalZ) needsSort_ = true;
    // The very first command goes in with a count of 0, so the test below finds it equal and fills
    // it in like any other merge.
    Command& last = commands_.empty()
                        ? commands_.emplace_back(Command{texture, blend, globalZ, first, 0, bounds})
                        : commands_.back();
    if (last.texture == texture && last.blend == blend && last.globalZ == globalZ &&
        last.firstIndex + last.indexCount == first) {
        last.indexCount += count;
        last.bounds.add(bounds);
    } else {
        commands_.push_back({texture, blend, globalZ, first, count, bounds});
    }
}

// Starts inside out so that the first vertex sets all four sides. One non-finite point gives the
// infinite box, which keeps other commands from being moved across it.
DrawList::Bounds DrawList::boundsOf(std::span<const Vertex> vertices) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    Bounds bounds{kInfinity, kInfinity, -kInfinity, -kInfinity};
    for (const Vertex& vertex : vertices) {
        const Vec2 p = vertex.position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {-kInfinity, -kInfinity, kInfinity, kInfinity};
        bounds.minX = std::min(bounds.minX, p.x);
        bounds.minY = std::min(bounds.minY, p.y);
        bounds.maxX = std::max(bounds.maxX, p.x);
        bounds.maxY = std::max(bounds.maxY, p.y);
    }
    return bounds;
}

void DrawList::Bounds::add(const Bounds& other) {
    minX = std::min(minX, other.minX);
    minY = std::min(minY, other.minY);
    maxX = std::max(maxX, other.maxX);
    maxY = std::max(maxY, other.maxY);
}

bool DrawList::Bounds::meets(const Bounds& other) const {
    // Boxes that only touch meet: a pixel on the shared edge may belong to either.
    return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
}

// Walks from the newest batch to older ones. The match is tested before the overlap, since a
// command may overlap the batch it joins: it lands after what is already there. With batches A, B,
// a command for A joins A if it is clear of B; if it meets B, it needs a new batch to stay on top.
uint32_t DrawList::batchFor(const Command& command) {
    // How far back a command may look for its batch; enough for a scene's interleaved props, cheap for
    // particles and text.
    constexpr size_t kLookBack = 16;
    // With 20 batches this is 4, so numbers 19 down to 4 are looked at.
    const size_t stop = batches_.size() > kLookBack ? batches_.size() - kLookBack : 0;
    for (size_t b = batches_.size(); b > stop; --b) {
        DrawBatch& batch = batches_[b - 1];
        if (batch.texture == command.texture && batch.blend == command.blend) {
            batch.indexCount += command.indexCount;
            batchBounds_[b - 1].add(command.bounds);
            return static_cast<uint32_t>(b - 1);
        }
        if (batchBounds_[b - 1].meets(command.bounds)) break;
    }
    // The first index stays 0 until finish() knows the size of every batch before this one.
    batches_.push_back({command.texture, command.blend, 0, command.indexCount, {}, {}});
    batchBounds_.push_back(command.bounds);
    return static_cast<uint32_t>(batches_.size() - 1);
}

void DrawList::addQuad(const Texture* texture, BlendFunc blend, const Vertex (&corners)[4], float globalZ) {
    // Two triangles share the edge from bottom right to top left, and both run counter-clockwise.
    static constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    addTriangles(texture, blend, corners, kQuadIndices, globalZ);
}

void DrawList::finish() {
    if (needsSort_) {
        std::stable_sort(commands_.begin(), commands_.end(),
                         [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
    }
    batches_.clear();
    batchBounds_.clear();
    batchOfCommand_.clear();
    for (const Command& command : commands_) batchOfCommand_.push_back(batchFor(command));
    uint32_t first = 0;
    batchCursor_.clear();
    // Batch sizes are final now, so a running sum gives each its start: sizes 6, 12 and 6 start at
    // 0, 6 and 18.
    for (size_t b = 0; b < batches_.size(); ++b) {
        DrawBatch& batch = batches_[b];
        batch.low = {batchBounds_[b].minX, batchBounds_[b].minY};
        batch.high = {batchBounds_[b].maxX, batchBounds_[b].maxY};
        batch.firstIndex = first;
        batchCursor_.push_back(first);
        first += batch.indexCount;
    }
    orderedIndices_.resize(indices_.size());
    // Commands are taken in sorted order and each moves its batch's cursor on, so order within a
    // batch is kept.
    for (size_t c = 0; c < commands_.size(); ++c) {
        const Command& command = commands_[c];
        uint32_t& cursor = batchCursor_[batchOfCommand_[c]];
        std::copy_n(indices_.begin() + command.firstIndex, command.indexCount,
                    orderedIndices_.begin() + cursor);
        cursor += command.indexCount;
    }
}

}  // namespace engine
