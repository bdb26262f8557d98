// The render benchmark's baseline: the triangles of a draw list converted once to SDL's vertex type in
// pixels, then handed straight to SDL, one call per batch, each with the blend mode the renderer draws
// that batch with. Only the benchmark links it.
// Depends on: platform/SdlRenderer, scene/DrawList, SDL2 (in the .cpp).
#pragma once

#include <memory>
#include <vector>

#include "engine/platform/SdlRenderer.h"
#include "engine/scene/DrawList.h"

namespace engine::bench {

class BareSdlFrame {
public:
    // Draws the list once through the renderer (which uploads its textures), then keeps its triangles.
    BareSdlFrame(SdlRenderer& renderer, const DrawList& list, Size designSize);
    ~BareSdlFrame();
    BareSdlFrame(const BareSdlFrame&) = delete;
    BareSdlFrame& operator=(const BareSdlFrame&) = delete;

    // Clears the frame and submits every batch; does not wait for the GPU.
    void submit();
    size_t batchCount() const;

private:
    struct Batches;
    SdlRenderer& renderer_;
    std::unique_ptr<Batches> batches_;
};

}  // namespace engine::bench
