// Depends on: platform/bench/BareSdlFrame, SDL2.
#include "engine/platform/bench/BareSdlFrame.h"

#include <SDL.h>

namespace engine::bench {

// Flattens a draw list into SDL vertices once, so that submit() does little but call SDL. The
// constructor builds the batches in the list's order and submit() replays them unchanged. The
// texture pointers are borrowed from the renderer, which has to outlive this object and keep those
// textures.
struct BareSdlFrame::Batches {
    struct Batch {
        SDL_Texture* texture;
        BlendFunc blend;
        std::vector<SDL_Vertex> vertices;
    };
    std::vector<Batch> list;
};

BareSdlFrame::BareSdlFrame(SdlRenderer& renderer, const DrawList& list, Size designSize)
    : renderer_(renderer), batches_(std::make_unique<Batches>()) {
    renderer.drawFrame(list, designSize);
    for (const DrawBatch& batch : list.batches()) {
        Batches::Batch bare{renderer.gpuTexture(batch.texture), batch.blend, {}};
        // Indices are resolved here: a quad's six indices become six vertices, so submit() passes
        // no index array.
        for (uint32_t i = 0; i < batch.indexCount; ++i) {
            const Vertex& v = list.vertices()[list.indices()[batch.firstIndex + i]];
            // Design y grows upwards and SDL's downwards: at a height of 768, y = 100 becomes 668.
            // Nothing is scaled, so the design size has to equal the frame's in pixels.
            bare.vertices.push_back({{v.position.x, designSize.height - v.position.y},
                                     {v.color.r, v.color.g, v.color.b, v.color.a},
                                     {v.uv.x, v.uv.y}});
        }
        batches_->list.push_back(std::move(bare));
    }
}

BareSdlFrame::~BareSdlFrame() = default;

void BareSdlFrame::submit() {
    SDL_Renderer* sdl = renderer_.sdlRenderer();
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (const Batches::Batch& batch : batches_->list) {
        renderer_.applyBlend(batch.texture, batch.blend);
        SDL_RenderGeometry(sdl, batch.texture, batch.vertices.data(), static_cast<int>(batch.vertices.size()),
                           nullptr, 0);
    }
    // SDL queues draws; without the flush they could still be waiting when submit() returns.
    SDL_RenderFlush(sdl);
}

size_t BareSdlFrame::batchCount() const {
    return batches_->list.size();
}

}  // namespace engine::bench
