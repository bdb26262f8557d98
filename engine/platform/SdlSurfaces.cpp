// Depends on: platform/SdlSurfaces, platform/SdlWindowEvents, log, SDL2.
#include "engine/platform/SdlSurfaces.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/platform/SdlWindowEvents.h"

namespace engine {

namespace {

// The hint must be set before the subsystem starts, because SDL picks its video driver then; a
// null driver leaves the choice to SDL. SDL counts these starts, so each success needs one
// SDL_QuitSubSystem, which callers arrange by setting videoInitialised_.
bool startVideo(const char* driver) {
    if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("renderer: SDL video (%s) is not available: %s", driver ? driver : "default",
                 SDL_GetError());
        return false;
    }
    return true;
}

// The EGL driver stays loaded for the life of the process: loading it again for every surface (each
// test makes one) costs time, and Mesa's start-up allocations would read as leaks once it is unloaded.
bool pinEglLibrary() {
    // Runs once per process, and a failure is remembered as well, not tried again. This extra
    // video start is not paired with a quit, so the count stays above zero and closing the last
    // surface does not shut video down and unload the library.
    static const bool pinned = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        return SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    return pinned;
}

// SDL reads these attributes when a GL window or context is made, so this has to run before
// either; existing windows are not changed.
void askForGlSurface(const GLContextAttrs& gl) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, gl.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, gl.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, gl.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, gl.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, gl.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, gl.stencilBits);
}

// Also needed before the window is made: without the ES profile SDL could hand out a desktop GL
// context.
void askForGles2() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}

// A visible window with SDL's own renderer on it. Frames arrive as a texture in present, which
// copies them to the window, so the renderer must support texture targets.
class SdlWindow : public SdlSurface {
public:
    SdlWindow(int width, int height) : SdlSurface(width, height) {}

    bool open(const Renderer::Options& options) {
        if (!startVideo(nullptr)) return false;
        // Set as soon as video has started, so a failure further down still gets its matching quit
        // from the destructor.
        videoInitialised_ = true;
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width_, height_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            logError("renderer: cannot open a window: %s", SDL_GetError());
            return false;
        }
        Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        // The surface the application asked for; without it when the driver cannot give that.
        askForGlSurface(options.gl);
        // Three tries, each asking for less: accelerated with the application's surface bits,
        // accelerated with SDL's default bits, then whatever renderer SDL offers, which may be its
        // software one. The reset matters for the second try, as the attributes would otherwise
        // still apply.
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
        rememberGlContext();
        return true;
    }

    Renderer::Mode mode() const override { return Renderer::Mode::Window; }

    // The drawable's size: on a high-density screen it has more pixels than the window has points.
    Size sizeInPixels() const override {
        // Starts from the size asked for, which stands if SDL cannot tell the real one. A 400 x
        // 300 window on a 2x screen gives 800 x 600.
        int width = width_, height = height_;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        return {static_cast<float>(width), static_cast<float>(height)};
    }

    void present(SDL_Texture* frame) override {
        SDL_SetRenderTarget(renderer_, nullptr);
        // Without blending the frame replaces the window's contents; with it, frame pixels of
        // alpha below 255 would let the old back buffer show through.
        SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, frame, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    std::unique_ptr<EventSource> makeEventSource() override {
        // The callback holds a bare pointer to this surface, and the source gets its window, so
        // the event source must not outlive the surface.
        return std::make_unique<SdlWindowEvents>(window_, [this] { return sizeInPixels(); });
    }
};

// Headless and software frames keep the size they were made with and show nobody anything: a frame
// is finished once it is handed to the GPU.
class SdlFixedFrame : public SdlSurface {
public:
    SdlFixedFrame(int width, int height) : SdlSurface(width, height) {}
    Size sizeInPixels() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // SDL queues draw calls; the flush hands them over without showing anything. A software frame
    // passes a null texture, which is fine as the argument is unused.
    void present(SDL_Texture* /*frame*/) override { SDL_RenderFlush(renderer_); }
};

class SdlHeadlessSurface : public SdlFixedFrame {
public:
    SdlHeadlessSurface(int width, int height) : SdlFixedFrame(width, height) {}

    bool open(const Renderer::Options& options) {
        // Being set is enough, whatever the value. The false return makes SdlRenderer::create fall
        // back to a software frame.
        if (std::getenv("ENGINE_SOFTWARE_RENDERER")) return false;
        if (!startVideo("offscreen")) return false;
        videoInitialised_ = true;
        // Not a reason to stop: if EGL really is missing, making the OpenGL window below fails and
        // reports it.
        if (!pinEglLibrary()) logError("renderer: cannot load the EGL library: %s", SDL_GetError());
        // Must be in place before SDL_CreateRenderer, which consults the hint when it is given -1
        // as the driver index.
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
        rememberGlContext();
        return true;
    }

    Renderer::Mode mode() const override { return Renderer::Mode::Headless; }
};

// Needs neither video nor a window: the renderer draws into a plain block of pixels in memory.
// That is why it can stand in where no display or EGL exists.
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

// Sizes below 1 are raised to 1. When open fails halfway, the surface is destroyed here, and its
// destructor releases whatever had been made by then.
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

// Reasons for failure go into whyNot and not to the log, so the caller can report them once and
// choose another path. On failure the half-built surface is released on return.
std::unique_ptr<SdlGlSurface> SdlGlSurface::open(Renderer::Mode mode, const Renderer::Options& options,
                                                 std::string& whyNot) {
    std::unique_ptr<SdlGlSurface> surface(
        new SdlGlSurface(mode, std::max(1, options.width), std::max(1, options.height)));
    bool opened = false;
    if (mode == Renderer::Mode::Window) {
        opened = surface->openWindow(options, whyNot);
    } else if (mode == Renderer::Mode::Headless) {
        opened = surface->openHeadless(options, whyNot);
    } else {
        whyNot = "a software frame has no GL";
    }
    if (!opened) return nullptr;
    return surface;
}

bool SdlGlSurface::openWindow(const Renderer::Options& options, std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = std::string("no video: ") + SDL_GetError();
        return false;
    }
    videoInitialised_ = true;
    askForGlSurface(options.gl);
    askForGles2();
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                               height_, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        whyNot = std::string("no GL window: ") + SDL_GetError();
        return false;
    }
    if (!makeContext(whyNot)) return false;
    // Comes after makeContext, because the swap interval applies to the context that is current.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return true;
}

bool SdlGlSurface::openHeadless(const Renderer::Options& options, std::string& whyNot) {
    if (std::getenv("ENGINE_SOFTWARE_RENDERER")) {
        whyNot = "ENGINE_SOFTWARE_RENDERER is set";
        return false;
    }
    // Set before the start below, which is when SDL chooses its video driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = std::string("no offscreen video: ") + SDL_GetError();
        return false;
    }
    videoInitialised_ = true;
    // Fatal here, unlike in SdlHeadlessSurface: this surface is no use without a context, so it
    // stops with the library's own error.
    if (!pinEglLibrary()) {
        whyNot = std::string("no EGL library: ") + SDL_GetError();
        return false;
    }
    askForGles2();
    window_ =
        SDL_CreateWindow(options.title.c_str(), 0, 0, width_, height_, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
        whyNot = std::string("no offscreen EGL surface: ") + SDL_GetError();
        return false;
    }
    return makeContext(whyNot);
}

// A context that cannot be made current stays in context_, and the destructor deletes it.
bool SdlGlSurface::makeContext(std::string& whyNot) {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        whyNot = std::string("no context: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        whyNot = std::string("the context cannot be made current: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Both context and window are compared, since one context can be current on another window.
// Skipping the call when nothing changed spares a costly switch on each use.
bool SdlGlSurface::makeCurrent() {
    if (SDL_GL_GetCurrentContext() == context_ && SDL_GL_GetCurrentWindow() == window_) return true;
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        logError("renderer: cannot make the GL ES 2 context current: %s", SDL_GetError());
        return false;
    }
    return true;
}

// Only a window is asked for its drawable size. A drawable reported as 0 x 0 becomes 1 x 1, so
// callers can divide by it.
Size SdlGlSurface::sizeInPixels() const {
    int width = width_, height = height_;
    if (mode_ == Renderer::Mode::Window) SDL_GL_GetDrawableSize(window_, &width, &height);
    return {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
}

std::unique_ptr<EventSource> SdlGlSurface::makeEventSource() {
    if (mode_ != Renderer::Mode::Window) return std::make_unique<NoEvents>();
    return std::make_unique<SdlWindowEvents>(window_, [this] { return sizeInPixels(); });
}

// A headless surface has nobody to show its frame to, so there is no swap.
void SdlGlSurface::swap() {
    if (mode_ == Renderer::Mode::Window) SDL_GL_SwapWindow(window_);
}

// Reverse order of creation: the context goes before the window it was made for, and video goes
// last. The checks let a surface that failed partway clean up what it has.
SdlGlSurface::~SdlGlSurface() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlSurface::rememberGlContext() {
    SDL_RendererInfo info;
    // The six compared letters accept SDL's "opengl", "opengles" and "opengles2" and reject
    // "software". This runs straight after SDL_CreateRenderer, while the renderer's new context is
    // still current; for other renderers glContext_ is not set here.
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && std::strncmp(info.name, "opengl", 6) == 0)
        glContext_ = SDL_GL_GetCurrentContext();
}

// Several surfaces can live on one thread, each with its own context, so drawing has to switch
// back first. Without a GL context this does nothing.
void SdlSurface::makeCurrent() {
    if (glContext_ && SDL_GL_GetCurrentContext() != glContext_) SDL_GL_MakeCurrent(window_, glContext_);
}

SdlSurface::~SdlSurface() {
    // The renderer goes first, because it draws into the frame or window freed after it.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (frame_) SDL_FreeSurface(frame_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine
