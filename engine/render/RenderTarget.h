// Off-screen render targets: draw a node tree into a picture instead of the frame, read it back
// upright and save it as PNG in the writable directory. Works with or without a window: with the
// scene manager's renderer it draws on the GPU, without one on the platform's software renderer.
// The target is also a sprite that shows the last capture.
// Depends on: render/Sprite, platform/Renderer, scene/DrawList, files (writable path).
#pragma once

#include <string>

#include "engine/platform/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawList.h"

namespace engine {

class RenderTarget : public Sprite {
public:
    // A target of width x height pixels that covers the design points (0, 0) to (width, height);
    // null for a side that is not positive.
    static RenderTarget* create(int width, int height);

    // Starts a capture cleared to transparent black / to the colour.
    void begin();
    void beginWithClear(Color4B clear);
    // Draws the node and its subtree where they sit in their scene (their parents' transforms apply,
    // their own visibility too). Only between begin and end.
    void drawNode(Node* node);
    // Renders what was drawn into the picture. False (logged) when nothing could be rendered.
    bool end();

    // The last capture, upright RGBA (empty before the first end).
    const Image& getImage() const { return image_; }
    // Saves the last capture as PNG under the name in the writable directory (RGB unless withAlpha).
    // False, with a logged error naming the file, when there is no capture or the file cannot be written.
    bool saveToFile(const std::string& fileName, bool withAlpha = false);
    // The full path of the last successful save, empty before.
    const std::string& savedPath() const { return savedPath_; }

    bool initWithSize(int width, int height);

protected:
    RenderTarget() = default;
    ~RenderTarget() override = default;

private:
    int width_ = 0;
    int height_ = 0;
    bool capturing_ = false;
    Color4B clear_{0, 0, 0, 0};
    DrawList list_;
    Image image_;
    RefPtr<Texture> texture_;
    std::string savedPath_;
};

}  // namespace engine
