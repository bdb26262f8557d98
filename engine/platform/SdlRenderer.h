// The desktop's renderer (platform/Renderer) on SDL2, drawing on one of the SDL surfaces
// (platform/SdlSurfaces): a desktop window, or a headless frame for tests, benchmarks and screenshots.
// Every batch of a finished DrawList becomes one SDL_RenderGeometryRaw call; each texture carries its
// SDL copy. Headless without EGL falls
// back to SDL's software renderer on a plain frame (one log line).
// Frames are drawn into a frame-sized texture, so the last frame can always be read back. At most one
// frame is in flight: each frame first waits for the GPU to finish the one before.
// Depends on: platform/Renderer, platform/SdlSurfaces, scene/DrawList, render/Texture, platform/Image, SDL2.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/Renderer.h"
#include "engine/platform/SdlSurfaces.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// What both of the desktop's renderers do as a frame starts: wait (through `finish`) for the frame in
// flight, if any, and count that wait; `submitCpuStart` is the thread's CPU time the submission starts at.
FrameStats waitForFrameInFlight(bool inFlight, const std::function<void()>& finish, double& submitCpuStart);
// The scene manager's design size, or the fallback where no engine context is current.
Size currentDesignSize(Size fallback);
// The ids of the GPU copies nobody drew for the last 300 frames: they go (the backend holds no reference,
// so "remove unused textures" in the cache still works) and are made again if needed.
template <typename Copies>
std::vector<uint64_t> copiesUnusedAt(const Copies& copies, uint64_t frameNumber) {
    constexpr uint64_t kEvictAfterFrames = 300;
    std::vector<uint64_t> unused;
    for (const auto& [id, entry] : copies) {
        if (frameNumber - entry->lastUsedFrame > kEvictAfterFrames) unused.push_back(id);
    }
    return unused;
}

class SdlRenderer : public Renderer, private GpuTextureOwner {
public:
    // A backend, or null (with a logged reason) when SDL cannot give one.
    static std::unique_ptr<SdlRenderer> create(const Options& options);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the list into the frame (design space = the scene manager's window size) and presents it.
    void drawFrame(const DrawList& list) override;
    void drawFrame(const DrawList& list, Size designSize) override;
    Size frameSizeInPixels() const override;
    Image readFrame() override;
    std::optional<Image> renderToImage(const DrawList& list, Size designSize, int width, int height,
                                       Color4B clear = {0, 0, 0, 255}) override;
    void finish() override;
    void setClearColor(Color4B color) override { clearColor_ = color; }

    const FrameStats& lastFrameStats() const override { return stats_; }
    Mode mode() const override { return mode_; }
    // SDL's name of the renderer ("opengles2", "software", ...).
    std::string rendererName() const override;
    bool isSoftware() const override;
    Surface& surface() override { return *surface_; }
    // The SDL renderer, for benchmarks that submit to SDL directly; not owned by the caller.
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // The GPU copy of a texture, uploaded on first use; null for a null texture or on failure.
    SDL_Texture* gpuTexture(const Texture* texture);
    // Gives the texture (null: the draw colour) the blend mode this backend draws the pair with; normal
    // alpha stands in (logged once per pair) where the renderer cannot; false when even that fails.
    bool applyBlend(SDL_Texture* texture, BlendFunc blend);

private:
    explicit SdlRenderer(std::unique_ptr<SdlSurface> surface);
    // A renderer on a new surface of the kind, or null (logged).
    static std::unique_ptr<SdlRenderer> onSurface(Mode mode, const Options& options);
    bool ensureFrameTexture();
    void submit(const DrawList& list, Size designSize, int width, int height, Color4B clear);
    void evictUnusedTextures();
    void textureGone(void* copy) override;

    struct GpuTexture {
        uint64_t id = 0;
        const Texture* owner = nullptr;  // set while the copy hangs on the texture
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        uint64_t lastUsedFrame = 0;
    };
    GpuTexture& copyOf(const Texture* texture);
    void dropCopy(uint64_t id);

    std::unique_ptr<SdlSurface> surface_;
    Mode mode_;
    SDL_Renderer* renderer_;  // the surface's, but for a moment in renderToImage
    SDL_Texture* frameTexture_ = nullptr;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    bool drewFrame_ = false;
    bool frameInFlight_ = false;  // submitted and not yet waited for
    Color4B clearColor_{0, 0, 0, 255};
    uint64_t frameNumber_ = 0;
    FrameStats stats_;
    // Every GPU copy by texture id. Drawing finds a copy on its texture; the map is for eviction and
    // for textures whose copy of another renderer hangs on them.
    std::unordered_map<uint64_t, std::unique_ptr<GpuTexture>> textures_;
    bool hangCopies_ = true;  // false while a temporary software renderer draws with its own copies
    std::vector<float> scratchPositions_;
    std::vector<float> scratchUvs_;  // the software path cuts quads to the frame in a copy
    std::vector<uint64_t> loggedBlends_;
};

}  // namespace engine
