// Textures and the texture cache. A texture keeps its picture in memory, so nothing needs a window; a
// render backend uploads it to the GPU the first time it draws it (and again after the picture changes)
// and hangs its GPU copy on the texture. Once uploaded, a picture read from a file lets go of its pixels:
// whatever asks for them again (an upload after the GPU copy was dropped, another renderer, a test)
// gets them decoded again from the file. One texture pixel is one design point.
// A PNG file's size is read from its header, so a texture knows its size at once, while its pixels are
// decoded on the context's ImageDecoder; whatever reads the pixels waits for that one picture. A cache
// that does not decode ahead (a run that draws few of its frames) leaves each picture to be decoded by
// the first read of its pixels.
// Depends on: base (Ref, Math), platform/Image, render/ImageDecoder, files (through the context), log.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/platform/Image.h"
#include "engine/render/ImageDecoder.h"

namespace engine {

class Texture;

// A render backend that keeps GPU copies of textures on them (Texture::attachGpuCopy), told when a
// texture with one of its copies goes.
class GpuTextureOwner {
public:
    virtual void textureGone(void* copy) = 0;

protected:
    ~GpuTextureOwner() = default;
};

class Texture : public Ref {
public:
    // A texture of the picture, autoreleased; `name` is for logs and the cache.
    static Texture* createWithImage(Image image, std::string name = {});
    // The magenta checkerboard shown in place of a picture that could not be loaded.
    static Texture* createPlaceholder(std::string name);
    // A texture of the declared size whose pixels come from the decode, autoreleased. Should the decode
    // fail, the texture keeps its size and shows the placeholder's checkerboard, and the failure is
    // logged once (by the first of this texture and its cache to see it). With `whenRead`, the decode is
    // one that no worker runs: the first read of the pixels does.
    static Texture* createDecoding(std::shared_ptr<PendingImage> pending, int width, int height,
                                   std::string name, bool whenRead = false);

    // The sizes never wait for a decode.
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // Size in design points (equal to the pixel size).
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // The pixels; waits for the decode when it has not ended, and decodes the file again when they were
    // let go after an upload.
    const Image& image() const {
        finishDecode();
        if (pixelsReleased_) reloadPixels();
        return image_;
    }
    // Lets go of the pixels when they can be read again from the picture's file (a backend calls it once
    // the GPU has its copy); keeps them otherwise (made pictures, placeholders).
    void releasePixels() const;
    bool pixelsReleased() const { return pixelsReleased_; }
    const std::string& name() const { return name_; }
    // True for the stand-in of a missing or unreadable picture; waits for the decode when it has not ended
    // (a picture left to its first read is decoded for it).
    bool isPlaceholder() const {
        finishDecode();
        return placeholder_;
    }
    // True while the pixels are still to be decoded: on the workers, or at their first read.
    bool awaitsDecode() const { return pending_ != nullptr; }
    bool isPremultiplied() const { return premultiplied_; }
    // Unique for the life of the process; backends key their GPU copies by it.
    uint64_t id() const { return id_; }
    // Goes up each time the picture is replaced.
    uint32_t version() const { return version_; }
    // Replaces the picture (labels, render targets); the GPU copy is refreshed on the next draw.
    void setImage(Image image);
    // The same picture with premultiplied colour, made on first use and kept; this texture when it
    // already is premultiplied. Not autoreleased: owned by this texture. Waits for the decode.
    Texture* premultipliedVariant();

    // The GPU copy `owner` hung on this texture, or null (none, or another backend's).
    void* gpuCopy(const GpuTextureOwner* owner) const { return gpuOwner_ == owner ? gpuCopy_ : nullptr; }
    // Hangs a backend's GPU copy on the texture; false when another backend's copy already hangs there.
    bool attachGpuCopy(GpuTextureOwner* owner, void* copy) const;
    void detachGpuCopy() const {
        gpuOwner_ = nullptr;
        gpuCopy_ = nullptr;
    }
    // Lets the backend drop its GPU copy now (made again, from the pixels, when next drawn).
    void releaseGpuCopy() const;

    ~Texture() override;

private:
    friend class TextureCache;  // names the file a cached picture came from, marks a placeholder
    Texture();
    // Takes the decoded pixels (or the placeholder) in once the decode has ended, waiting for it.
    void finishDecode() const {
        if (pending_) takeDecoded();
    }
    void takeDecoded() const;
    void reloadPixels() const;

    // The decode in flight; the pixels and the placeholder flag are final once it is taken in.
    mutable std::shared_ptr<PendingImage> pending_;
    mutable Image image_;
    mutable bool placeholder_ = false;
    mutable bool pixelsReleased_ = false;
    mutable bool decodeWhenRead_ = false;  // the pending decode waits for the first read of the pixels
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    std::string sourceFile_;  // the asset the pixels can be decoded again from; empty for made pictures
    mutable GpuTextureOwner* gpuOwner_ = nullptr;
    mutable void* gpuCopy_ = nullptr;
    bool premultiplied_ = false;
    uint64_t id_ = 0;
    uint32_t version_ = 0;
    Texture* premultipliedVariant_ = nullptr;
};

// Textures by file name. Loading never fails: a missing or corrupt picture logs one error naming the
// file and gives a placeholder texture, cached under the name so the error is not repeated. A PNG whose
// header is sound comes back at once with its size and decodes on the context's workers; when such a
// decode fails, its error is logged by finishDecodes() at the end of the frame (or sooner, by the first
// read of its pixels).
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of an asset file (name as the game gives it, resolved through the search paths);
    // never null; owned by the cache (retain it to keep it past "remove all").
    Texture* addImage(const std::string& fileName);
    // Puts an already made picture under a key (e.g. a particle file's embedded image); returns it.
    Texture* addImage(Image image, const std::string& key);
    // The cached texture of the key, or null.
    Texture* getTextureForKey(const std::string& key) const;
    // Drops the textures that nothing but the cache holds.
    void removeUnusedTextures();
    // Drops every cached texture (ones still used by nodes live on until those let go).
    void removeAllTextures();
    // The GPU copies of the cached textures not in `kept` (sorted) go; the textures stay.
    void releaseGpuCopiesExcept(std::span<const Texture* const> kept);
    void removeTextureForKey(const std::string& key);
    size_t size() const { return textures_.size(); }
    // Whether pictures loaded from now on are decoded on the workers at once (the default: ready by the
    // time they are drawn) or only when their pixels are first read, on the reading thread (a run that
    // draws few of its frames). Either way a file whose header or chunks are damaged is reported as it
    // loads; one that is damaged only inside its compressed data is reported when its decode fails.
    void setDecodeAhead(bool ahead) { decodeAhead_ = ahead; }
    bool decodesAhead() const { return decodeAhead_; }
    // Logs the failures of the decodes that have ended since the last call, in the order they were
    // started; with `wait`, waits for every decode first. The frame loop calls it after every frame, and
    // the harness with `wait`, so that a test sees each failure at a fixed frame.
    void finishDecodes(bool wait);

private:
    // The texture of a PNG whose header is sound: decoding on the workers, or left to its first read.
    Texture* decodingTexture(const std::string& fileName, std::string bytes, int width, int height);

    struct Decoding {
        std::shared_ptr<PendingImage> pending;
        std::string name;
    };
    std::map<std::string, Texture*> textures_;
    // Decodes whose failure nobody has yet been asked to report, oldest first.
    std::vector<Decoding> decoding_;
    bool decodeAhead_ = true;
};

// The texture cache of the current context.
TextureCache& textureCache();

}  // namespace engine
