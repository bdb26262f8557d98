// Our own GL ES 2 renderer (platform/Renderer) on a GL surface SDL makes (platform/SdlSurfaces: a window,
// or the hidden EGL surface headless). A frame's vertices go into one vertex buffer and its indices into
// one index buffer, each uploaded once a frame into storage the driver may swap for new (so it never
// waits for the GPU to let go of the last frame's); each batch is one indexed draw. One program draws
// textured batches (texture times vertex colour), one untextured ones; the blend changes only between
// batches that differ. Each texture carries its GL name (Texture's GPU-copy hook).
// It draws what SDL's GL ES 2 renderer draws, pixel for pixel: the same positions (scaled on the CPU),
// projection, colour normalisation, linear filtering with clamped edges and blend factors. Frames are
// drawn into a frame-sized texture (read back by readFrame; a window's frame is then copied to the
// screen). At most one frame is in flight.
// Depends on: platform/Renderer, platform/SdlSurfaces, platform/SdlGlesFunctions, render/Texture,
// scene/DrawList, platform/Image.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/Renderer.h"
#include "engine/platform/SdlGlesFunctions.h"
#include "engine/platform/SdlSurfaces.h"
#include "engine/render/Texture.h"

namespace engine {

class GlesRenderer : public Renderer, private GpuTextureOwner {
public:
    // A renderer on a window or headless GL ES 2 surface, or null with the reason where there is none.
    static std::unique_ptr<GlesRenderer> create(const Options& options, std::string& whyNot);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    void drawFrame(const DrawList& list) override;
    void drawFrame(const DrawList& list, Size designSize) override;
    Size frameSizeInPixels() const override { return surface_->sizeInPixels(); }
    Image readFrame() override;
    std::optional<Image> renderToImage(const DrawList& list, Size designSize, int width, int height,
                                       Color4B clear = {0, 0, 0, 255}) override;
    void finish() override;
    void setClearColor(Color4B color) override { clearColor_ = color; }

    const FrameStats& lastFrameStats() const override { return stats_; }
    Mode mode() const override { return surface_->mode(); }
    std::string rendererName() const override { return "gles2"; }
    bool isSoftware() const override { return false; }
    Surface& surface() override { return *surface_; }

private:
    // A frame-sized colour texture and the framebuffer that draws into it.
    struct Target {
        GLuint texture = 0;
        GLuint framebuffer = 0;
        int width = 0;
        int height = 0;
    };
    struct Program {
        GLuint id = 0;
        GLint projection = -1;
        float projectionKey[2] = {0, 0};  // the size (and sign) its projection was last set for
    };
    struct GpuTexture {
        uint64_t id = 0;
        const Texture* owner = nullptr;  // set while the copy hangs on the texture
        GLuint name = 0;
        int width = 0;
        int height = 0;
        uint32_t version = 0;
        uint64_t lastUsedFrame = 0;
    };

    explicit GlesRenderer(std::unique_ptr<SdlGlSurface> surface) : surface_(std::move(surface)) {}
    bool setUp(std::string& whyNot);
    bool makeProgram(Program& program, const char* fragmentSource, std::string& whyNot);
    bool makeTarget(Target& target, int width, int height);
    void dropTarget(Target& target);
    bool ensureFrameTarget();
    void submit(const DrawList& list, Size designSize, const Target& target, Color4B clear);
    // The frame's vertices (scaled to the target) and indices into their buffers; false when the
    // driver cannot index that many vertices.
    bool upload(const DrawList& list, Size designSize, int width, int height);
    void useProgram(Program& program, float width, float height, bool toWindow);
    void clearErrors();
    void applyBlend(BlendFunc blend);
    void showOnWindow();
    GpuTexture& copyOf(const Texture* texture);
    GLuint gpuTexture(const Texture* texture);
    void dropCopy(uint64_t id);
    void textureGone(void* copy) override;
    void evictUnusedTextures();

    std::unique_ptr<SdlGlSurface> surface_;
    GlesFunctions gl_;
    Program textured_;
    Program solid_;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    size_t vertexCapacity_ = 0;
    size_t indexCapacity_ = 0;
    bool wideIndices_ = false;  // the driver takes 32-bit indices
    GLint maxTextureSize_ = 0;
    Target frame_;
    bool drewFrame_ = false;
    bool frameInFlight_ = false;
    Color4B clearColor_{0, 0, 0, 255};
    uint64_t frameNumber_ = 0;
    FrameStats stats_;
    // Draw state as last set, so a batch changes only what differs from the one before.
    const Program* currentProgram_ = nullptr;
    GLuint boundTexture_ = 0;
    std::optional<BlendFunc> currentBlend_;
    std::unordered_map<uint64_t, std::unique_ptr<GpuTexture>> textures_;
    std::vector<Vertex> scratchVertices_;
    std::vector<uint16_t> scratchIndices_;
    std::vector<uint64_t> loggedBlends_;
};

}  // namespace engine
