// Depends on: platform/Renderer, log.
#include "LazyRenderer.h"

#include "engine/log/Log.h"

namespace marevelle::desktop {

// The draw calls, renderToImage among them, go through renderer(), which makes the platform's
// renderer on first use. The queries, readFrame and finish look at renderer_ directly, so asking
// something never creates one. If creation fails, failed_ stops further attempts: later draws are
// dropped, renderToImage gives nothing, and the queries keep their answers from before creation.
engine::Renderer* LazyRenderer::renderer() {
    if (renderer_ || failed_) return renderer_.get();
    renderer_ = engine::Renderer::create(options_);
    if (!renderer_) {
        failed_ = true;
        engine::logError("launcher: no renderer for the frames to save; they are not drawn");
        return nullptr;
    }
    // A colour set before the renderer existed was only stored; without this the first frame would
    // not be cleared to it.
    if (clearColor_) renderer_->setClearColor(*clearColor_);
    engine::log("launcher: %s renderer made for the first frame drawn", renderer_->rendererName().c_str());
    return renderer_.get();
}

void LazyRenderer::drawFrame(const engine::DrawList& list) {
    if (engine::Renderer* made = renderer()) made->drawFrame(list);
}

void LazyRenderer::drawFrame(const engine::DrawList& list, engine::Size designSize) {
    if (engine::Renderer* made = renderer()) made->drawFrame(list, designSize);
}

engine::Size LazyRenderer::frameSizeInPixels() const {
    return renderer_ ? renderer_->frameSizeInPixels() : standIn_.sizeInPixels();
}

engine::Image LazyRenderer::readFrame() {
    return renderer_ ? renderer_->readFrame() : engine::Image{};
}

std::optional<engine::Image> LazyRenderer::renderToImage(const engine::DrawList& list,
                                                         engine::Size designSize, int width, int height,
                                                         engine::Color4B clear) {
    engine::Renderer* made = renderer();
    return made ? made->renderToImage(list, designSize, width, height, clear) : std::nullopt;
}

void LazyRenderer::finish() {
    if (renderer_) renderer_->finish();
}

void LazyRenderer::setClearColor(engine::Color4B color) {
    // Stored in every case, since renderer() reads it back when it makes the renderer later.
    clearColor_ = color;
    if (renderer_) renderer_->setClearColor(color);
}

const engine::FrameStats& LazyRenderer::lastFrameStats() const {
    return renderer_ ? renderer_->lastFrameStats() : noStats_;
}

engine::Renderer::Mode LazyRenderer::mode() const {
    return renderer_ ? renderer_->mode() : options_.mode;
}

std::string LazyRenderer::rendererName() const {
    return renderer_ ? renderer_->rendererName() : "not yet made";
}

bool LazyRenderer::isSoftware() const {
    return renderer_ ? renderer_->isSoftware() : options_.mode == Mode::Software;
}

engine::Surface& LazyRenderer::surface() {
    return renderer_ ? renderer_->surface() : standIn_;
}

}  // namespace marevelle::desktop
