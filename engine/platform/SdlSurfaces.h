// The SDL surfaces the desktop's renderer draws on, each with its SDL renderer:
//   SdlWindow            a visible, resizable window on the display, with its mouse and key events
//   SdlHeadlessSurface   SDL's "offscreen" video driver: a hidden EGL surface (Mesa llvmpipe) drawn by
//                        SDL's GLES2 renderer; no events
//   SdlSoftwareFrame     a plain frame in memory drawn by SDL's software renderer (no video device)
// Depends on: platform/Surface, platform/Renderer (the options), SDL2 (in the .cpp).
#pragma once

#include <memory>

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

protected:
    SdlSurface(int width, int height) : width_(width), height_(height) {}

    int width_;
    int height_;
    bool videoInitialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* frame_ = nullptr;
};

}  // namespace engine
