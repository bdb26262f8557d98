// Textures and the texture cache. A texture keeps its picture in memory, so sizes are known at once and
// nothing needs a window; a render backend uploads it to the GPU the first time it draws it (and again
// after the picture changes). One texture pixel is one design point.
// Depends on: base (Ref, Math), render/Image, files (through the context), log.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace engine {

class Texture : public Ref {
public:
    // A texture of the picture, autoreleased; `name` is for logs and the cache.
    static Texture* createWithImage(Image image, std::string name = {});
    // The magenta checkerboard shown in place of a picture that could not be loaded.
    static Texture* createPlaceholder(std::string name);

    int pixelsWide() const { return image_.width; }
    int pixelsHigh() const { return image_.height; }
    // Size in design points (equal to the pixel size).
    Size getContentSize() const {
        return {static_cast<float>(image_.width), static_cast<float>(image_.height)};
    }
    const Image& image() const { return image_; }
    const std::string& name() const { return name_; }
    // True for the stand-in of a missing or unreadable picture.
    bool isPlaceholder() const { return placeholder_; }
    bool isPremultiplied() const { return premultiplied_; }
    // Unique for the life of the process; backends key their GPU copies by it.
    uint64_t id() const { return id_; }
    // Goes up each time the picture is replaced.
    uint32_t version() const { return version_; }
    // Replaces the picture (labels, render targets); the GPU copy is refreshed on the next draw.
    void setImage(Image image);
    // The same picture with premultiplied colour, made on first use and kept; this texture when it
    // already is premultiplied. Not autoreleased: owned by this texture.
    Texture* premultipliedVariant();

    ~Texture() override;

private:
    Texture();
    Image image_;
    std::string name_;
    bool placeholder_ = false;
    bool premultiplied_ = false;
    uint64_t id_ = 0;
    uint32_t version_ = 0;
    Texture* premultipliedVariant_ = nullptr;
};

// Textures by file name. Loading never fails: a missing or corrupt picture logs one error naming the
// file and gives a placeholder texture, cached under the name so the error is not repeated.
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
    void removeTextureForKey(const std::string& key);
    size_t size() const { return textures_.size(); }

private:
    std::map<std::string, Texture*> textures_;
};

// The texture cache of the current context.
TextureCache& textureCache();

}  // namespace engine
