// The SDL surfaces the desktop's renderer draws on, each with its SDL renderer:
//   SdlWindow            a visible, resizable window on the display, with its mouse and key events
//   SdlHeadlessSurface   SDL's "offscreen" video driver: a hidden EGL surface (Mesa llvmpipe) drawn by
//                        SDL's GLES2 renderer; no events
//   SdlSoftwareFrame     a plain frame in memory drawn by SDL's software renderer (no video device)
//   SdlGlSurface         a window or the hidden EGL surface with a GL ES 2 context and no SDL renderer,
//                        for our own GL ES 2 path
// Depends on: platform/Surface, platform/Renderer (the options), SDL2 (in the .cpp).
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Renderer.h"
#include "engine/platform/Surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlSurface : public Surface {
public:
    // A surface of the kind, of the options' size, or null (logged) when SDL cannot make it.
    static std::unique_ptr<SdlSurface> open(Renderer::Mode mode, const Renderer::Options& options);
    ~SdlSurface() override;
    SdlSurface(const SdlSurface&) = delete;
    SdlSurface& operator=(const SdlSurface&) = delete;

    virtual Renderer::Mode mode() const = 0;
    // Shows the finished frame (drawn into `frame`, or straight onto the surface when null).
    virtual void present(SDL_Texture* frame) = 0;
    std::unique_ptr<EventSource> makeEventSource() override { return std::make_unique<NoEvents>(); }

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    // Makes the GL context of SDL's renderer current on this thread when it has one and another is
    // current: SDL switches to it before drawing, but not before setting a target or reading back.
    void makeCurrent();

protected:
    SdlSurface(int width, int height) : width_(width), height_(height) {}
    // Keeps the GL context SDL's renderer just made current, if it draws with GL.
    void rememberGlContext();

    int width_;
    int height_;
    bool videoInitialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* frame_ = nullptr;
    void* glContext_ = nullptr;
};

// A window or the offscreen EGL surface with a GL ES 2 context of its own: SDL makes them, the renderer
// on it draws with GL itself.
class SdlGlSurface : public Surface {
public:
    // Window or Headless; null with the reason when SDL cannot give a GL ES 2 context there.
    static std::unique_ptr<SdlGlSurface> open(Renderer::Mode mode, const Renderer::Options& options,
                                              std::string& whyNot);
    ~SdlGlSurface() override;
    SdlGlSurface(const SdlGlSurface&) = delete;
    SdlGlSurface& operator=(const SdlGlSurface&) = delete;

    Renderer::Mode mode() const { return mode_; }
    Size sizeInPixels() const override;
    std::unique_ptr<EventSource> makeEventSource() override;
    // Makes the context current on this thread (nothing to do when it already is); false on failure.
    bool makeCurrent();
    // Shows the back buffer (a window's; headless shows nothing).
    void swap();

private:
    SdlGlSurface(Renderer::Mode mode, int width, int height) : mode_(mode), width_(width), height_(height) {}
    bool openWindow(const Renderer::Options& options, std::string& whyNot);
    bool openHeadless(const Renderer::Options& options, std::string& whyNot);
    bool makeContext(std::string& whyNot);

    Renderer::Mode mode_;
    int width_;
    int height_;
    bool videoInitialised_ = false;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
