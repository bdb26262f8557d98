// The renderer the engine draws with, as the engine sees it: our draw list, colours, blend pairs and
// pictures in, frames and pictures out. The platform makes it on one of its surfaces: a desktop window
// (which also gives the window's events), a headless surface for tests, benchmarks and screenshots, or
// a software frame with no video device at all. The design space is stretched exact-fit onto the frame
// (x and y independently, y flipped: design y grows upwards). At most one frame is in flight: each
// frame first waits for the GPU to finish the one before. The desktop's renderers are GlesRenderer (our
// own GL ES 2 path) and SdlRenderer (SDL's renderer, and its software renderer where there is no GL).
// Depends on: platform/RenderBackend, platform/Surface, platform/GLContextAttrs (the surface's bits),
// platform/Image.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/GLContextAttrs.h"
#include "engine/platform/Image.h"
#include "engine/platform/RenderBackend.h"
#include "engine/platform/Surface.h"

namespace engine {

struct FrameStats {
    uint32_t drawCalls = 0;  // geometry calls submitted
    uint32_t triangles = 0;
    uint32_t uploads = 0;      // textures (re)uploaded this frame
    uint32_t vertices = 0;     // vertices handed to the GPU, as the submission path lays them out
    uint32_t vertexBytes = 0;  // their size
    // The frame thread's CPU time handing the frame to the GPU (batches, uploads and the flush to the
    // driver), and before it the wait for the GPU to finish the frame before: its wall time and the
    // thread's CPU time during it.
    double submitCpuMs = 0;
    double gpuWaitMs = 0;
    double gpuWaitCpuMs = 0;
};

// The calling thread's CPU time, in milliseconds.
double threadCpuMilliseconds();

class Renderer : public RenderBackend {
public:
    enum class Mode {
        Window,    // a visible, resizable window (needs a display)
        Headless,  // no display: an offscreen GL ES surface, else software
        Software,  // a software renderer on a plain frame (no video device at all)
    };
    struct Options {
        Mode mode = Mode::Headless;
        int width = 1024;  // frame (window) size in pixels
        int height = 768;
        std::string title = "engine";  // the window's title; the launcher names the game
        bool vsync = true;             // window mode only
        GLContextAttrs gl;             // window mode only: the surface's colour, depth and stencil bits
    };

    // The platform's renderer on the surface asked for, or null (with a logged reason).
    static std::unique_ptr<Renderer> create(const Options& options);

    using RenderBackend::drawFrame;
    // Draws the list with an explicit design size (what drawFrame does once it knows the design size).
    virtual void drawFrame(const DrawList& list, Size designSize) = 0;
    // The last drawn frame, upright RGBA (empty before the first frame).
    virtual Image readFrame() = 0;
    // Draws the list into a new picture of width x height pixels cleared to the colour, the design size
    // stretched onto it; nothing on failure (logged). Does not touch the frame.
    virtual std::optional<Image> renderToImage(const DrawList& list, Size designSize, int width, int height,
                                               Color4B clear = {0, 0, 0, 255}) = 0;
    // Waits until the GPU has finished every submitted draw. drawFrame does it for the frame before, so
    // at most one frame is in flight; benchmarks call it to time a frame to its end.
    virtual void finish() = 0;
    virtual void setClearColor(Color4B color) = 0;

    virtual const FrameStats& lastFrameStats() const = 0;
    virtual Mode mode() const = 0;
    // The name of the renderer underneath ("opengles2", "software", ...).
    virtual std::string rendererName() const = 0;
    virtual bool isSoftware() const = 0;
    // What it draws on: the window (its events are the window's mouse, keys and window changes), or a
    // headless or software frame (no events).
    virtual Surface& surface() = 0;
};

// Whether windows and headless surfaces draw through our own GL ES 2 renderer rather than SDL's
// (ENGINE_RENDER_PATH=sdl picks SDL's, =gles ours); where ours finds no GL ES 2 context, SDL's draws.
bool drawsThroughOwnGles();

// Whether the platform's renderer can blend with the pair on a GPU (every GL factor the particle files
// name); where it cannot, it draws with normal alpha instead.
bool isBlendFuncSupported(BlendFunc blend);

}  // namespace engine
