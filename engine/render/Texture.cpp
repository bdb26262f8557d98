// Depends on: render/Image, files, log, context.
#include "engine/render/Texture.h"
#include "engine/files/FileUtils.h"

#include <atomic>

#include "engine/context/Context.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
uint64_t nextTextureId() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}
}  // namespace

Texture::Texture() : id_(nextTextureId()) {}

Texture::~Texture() {
    if (premultipliedVariant_) premultipliedVariant_->release();
}

Texture* Texture::createWithImage(Image image, std::string name) {
    auto* texture = new Texture();
    texture->image_ = std::move(image);
    texture->name_ = std::move(name);
    texture->autorelease();
    return texture;
}

Texture* Texture::createPlaceholder(std::string name) {
    Texture* texture = createWithImage(Image::placeholder(), std::move(name));
    texture->placeholder_ = true;
    return texture;
}

void Texture::setImage(Image image) {
    image_ = std::move(image);
    ++version_;
    if (premultipliedVariant_) {
        premultipliedVariant_->release();
        premultipliedVariant_ = nullptr;
    }
}

Texture* Texture::premultipliedVariant() {
    if (premultiplied_) return this;
    if (!premultipliedVariant_) {
        premultipliedVariant_ = new Texture();
        premultipliedVariant_->image_ = image_.premultiplied();
        premultipliedVariant_->name_ = name_;
        premultipliedVariant_->placeholder_ = placeholder_;
        premultipliedVariant_->premultiplied_ = true;
    }
    return premultipliedVariant_;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture* TextureCache::addImage(const std::string& fileName) {
    if (Texture* cached = getTextureForKey(fileName)) return cached;
    Texture* texture = nullptr;
    const std::optional<std::string> bytes = context().files().readFile(fileName);
    if (!bytes) {
        logError("texture: cannot find the picture \"%s\"; showing a placeholder", fileName.c_str());
    } else if (std::string error;
               auto image =
                   decodeImage({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, &error)) {
        texture = Texture::createWithImage(std::move(*image), fileName);
    } else {
        logError("texture: cannot load the picture \"%s\" (%s); showing a placeholder", fileName.c_str(),
                 error.c_str());
    }
    if (!texture) texture = Texture::createPlaceholder(fileName);
    texture->retain();
    textures_[fileName] = texture;
    return texture;
}

Texture* TextureCache::addImage(Image image, const std::string& key) {
    removeTextureForKey(key);
    Texture* texture = Texture::createWithImage(std::move(image), key);
    texture->retain();
    textures_[key] = texture;
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    const auto found = textures_.find(key);
    return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The autorelease pool may still hold the creation reference during the frame of loading.
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& [key, texture] : textures_) texture->release();
    textures_.clear();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    const auto found = textures_.find(key);
    if (found == textures_.end()) return;
    found->second->release();
    textures_.erase(found);
}

TextureCache& textureCache() {
    return context().textures();
}

}  // namespace engine
