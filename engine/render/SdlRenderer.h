// The SDL2 render backend: a desktop window, or a headless frame for tests, benchmarks and screenshots.
// Every batch of a finished DrawList becomes one SDL_RenderGeometryRaw call; the design space is
// stretched exact-fit onto the frame (x and y independently, y flipped: design y grows upwards).
// Headless uses SDL's "offscreen" video driver with an EGL context (Mesa llvmpipe) and SDL's GLES2
// renderer; without EGL it falls back to SDL's software renderer on a plain surface (one log line).
// Frames are drawn into a frame-sized texture, so the last frame can always be read back. At most one
// frame is in flight: each frame first waits for the GPU to finish the one before.
// Depends on: platform/RenderBackend, scene/DrawList, render/Texture, render/Image, SDL2.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/director/GLView.h"
#include "engine/platform/RenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

struct FrameStats {
    uint32_t drawCalls = 0;  // geometry calls submitted to SDL
    uint32_t triangles = 0;
    uint32_t uploads = 0;  // textures (re)uploaded this frame
};

class SdlRenderer : public RenderBackend {
public:
    enum class Mode {
        Window,    // a visible, resizable SDL window (needs a display)
        Headless,  // no display: offscreen EGL + GLES2, else software
        Software,  // SDL's software renderer on a surface (no video device at all)
    };
    struct Options {
        Mode mode = Mode::Headless;
        int width = 1024;  // frame (window) size in pixels
        int height = 768;
        std::string title = "engine";  // the window's title; the launcher names the game
        bool vsync = true;             // window mode only
        GLContextAttrs gl;             // window mode only: the surface's colour, depth and stencil bits
    };

    // A backend, or null (with a logged reason) when SDL cannot give one.
    static std::unique_ptr<SdlRenderer> create(const Options& options);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the list into the frame (design space = the scene manager's window size) and presents it.
    void drawFrame(const DrawList& list) override;
    // Draws the list with an explicit design size (what drawFrame does once it knows the design size).
    void drawFrame(const DrawList& list, Size designSize);
    Size frameSizeInPixels() const override;
    // The last drawn frame, upright RGBA (empty before the first frame).
    Image readFrame();
    // Draws the list into a new picture of width x height pixels cleared to the colour, the design size
    // stretched onto it; nothing on failure (logged). Does not touch the frame.
    std::optional<Image> renderToImage(const DrawList& list, Size designSize, int width, int height,
                                       Color4B clear = {0, 0, 0, 255});
    // Waits until the GPU has finished every submitted draw. drawFrame does it for the frame before, so
    // at most one frame is in flight; benchmarks call it to time a frame to its end.
    void finish();

    const FrameStats& lastFrameStats() const { return stats_; }
    Mode mode() const { return mode_; }
    // SDL's name of the renderer ("opengles2", "software", ...).
    std::string rendererName() const;
    bool isSoftware() const;
    // The window (window mode), or null; not owned by the caller.
    SDL_Window* window() const { return window_; }
    // The SDL renderer, for benchmarks that submit to SDL directly; not owned by the caller.
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // The GPU copy of a texture, uploaded on first use; null for a null texture or on failure.
    SDL_Texture* gpuTexture(const Texture* texture);
    void setClearColor(Color4B color) { clearColor_ = color; }
    // Gives the texture (null: the draw colour) the blend mode this backend draws the pair with; normal
    // alpha stands in (logged once per pair) where the renderer cannot; false when even that fails.
    bool applyBlend(SDL_Texture* texture, BlendFunc blend);

private:
    SdlRenderer() = default;
    bool initWindow(const Options& options);
    bool initHeadless(const Options& options);
    bool initSoftware(const Options& options);
    bool ensureFrameTexture();
    void submit(const DrawList& list, Size designSize, int width, int height, Color4B clear);
    void evictUnusedTextures();

    struct GpuTexture {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        uint64_t lastUsedFrame = 0;
    };

    Mode mode_ = Mode::Headless;
    bool videoInitialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* softwareSurface_ = nullptr;
    SDL_Texture* frameTexture_ = nullptr;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    bool drewFrame_ = false;
    bool frameInFlight_ = false;  // submitted and not yet waited for
    Color4B clearColor_{0, 0, 0, 255};
    uint64_t frameNumber_ = 0;
    FrameStats stats_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::vector<float> scratchPositions_;
    std::vector<uint64_t> loggedBlends_;
};

// Whether SDL can blend with the pair on a GPU renderer (every GL factor the particle files name).
bool isBlendFuncSupported(BlendFunc blend);

}  // namespace engine
