// Depends on: platform/SdlSurfaces, platform/SdlWindowEvents, log, SDL2.
#include "engine/platform/SdlSurfaces.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/platform/SdlWindowEvents.h"

namespace engine {

namespace {

bool startVideo(const char* driver) {
    if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("renderer: SDL video (%s) is not available: %s", driver ? driver : "default",
                 SDL_GetError());
        return false;
    }
    return true;
}

class SdlWindow : public SdlSurface {
public:
    SdlWindow(int width, int height) : SdlSurface(width, height) {}

    bool open(const Renderer::Options& options) {
        if (!startVideo(nullptr)) return false;
        videoInitialised_ = true;
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width_, height_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            logError("renderer: cannot open a window: %s", SDL_GetError());
            return false;
        }
        Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        // The surface the application asked for; without it when the driver cannot give that.
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, options.gl.redBits);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, options.gl.greenBits);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, options.gl.blueBits);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, options.gl.alphaBits);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.gl.depthBits);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, options.gl.stencilBits);
        renderer_ = SDL_CreateRenderer(window_, -1, flags | SDL_RENDERER_ACCELERATED);
        if (!renderer_) {
            SDL_GL_ResetAttributes();
            renderer_ = SDL_CreateRenderer(window_, -1, flags | SDL_RENDERER_ACCELERATED);
        }
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (!renderer_) {
            logError("renderer: cannot create a renderer for the window: %s", SDL_GetError());
            return false;
        }
        return true;
    }

    Renderer::Mode mode() const override { return Renderer::Mode::Window; }

    // The drawable's size: on a high-density screen it has more pixels than the window has points.
    Size sizeInPixels() const override {
        int width = width_, height = height_;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        return {static_cast<float>(width), static_cast<float>(height)};
    }

    void present(SDL_Texture* frame) override {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, frame, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    std::unique_ptr<EventSource> makeEventSource() override {
        return std::make_unique<SdlWindowEvents>(window_, [this] { return sizeInPixels(); });
    }
};

// Headless and software frames keep the size they were made with and show nobody anything: a frame
// is finished once it is handed to the GPU.
class SdlFixedFrame : public SdlSurface {
public:
    SdlFixedFrame(int width, int height) : SdlSurface(width, height) {}
    Size sizeInPixels() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    void present(SDL_Texture* /*frame*/) override { SDL_RenderFlush(renderer_); }
};

class SdlHeadlessSurface : public SdlFixedFrame {
public:
    SdlHeadlessSurface(int width, int height) : SdlFixedFrame(width, height) {}

    bool open(const Renderer::Options& options) {
        if (std::getenv("ENGINE_SOFTWARE_RENDERER")) return false;
        if (!startVideo("offscreen")) return false;
        videoInitialised_ = true;
        // The EGL driver stays loaded for the life of the process: loading it again for every surface
        // (each test makes one) costs time, and Mesa's start-up allocations would read as leaks once it
        // is unloaded.
        static const bool pinned = [] {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
            return SDL_GL_LoadLibrary(nullptr) == 0;
        }();
        if (!pinned) logError("renderer: cannot load the EGL library: %s", SDL_GetError());
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        window_ = SDL_CreateWindow(options.title.c_str(), 0, 0, width_, height_,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            logError("renderer: cannot make an offscreen EGL surface: %s", SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        if (!renderer_) {
            logError("renderer: no GLES2 renderer offscreen: %s", SDL_GetError());
            return false;
        }
        return true;
    }

    Renderer::Mode mode() const override { return Renderer::Mode::Headless; }
};

class SdlSoftwareFrame : public SdlFixedFrame {
public:
    SdlSoftwareFrame(int width, int height) : SdlFixedFrame(width, height) {}

    bool open(const Renderer::Options& /*options*/) {
        frame_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        if (!frame_) {
            logError("renderer: cannot make a frame surface: %s", SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateSoftwareRenderer(frame_);
        if (!renderer_) {
            logError("renderer: cannot make a software renderer: %s", SDL_GetError());
            return false;
        }
        return true;
    }

    Renderer::Mode mode() const override { return Renderer::Mode::Software; }
};

template <typename Kind>
std::unique_ptr<SdlSurface> opened(const Renderer::Options& options) {
    auto surface = std::make_unique<Kind>(std::max(1, options.width), std::max(1, options.height));
    if (!surface->open(options)) return nullptr;
    return surface;
}

}  // namespace

std::unique_ptr<SdlSurface> SdlSurface::open(Renderer::Mode mode, const Renderer::Options& options) {
    switch (mode) {
        case Renderer::Mode::Window:
            return opened<SdlWindow>(options);
        case Renderer::Mode::Headless:
            return opened<SdlHeadlessSurface>(options);
        case Renderer::Mode::Software:
            return opened<SdlSoftwareFrame>(options);
    }
    return nullptr;
}

SdlSurface::~SdlSurface() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (frame_) SDL_FreeSurface(frame_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine
