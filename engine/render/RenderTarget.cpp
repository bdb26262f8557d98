// Depends on: platform/Renderer, platform/Image, scene/SceneHost, files, log.
#include "engine/render/RenderTarget.h"
#include "engine/files/FileUtils.h"

#include "engine/context/Context.h"
#include "engine/log/Log.h"
#include "engine/platform/Renderer.h"
#include "engine/render/Create.h"
#include "engine/scene/SceneHost.h"

namespace engine {

// Captures node trees into a picture that the target then shows as its own sprite texture. A
// capture opens with begin or beginWithClear, drawNode records into list_, and end renders that
// list into image_ and refreshes texture_. saveToFile writes the image_ of the last successful
// end, so it needs no open capture.
RenderTarget* RenderTarget::create(int width, int height) {
    auto* target = new RenderTarget();
    return detail::finishCreate(target, target->initWithSize(width, height));
}

bool RenderTarget::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        logError("render target: a size of %d x %d cannot be drawn into", width, height);
        return false;
    }
    Sprite::init();
    width_ = width;
    height_ = height;
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    return true;
}

void RenderTarget::begin() {
    beginWithClear({0, 0, 0, 0});
}

void RenderTarget::beginWithClear(Color4B clear) {
    clear_ = clear;
    // Starting again before end drops whatever was recorded so far.
    list_.clear();
    capturing_ = true;
}

void RenderTarget::drawNode(Node* node) {
    if (!capturing_) {
        logError("render target: drawNode outside begin/end is ignored");
        return;
    }
    if (!node) return;
    const Node* parent = node->getParent();
    // The parent's transform is passed because visit adds the node's own; a node without a parent
    // is drawn from the origin.
    node->visit(list_, parent ? parent->getNodeToWorldTransform() : AffineTransform::identity());
}

bool RenderTarget::end() {
    if (!capturing_) {
        logError("render target: end without begin");
        return false;
    }
    // Closed before rendering, so even after a failure the next capture needs a new begin.
    capturing_ = false;
    list_.finish();
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const Size design{w, h};
    std::optional<Image> rendered;
    // Null when there is no backend or it is not a Renderer; a software renderer then serves for
    // this one call.
    auto* backend = dynamic_cast<Renderer*>(context().sceneHost().renderBackend());
    if (backend) {
        rendered = backend->renderToImage(list_, design, width_, height_, clear_);
    } else {
        Renderer::Options options;
        options.mode = Renderer::Mode::Software;
        options.width = width_;
        options.height = height_;
        if (auto software = Renderer::create(options)) {
            rendered = software->renderToImage(list_, design, width_, height_, clear_);
        }
    }
    list_.clear();
    // A failed render returns before image_ and texture_ are touched, so the previous capture
    // stays visible and can still be saved.
    if (!rendered) {
        logError("render target: the capture could not be rendered");
        return false;
    }
    image_ = std::move(*rendered);
    if (!texture_) {
        texture_.reset(Texture::createWithImage(image_, "render target"));
    } else {
        // Later captures replace the picture inside the same texture object, so other holders of
        // that texture keep a valid pointer.
        texture_->setImage(image_);
    }
    setTexture(texture_.get());
    return true;
}

bool RenderTarget::saveToFile(const std::string& fileName, bool withAlpha) {
    if (image_.empty()) {
        logError("render target: nothing captured to save as \"%s\"", fileName.c_str());
        return false;
    }
    const std::string folder = context().files().getWritablePath();
    if (folder.empty()) {
        logError("render target: no writable directory to save \"%s\" in", fileName.c_str());
        return false;
    }
    // The two are joined with no separator, so the folder has to end with one.
    const std::string path = folder + fileName;
    std::string error;
    if (!savePng(image_, path, withAlpha, &error)) {
        logError("render target: cannot save \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    // Set only after a successful write; a failed save keeps the earlier path.
    savedPath_ = path;
    log("render target: saved \"%s\"", path.c_str());
    return true;
}

}  // namespace engine
