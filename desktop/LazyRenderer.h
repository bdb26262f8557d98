// A renderer made when it is first needed: --no-draw draws only the frames it saves, so a run that saves
// none never opens a GL surface, loads the GL driver or compiles its shaders. Until then it answers from
// the options it was given (the frame size, no frame drawn yet); once made, everything goes to the
// platform's renderer, made with the very same options as a run that draws from its start.
// Depends on: platform/Renderer.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/EventSource.h"
#include "engine/platform/Renderer.h"

namespace marevelle::desktop {

class LazyRenderer : public engine::Renderer {
public:
    explicit LazyRenderer(const Options& options)
        : options_(options),
          standIn_({static_cast<float>(options.width), static_cast<float>(options.height)}) {}

    // Whether the platform's renderer has been made (tests).
    bool made() const { return renderer_ != nullptr; }

    void drawFrame(const engine::DrawList& list) override;
    void drawFrame(const engine::DrawList& list, engine::Size designSize) override;
    engine::Size frameSizeInPixels() const override;
    // Empty until a frame has been drawn, as the platform's renderer before its first frame.
    engine::Image readFrame() override;
    std::optional<engine::Image> renderToImage(const engine::DrawList& list, engine::Size designSize,
                                               int width, int height, engine::Color4B clear) override;
    // Nothing to wait for until the first draw.
    void finish() override;
    void setClearColor(engine::Color4B color) override;
    const engine::FrameStats& lastFrameStats() const override;
    Mode mode() const override;
    std::string rendererName() const override;
    bool isSoftware() const override;
    // The platform renderer's surface once made; before, a stand-in of the options' size with no events
    // (what a headless surface gives).
    engine::Surface& surface() override;

private:
    class StandInSurface : public engine::Surface {
    public:
        explicit StandInSurface(engine::Size size) : size_(size) {}
        engine::Size sizeInPixels() const override { return size_; }
        std::unique_ptr<engine::EventSource> makeEventSource() override {
            return std::make_unique<engine::NoEvents>();
        }

    private:
        engine::Size size_;
    };

    // The platform's renderer, made on the first call; null when it could not be made (logged once).
    engine::Renderer* renderer();

    Options options_;
    StandInSurface standIn_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::optional<engine::Color4B> clearColor_;
    bool failed_ = false;
    engine::FrameStats noStats_;
};

}  // namespace marevelle::desktop
