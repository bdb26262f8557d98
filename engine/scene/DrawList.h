// What a frame draws: textured triangles in submission order, grouped into batches of the same
// texture and blend mode. Nodes fill it during the visit; a render backend submits each batch with
// one geometry call. Batching reorders only commands whose bounds are apart, so the frame is the same.
// Building it is pure CPU work, so tests and benchmarks can look at it headless. Depends on: base/Math.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Texture;  // engine/render: a picture on the GPU; null means untextured (solid colour)

// GL blend factors, as particle files name them.
enum class BlendFactor : uint16_t {
    Zero = 0,
    One = 1,
    SrcColor = 0x0300,
    OneMinusSrcColor = 0x0301,
    SrcAlpha = 0x0302,
    OneMinusSrcAlpha = 0x0303,
    DstAlpha = 0x0304,
    OneMinusDstAlpha = 0x0305,
    DstColor = 0x0306,
    OneMinusDstColor = 0x0307,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
    static const BlendFunc ALPHA;          // straight alpha
    static const BlendFunc PREMULTIPLIED;  // colour already multiplied by alpha
    static const BlendFunc ADDITIVE;       // src alpha, one
};
inline constexpr BlendFunc BlendFunc::ALPHA{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::PREMULTIPLIED{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFactor::SrcAlpha, BlendFactor::One};

// One vertex in design points (origin bottom left), texture coordinates in 0..1 (v down), straight rgba.
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color4B color;
};

// A run of indices that share texture and blend mode.
struct DrawBatch {
    const Texture* texture = nullptr;
    BlendFunc blend;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // The box around its vertices in design points (infinite when a vertex is not a finite number).
    Vec2 low;
    Vec2 high;
    // Whether any of it can fall inside a frame of the design size: a batch wholly outside it, or flat
    // (its box of no width or height), covers no pixel.
    bool mayShowIn(Size design) const {
        return low.x < high.x && low.y < high.y && high.x > 0 && high.y > 0 && low.x < design.width &&
               low.y < design.height;
    }
};

class DrawList {
public:
    // Empties the list for a new frame; keeps the storage.
    void clear();
    // Appends triangles (indices relative to `vertices`) at the given global z order.
    void addTriangles(const Texture* texture, BlendFunc blend, std::span<const Vertex> vertices,
                      std::span<const uint16_t> indices, float globalZ);
    // Appends one quad: corners bottom-left, bottom-right, top-left, top-right.
    void addQuad(const Texture* texture, BlendFunc blend, const Vertex (&corners)[4], float globalZ);
    // Orders the commands by global z (stable: equal z keeps submission order) and gathers commands of
    // the same texture and blend into batches: consecutive ones, and a later one into an earlier batch
    // when the bounds of every batch drawn in between stay apart from its own (so no pixel can tell the
    // order). Call once after the visit.
    void finish();

    const std::vector<Vertex>& vertices() const { return vertices_; }
    // Indices into vertices(), in final draw order (valid after finish()).
    const std::vector<uint32_t>& indices() const { return orderedIndices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    size_t commandCount() const { return commands_.size(); }

private:
    // A box around design points; an empty box (min above max) meets nothing, a non-finite point makes
    // the box meet everything.
    struct Bounds {
        float minX = 1, minY = 1, maxX = 0, maxY = 0;
        void add(const Bounds& other);
        bool meets(const Bounds& other) const;
    };
    struct Command {
        const Texture* texture;
        BlendFunc blend;
        float globalZ;
        uint32_t firstIndex;
        uint32_t indexCount;
        Bounds bounds;
    };
    static Bounds boundsOf(std::span<const Vertex> vertices);
    // The batch a command joins: a batch of its texture and blend among the last few, when the batches
    // drawn after that one stay apart from it; else a new one. Returns its number.
    uint32_t batchFor(const Command& command);

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Command> commands_;
    std::vector<uint32_t> orderedIndices_;
    std::vector<DrawBatch> batches_;
    std::vector<Bounds> batchBounds_;
    std::vector<uint32_t> batchOfCommand_;
    std::vector<uint32_t> batchCursor_;
    bool needsSort_ = false;
};

}  // namespace engine
