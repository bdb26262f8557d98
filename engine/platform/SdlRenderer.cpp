// Depends on: platform/SdlRenderer, platform/SdlSurfaces, SDL2, render/Texture, platform/Image,
// scene/DrawList, director/SceneManager (design size).
#include "engine/platform/SdlRenderer.h"

#include <SDL.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/context/Context.h"
#include "engine/director/FrameTimes.h"
#include "engine/director/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/SdlGlesRenderer.h"
#include "engine/render/QuadClip.h"

namespace engine {

namespace {

// Whether a window or headless surface draws through our own GL ES 2 path when ENGINE_RENDER_PATH
// does not say ("sdl": SDL's renderer; anything else: ours).
constexpr bool kOwnGlesByDefault = true;
// SDL's GL ES 2 queue holds one vertex per index: two floats of position, four bytes of colour and two
// floats of texture coordinates.
constexpr uint32_t kSdlVertexBytes = 4 * sizeof(float) + 4;

// No default case: a value outside the named factors, such as one cast from data, falls out of the
// switch and gives nullopt, which sdlBlendMode and isBlendFuncSupported treat as unsupported.
std::optional<SDL_BlendFactor> sdlFactor(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::Zero:
            return SDL_BLENDFACTOR_ZERO;
        case BlendFactor::One:
            return SDL_BLENDFACTOR_ONE;
        case BlendFactor::SrcColor:
            return SDL_BLENDFACTOR_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha:
            return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha:
            return SDL_BLENDFACTOR_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case BlendFactor::DstColor:
            return SDL_BLENDFACTOR_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    }
    return std::nullopt;
}

// The built-in SDL mode that matches or stands in for a pair (for renderers without custom modes).
SDL_BlendMode builtInMode(BlendFunc blend) {
    // Decided by dst alone: src SrcColor with dst One still adds, while src DstColor with dst Zero
    // becomes plain alpha blending.
    if (blend.dst == BlendFactor::One) return SDL_BLENDMODE_ADD;
    return SDL_BLENDMODE_BLEND;
}

std::optional<SDL_BlendMode> sdlBlendMode(BlendFunc blend) {
    if (blend == BlendFunc::ALPHA) return SDL_BLENDMODE_BLEND;
    if (blend == BlendFunc::ADDITIVE) return SDL_BLENDMODE_ADD;
    const auto src = sdlFactor(blend.src);
    const auto dst = sdlFactor(blend.dst);
    if (!src || !dst) return std::nullopt;
    // Alpha accumulates like premultiplied "over", which keeps the frame's alpha meaningful.
    return SDL_ComposeCustomBlendMode(*src, *dst, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Src sits above the low 16 bits, so order counts: values 1 and 2 give 65538, values 2 and 1 give
// 131073. Keys stay distinct as long as dst fits in 16 bits.
uint64_t blendKey(BlendFunc blend) {
    return (static_cast<uint64_t>(blend.src) << 16) | static_cast<uint64_t>(blend.dst);
}

}  // namespace

// Counts CPU time of the calling thread, so time asleep in a wait is left out, and readings
// compare only within one thread. 2 s and 500000 ns give 2000.5.
double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return 1e3 * static_cast<double>(now.tv_sec) + 1e-6 * static_cast<double>(now.tv_nsec);
}

// Tells whether both factors have an SDL counterpart, not whether the running renderer accepts the
// mode; that shows when applyBlend sets it.
bool isBlendFuncSupported(BlendFunc blend) {
    return sdlFactor(blend.src) && sdlFactor(blend.dst);
}

// Failing to get our own context is not final: the reason is logged and the same options go to
// SdlRenderer, so null comes back only when that fails too.
std::unique_ptr<Renderer> Renderer::create(const Options& options) {
    if (options.mode != Mode::Software && drawsThroughOwnGles()) {
        std::string whyNot;
        if (std::unique_ptr<GlesRenderer> own = GlesRenderer::create(options, whyNot)) return own;
        log("renderer: our GL ES 2 path has no context (%s); drawing through SDL's renderer", whyNot.c_str());
    }
    return SdlRenderer::create(options);
}

// Unset and empty both mean the default. The comparison is exact, so "sdl" picks SDL's renderer
// while "SDL" picks ours.
bool drawsThroughOwnGles() {
    const char* path = std::getenv("ENGINE_RENDER_PATH");
    if (!path || !*path) return kOwnGlesByDefault;
    return std::strcmp(path, "sdl") != 0;
}

// Only headless mode gets a second try; a window that cannot be opened gives null. The substitute
// is opened as Mode::Software, so mode() then reports Software and not the mode asked for.
std::unique_ptr<SdlRenderer> SdlRenderer::create(const Options& options) {
    std::unique_ptr<SdlRenderer> renderer = onSurface(options.mode, options);
    if (!renderer && options.mode == Mode::Headless) {
        logError("renderer: no EGL/GLES2 for headless drawing; using SDL's software renderer");
        renderer = onSurface(Mode::Software, options);
    }
    return renderer;
}

std::unique_ptr<SdlRenderer> SdlRenderer::onSurface(Mode mode, const Options& options) {
    std::unique_ptr<SdlSurface> surface = SdlSurface::open(mode, options);
    if (!surface) return nullptr;
    std::unique_ptr<SdlRenderer> renderer(new SdlRenderer(std::move(surface)));
    // SDL refuses empty textures, so options of 0 x 0 become a 1 x 1 frame. In window mode
    // ensureFrameTexture then takes the drawable's real size instead.
    renderer->frameWidth_ = std::max(1, options.width);
    renderer->frameHeight_ = std::max(1, options.height);
    if (!renderer->ensureFrameTexture()) return nullptr;
    return renderer;
}

// surface_ is declared before mode_ and renderer_, so it is filled when they are read from it.
// Moving it below them in the class would read an empty pointer.
SdlRenderer::SdlRenderer(std::unique_ptr<SdlSurface> surface)
    : surface_(std::move(surface)), mode_(surface_->mode()), renderer_(surface_->renderer()) {}

SdlRenderer::~SdlRenderer() {
    // The GL context must be current before SDL deletes GL textures. Each Texture is detached
    // before its copy is freed, or it would keep a dangling pointer.
    surface_->makeCurrent();
    for (auto& [id, entry] : textures_) {
        if (entry->owner) entry->owner->detachGpuCopy();
        if (entry->texture) SDL_DestroyTexture(entry->texture);
    }
    textures_.clear();
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    // The surface goes last, with its SDL renderer.
}

// Software mode draws straight into its surface and needs no texture. A window is asked for its
// size on each call, so a resize from 800 x 600 to 1024 x 768 replaces the texture at the next
// frame; headless returns early once its texture exists.
bool SdlRenderer::ensureFrameTexture() {
    if (mode_ == Mode::Software) return true;
    int width = frameWidth_, height = frameHeight_;
    if (mode_ == Mode::Window && SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    width = std::max(1, width);
    height = std::max(1, height);
    if (frameTexture_ && width == frameWidth_ && height == frameHeight_) return true;
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    frameTexture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!frameTexture_) {
        logError("renderer: cannot make a %d x %d frame texture: %s", width, height, SDL_GetError());
        return false;
    }
    frameWidth_ = width;
    frameHeight_ = height;
    // The new texture holds no picture yet: until something is drawn, readFrame gives an empty
    // image and finish skips its read.
    drewFrame_ = false;
    return true;
}

Size SdlRenderer::frameSizeInPixels() const {
    return surface_->sizeInPixels();
}

std::string SdlRenderer::rendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
    return info.name;
}

// Asks SDL and not mode_: a window can end up on SDL's software renderer when no accelerated one
// can be made, and mode() is then still Window.
bool SdlRenderer::isSoftware() const {
    return rendererName() == "software";
}

FrameStats waitForFrameInFlight(bool inFlight, const std::function<void()>& finish, double& submitCpuStart) {
    // One frame in flight at most: the GPU works on the last frame while the engine builds this one,
    // but the driver never queues a backlog of frames (headless, nothing else would ever wait for it).
    const double waitCpuStart = threadCpuMilliseconds();
    FrameStats stats;
    stats.gpuWaitMs = inFlight ? millisecondsOf(finish) : 0.0;
    // Read after the wait, so the wait is not counted again as submission. With the clock at 10 ms
    // before and 12 ms after, gpuWaitCpuMs is 2 and submission counts from 12.
    submitCpuStart = threadCpuMilliseconds();
    stats.gpuWaitCpuMs = submitCpuStart - waitCpuStart;
    return stats;
}

Size currentDesignSize(Size fallback) {
    if (Context* current = Context::currentOrNull()) return current->sceneManager().getWinSize();
    return fallback;
}

void SdlRenderer::drawFrame(const DrawList& list) {
    drawFrame(list, currentDesignSize({static_cast<float>(frameWidth_), static_cast<float>(frameHeight_)}));
}

// The wait comes first because finish reads the old frame texture, which ensureFrameTexture may
// destroy. Without a frame texture the frame is dropped, and nothing is left marked as in flight.
void SdlRenderer::drawFrame(const DrawList& list, Size designSize) {
    double submitCpuStart = 0;
    stats_ = waitForFrameInFlight(
        frameInFlight_, [this] { finish(); }, submitCpuStart);
    // Raised before submit, so the copies used now are stamped with this frame's number.
    ++frameNumber_;
    surface_->makeCurrent();
    if (!ensureFrameTexture()) return;
    if (frameTexture_) SDL_SetRenderTarget(renderer_, frameTexture_);
    submit(list, designSize, frameWidth_, frameHeight_, clearColor_);
    drewFrame_ = true;
    surface_->present(frameTexture_);
    stats_.submitCpuMs = threadCpuMilliseconds() - submitCpuStart;
    // SDL's software renderer has done its drawing on the CPU once present has flushed it, so
    // there is nothing to wait for.
    frameInFlight_ = mode_ != Mode::Software;
    // A copy can outlive the 300-frame limit a little: one last used in frame 100 is kept at frame
    // 360 (260 unused) and dropped at 420 (320 unused).
    if (frameNumber_ % 60 == 0) evictUnusedTextures();
}

// Draws into the current render target, so callers set that first. The clear precedes the early
// return, so an empty list still wipes the old picture. Design y points up and SDL's points down:
// with a 480 x 320 design on a 960 x 640 target, (100, 300) lands at (200, 40).
void SdlRenderer::submit(const DrawList& list, Size designSize, int width, int height, Color4B clear) {
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    const std::vector<Vertex>& vertices = list.vertices();
    if (vertices.empty() || designSize.width <= 0 || designSize.height <= 0) return;
    const float sx = static_cast<float>(width) / designSize.width;
    const float sy = static_cast<float>(height) / designSize.height;
    scratchPositions_.resize(vertices.size() * 2);
    float* out = scratchPositions_.data();
    for (const Vertex& vertex : vertices) {
        *out++ = vertex.position.x * sx;
        *out++ = (designSize.height - vertex.position.y) * sy;
    }
    // Colours are read in place, one sizeof(Vertex) apart, which needs Color4B to be four bytes in
    // SDL_Color's order r, g, b, a. The empty check above makes vertices[0] valid.
    const auto* colors = reinterpret_cast<const SDL_Color*>(&vertices[0].color);
    const int stride = static_cast<int>(sizeof(Vertex));
    const float* uvs = &vertices[0].uv.x;
    int uvStride = stride;
    // SDL's software renderer blits a scaled quad through a scratch picture as large as the quad: the
    // parts outside the frame are cut first (they draw nothing anyway).
    const bool software = mode_ == Mode::Software;
    if (software) {
        scratchUvs_.resize(vertices.size() * 2);
        float* uv = scratchUvs_.data();
        for (const Vertex& vertex : vertices) {
            *uv++ = vertex.uv.x;
            *uv++ = vertex.uv.y;
        }
        uvs = scratchUvs_.data();
        uvStride = 2 * sizeof(float);
    }
    const uint32_t* indices = list.indices().data();
    for (const DrawBatch& batch : list.batches()) {
        if (batch.indexCount == 0) continue;
        // Nothing of it would show; its texture still counts as drawn, so it is not evicted. SDL's
        // software renderer keeps every batch: its frames are not always the same without them.
        if (!software && !batch.mayShowIn(designSize)) {
            // copyOf makes a missing entry without uploading, so a picture that stays off screen
            // is not uploaded here.
            if (batch.texture) copyOf(batch.texture).lastUsedFrame = frameNumber_;
            continue;
        }
        SDL_Texture* texture = gpuTexture(batch.texture);
        // With a null SDL texture the quads would be drawn in their bare vertex colours, so the
        // batch is left out.
        if (batch.texture && !texture) continue;
        if (!applyBlend(texture, batch.blend)) continue;
        if (software) {
            clipQuadsToFrame(scratchPositions_.data(), scratchUvs_.data(), indices + batch.firstIndex,
                             batch.indexCount, static_cast<float>(width), static_cast<float>(height));
        }
        // Indices count from the start of the list's vertices, so each call passes the whole
        // vertex array and only the index range changes. The final 4 is the size of one index in
        // bytes.
        SDL_RenderGeometryRaw(renderer_, texture, scratchPositions_.data(), 2 * sizeof(float), colors, stride,
                              uvs, uvStride, static_cast<int>(vertices.size()), indices + batch.firstIndex,
                              static_cast<int>(batch.indexCount), 4);
        ++stats_.drawCalls;
        stats_.triangles += batch.indexCount / 3;
        stats_.vertices += batch.indexCount;
        // Counted per index: a quad of 6 indices adds 2 triangles, 6 vertices and 6 * 20 = 120
        // bytes.
        stats_.vertexBytes += batch.indexCount * kSdlVertexBytes;
    }
}

// SDL keeps the mode on the texture, or on the renderer for untextured drawing, so it is set for
// each batch: two batches may share a texture and blend differently. An unmapped pair becomes -1
// and takes the same fallback as a mode SDL refuses.
bool SdlRenderer::applyBlend(SDL_Texture* texture, BlendFunc blend) {
    const std::optional<SDL_BlendMode> mode = sdlBlendMode(blend);
    const int result = mode ? (texture ? SDL_SetTextureBlendMode(texture, *mode)
                                       : SDL_SetRenderDrawBlendMode(renderer_, *mode))
                            : -1;
    if (result == 0) return true;
    const uint64_t key = blendKey(blend);
    if (std::find(loggedBlends_.begin(), loggedBlends_.end(), key) == loggedBlends_.end()) {
        loggedBlends_.push_back(key);
        logError(
            "renderer: blend factors %u/%u are not supported by the %s renderer; drawing with normal alpha",
            static_cast<unsigned>(blend.src), static_cast<unsigned>(blend.dst), rendererName().c_str());
    }
    const SDL_BlendMode fallback = builtInMode(blend);
    return (texture ? SDL_SetTextureBlendMode(texture, fallback)
                    : SDL_SetRenderDrawBlendMode(renderer_, fallback)) == 0;
}

// Entries are allocated one by one, so the pointer hung on a Texture survives a rehash of the map.
// If attachGpuCopy refuses, owner stays null and lookups go through the map. While hangCopies_ is
// false the hung pointer is skipped, as it leads to a texture of the main renderer.
SdlRenderer::GpuTexture& SdlRenderer::copyOf(const Texture* texture) {
    if (hangCopies_) {
        if (auto* hung = static_cast<GpuTexture*>(texture->gpuCopy(this))) return *hung;
    }
    std::unique_ptr<GpuTexture>& entry = textures_[texture->id()];
    if (!entry) {
        entry = std::make_unique<GpuTexture>();
        entry->id = texture->id();
        if (hangCopies_ && texture->attachGpuCopy(this, entry.get())) entry->owner = texture;
    }
    return *entry;
}

// The id is taken by value because callers pass the field of the very entry erased here.
// References to that entry are dead afterwards; an unknown id does nothing.
void SdlRenderer::dropCopy(uint64_t id) {
    const auto found = textures_.find(id);
    if (found == textures_.end()) return;
    if (found->second->owner) found->second->owner->detachGpuCopy();
    if (found->second->texture) SDL_DestroyTexture(found->second->texture);
    textures_.erase(found);
}

void SdlRenderer::textureGone(void* copy) {
    // The texture is going: its copy goes with it instead of waiting to be evicted.
    auto* entry = static_cast<GpuTexture*>(copy);
    // Cleared first, so that dropCopy does not call back into a Texture that is going away.
    entry->owner = nullptr;
    dropCopy(entry->id);
}

// A copy is current while its version equals the texture's. Otherwise the pixels are uploaded
// again, into the same SDL texture if the size is unchanged; going from 64 x 64 to 128 x 64 needs
// a new one. An empty image drops the copy.
SDL_Texture* SdlRenderer::gpuTexture(const Texture* texture) {
    if (!texture) return nullptr;
    GpuTexture& entry = copyOf(texture);
    entry.lastUsedFrame = frameNumber_;
    if (entry.texture && entry.version == texture->version()) return entry.texture;
    const Image& image = texture->image();
    if (image.empty()) {
        dropCopy(entry.id);
        return nullptr;
    }
    if (entry.texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(entry.texture, nullptr, nullptr, &w, &h);
        if (w != image.width || h != image.height) {
            SDL_DestroyTexture(entry.texture);
            entry.texture = nullptr;
        }
    }
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          image.width, image.height);
        if (!entry.texture) {
            logError("renderer: cannot upload the texture \"%s\": %s", texture->name().c_str(),
                     SDL_GetError());
            dropCopy(entry.id);
            return nullptr;
        }
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(entry.texture, nullptr, image.pixels.data(), image.width * 4);
    entry.version = texture->version();
    ++stats_.uploads;
    // Both of SDL's renderers keep their own copy of the pixels (the GPU's, or the software one's).
    texture->releasePixels();
    return entry.texture;
}

void SdlRenderer::evictUnusedTextures() {
    // The ids are gathered before the first drop, since dropCopy erases from the map being
    // scanned.
    for (uint64_t id : copiesUnusedAt(textures_, frameNumber_)) dropCopy(id);
}

// No frame yet and a failed read both give an empty image. Software mode has no frame texture, so
// the read comes from its surface.
Image SdlRenderer::readFrame() {
    if (!drewFrame_) return {};
    surface_->makeCurrent();
    Image image = Image::blank(frameWidth_, frameHeight_);
    if (frameTexture_) SDL_SetRenderTarget(renderer_, frameTexture_);
    const int result = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                                            frameWidth_ * 4);
    if (mode_ == Mode::Window) SDL_SetRenderTarget(renderer_, nullptr);
    if (result != 0) {
        logError("renderer: cannot read the frame back: %s", SDL_GetError());
        return {};
    }
    return image;
}

std::optional<Image> SdlRenderer::renderToImage(const DrawList& list, Size designSize, int width, int height,
                                                Color4B clear) {
    if (width <= 0 || height <= 0) return std::nullopt;
    surface_->makeCurrent();
    // submit adds to stats_, so the last frame's numbers are set aside and put back after the
    // off-screen drawing.
    FrameStats saved = stats_;
    Image image = Image::blank(width, height);
    int result = -1;
    if (mode_ == Mode::Software && width == frameWidth_ && height == frameHeight_) {
        submit(list, designSize, width, height, clear);
        result =
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), width * 4);
        // The picture has overwritten the software frame, so readFrame must not hand it out as the
        // last drawn one.
        drewFrame_ = false;
    } else if (mode_ == Mode::Software) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* previous = renderer_;
        SDL_Renderer* temporary = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (temporary) {
            // Textures belong to one renderer: a temporary one gets its own short-lived copies.
            auto keptTextures = std::move(textures_);
            textures_.clear();
            renderer_ = temporary;
            hangCopies_ = false;
            submit(list, designSize, width, height, clear);
            result = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                                          width * 4);
            // The temporary copies go while their renderer still exists; then the kept map, the
            // hanging of copies and the main renderer come back. Leaving one out would mix
            // textures of two renderers.
            for (auto& [id, entry] : textures_) SDL_DestroyTexture(entry->texture);
            textures_ = std::move(keptTextures);
            hangCopies_ = true;
            renderer_ = previous;
            SDL_DestroyRenderer(temporary);
        }
        if (surface) SDL_FreeSurface(surface);
    } else {
        SDL_Texture* target =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        if (target) {
            SDL_SetRenderTarget(renderer_, target);
            submit(list, designSize, width, height, clear);
            result = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                                          width * 4);
            // The target is unbound before it is destroyed. Headless goes back to the frame
            // texture, which stays bound between its frames.
            SDL_SetRenderTarget(renderer_, mode_ == Mode::Window ? nullptr : frameTexture_);
            SDL_DestroyTexture(target);
        }
    }
    stats_ = saved;
    if (result != 0) {
        logError("renderer: cannot draw off screen: %s", SDL_GetError());
        return std::nullopt;
    }
    return image;
}

// The flag is cleared even when there is nothing to read, so the next drawFrame does not wait
// again for the same frame.
void SdlRenderer::finish() {
    frameInFlight_ = false;
    if (!drewFrame_) return;
    surface_->makeCurrent();
    // Reading one pixel waits for every draw before it.
    uint8_t pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    if (frameTexture_) SDL_SetRenderTarget(renderer_, frameTexture_);
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    if (mode_ == Mode::Window) SDL_SetRenderTarget(renderer_, nullptr);
}

}  // namespace engine
