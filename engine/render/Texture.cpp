// Depends on: platform/Image, files, log, context.
#include "engine/render/Texture.h"
#include "engine/files/FileUtils.h"

#include <algorithm>
#include <atomic>
#include <span>

#include "engine/context/Context.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
uint64_t nextTextureId() {
    // Atomic, so textures created on different threads still get distinct ids. The first id is 1;
    // 0 is never handed out.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

void logUnreadable(const std::string& fileName, const std::string& error) {
    logError("texture: cannot load the picture \"%s\" (%s); showing a placeholder", fileName.c_str(),
             error.c_str());
}
}  // namespace

Texture::Texture() : id_(nextTextureId()) {}

Texture::~Texture() {
    // The backend is told while the pointer to its copy is still known, so it can free the copy
    // along with the texture.
    if (gpuOwner_) gpuOwner_->textureGone(gpuCopy_);
    // Gives back the reference that came with `new` in premultipliedVariant.
    if (premultipliedVariant_) premultipliedVariant_->release();
}

bool Texture::attachGpuCopy(GpuTextureOwner* owner, void* copy) const {
    // The same owner may attach again and replace its copy. The old copy is not reported through
    // textureGone, so the owner has to deal with it itself.
    if (gpuOwner_ && gpuOwner_ != owner) return false;
    gpuOwner_ = owner;
    gpuCopy_ = copy;
    return true;
}

void Texture::releaseGpuCopy() const {
    GpuTextureOwner* owner = gpuOwner_;
    void* copy = gpuCopy_;
    // Detached before the owner is told, so the texture no longer points at a copy that is being
    // dropped.
    detachGpuCopy();
    if (owner) owner->textureGone(copy);
}

void Texture::releasePixels() const {
    if (decodeWhenRead_) return;  // nothing decoded yet
    // The decode must be taken in first, because it settles placeholder_, which the next line
    // tests.
    finishDecode();
    if (sourceFile_.empty() || placeholder_ || pixelsReleased_) return;
    image_ = Image{};
    pixelsReleased_ = true;
}

void Texture::reloadPixels() const {
    // Cleared up front because both outcomes below leave image_ filled again.
    pixelsReleased_ = false;
    Context* current = Context::currentOrNull();
    std::optional<std::string> bytes = current ? current->files().readFile(sourceFile_) : std::nullopt;
    std::string error = "the file can no longer be read";
    std::optional<Image> decoded;
    if (bytes) {
        decoded =
            decodeImage(std::span{reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, &error);
    }
    // The size must still match, since it was handed out to sprites and their rectangles. If a 64
    // x 64 file has become 128 x 64, a 64 x 64 placeholder is shown instead.
    if (decoded && decoded->width == width_ && decoded->height == height_) {
        // The file is decoded without premultiplying, so a premultiplied variant has to convert
        // its pixels again on each reload.
        image_ = premultiplied_ ? decoded->premultiplied() : std::move(*decoded);
        return;
    }
    if (decoded) error = "its size changed";
    image_ = Image::placeholder(width_, height_);
    // Also stops releasePixels from dropping the pixels again, so the failed read is not repeated
    // and logged at every upload.
    placeholder_ = true;
    logUnreadable(sourceFile_, error);
}

Texture* Texture::createWithImage(Image image, std::string name) {
    auto* texture = new Texture();
    // The size is read before the image is moved away below.
    texture->width_ = image.width;
    texture->height_ = image.height;
    texture->image_ = std::move(image);
    texture->name_ = std::move(name);
    texture->autorelease();
    return texture;
}

Texture* Texture::createDecoding(std::shared_ptr<PendingImage> pending, int width, int height,
                                 std::string name, bool whenRead) {
    auto* texture = new Texture();
    texture->pending_ = std::move(pending);
    texture->decodeWhenRead_ = whenRead;
    texture->width_ = width;
    texture->height_ = height;
    texture->name_ = std::move(name);
    texture->autorelease();
    return texture;
}

void Texture::takeDecoded() const {
    pending_->wait();
    // No image means the decode failed. The placeholder takes the declared size, so layouts built
    // on that size still hold.
    if (std::optional<Image> decoded = pending_->takeImage()) {
        image_ = std::move(*decoded);
    } else {
        image_ = Image::placeholder(width_, height_);
        placeholder_ = true;
        // The cache's decode list may share this PendingImage; claimReport lets only the first of
        // the two log the failure.
        if (pending_->claimReport()) logUnreadable(name_, pending_->error());
    }
    // With pending_ gone, finishDecode does nothing on later reads.
    pending_.reset();
    decodeWhenRead_ = false;
}

Texture* Texture::createPlaceholder(std::string name) {
    Texture* texture = createWithImage(Image::placeholder(), std::move(name));
    texture->placeholder_ = true;
    return texture;
}

void Texture::setImage(Image image) {
    pending_.reset();  // the cache still reports a failure of the decode
    decodeWhenRead_ = false;
    // The new picture does not come from the file, so releasePixels must no longer treat it as
    // something that can be read again.
    sourceFile_.clear();
    pixelsReleased_ = false;
    width_ = image.width;
    height_ = image.height;
    image_ = std::move(image);
    // Lets a backend that remembers the version it uploaded notice that its copy is out of date.
    ++version_;
    if (premultipliedVariant_) {
        // The variant shows the old picture. Pointers to it from earlier calls are not kept valid
        // by this texture beyond this point; the next call makes a new one.
        premultipliedVariant_->release();
        premultipliedVariant_ = nullptr;
    }
}

Texture* Texture::premultipliedVariant() {
    if (premultiplied_) return this;
    if (!premultipliedVariant_) {
        finishDecode();
        // image() below may read the file again just for this conversion. Remembering the state
        // lets those pixels be dropped again straight after.
        const bool wasReleased = pixelsReleased_;
        premultipliedVariant_ = new Texture();
        premultipliedVariant_->image_ = image().premultiplied();
        if (wasReleased) releasePixels();
        // With the file name and the premultiplied flag, the variant can release and reload its
        // own pixels.
        premultipliedVariant_->sourceFile_ = sourceFile_;
        premultipliedVariant_->width_ = width_;
        premultipliedVariant_->height_ = height_;
        premultipliedVariant_->name_ = name_;
        // Copied after image() has run, since a failed reload there turns this texture into a
        // placeholder.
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
    std::optional<std::string> bytes = context().files().readFile(fileName);
    // Points into the storage of `bytes`, so it must not be used once `bytes` has been moved into
    // decodingTexture.
    const std::span<const uint8_t> view =
        bytes ? std::span{reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}
              : std::span<const uint8_t>{};
    const auto pngSize = readPngSize(view);
    if (!bytes) {
        logError("texture: cannot find the picture \"%s\"; showing a placeholder", fileName.c_str());
    } else if (pngSize && pngSize->first > 0 && pngSize->second > 0 && pngSize->first <= kMaxImageSide &&
               pngSize->second <= kMaxImageSide) {
        texture = decodingTexture(fileName, std::move(*bytes), pngSize->first, pngSize->second);
    } else if (std::string error; auto image = decodeImage(view, &error)) {
        // Not a PNG, or one refused by its header: decoded (or refused) here and now.
        texture = Texture::createWithImage(std::move(*image), fileName);
    } else {
        logUnreadable(fileName, error);
    }
    // Runs before the fallback below, so a placeholder for a missing or undecodable file gets no
    // source file.
    if (texture) texture->sourceFile_ = fileName;
    if (!texture) texture = Texture::createPlaceholder(fileName);
    // The cache's own reference, next to the autoreleased one from creation. The map holds raw
    // pointers, so each entry must be matched by one release.
    texture->retain();
    textures_[fileName] = texture;
    return texture;
}

Texture* TextureCache::decodingTexture(const std::string& fileName, std::string bytes, int width,
                                       int height) {
    if (decodeAhead_) {
        auto pending = context().imageDecoder().decode(std::move(bytes), width, height);
        // The list and the texture share the decode, so finishDecodes can report a failure even if
        // nothing ever reads the pixels.
        decoding_.push_back({pending, fileName});
        return Texture::createDecoding(std::move(pending), width, height, fileName);
    }
    // Without a worker, damage inside the compressed data would only show at the first read, so
    // the file's structure is checked now. Decodes left to that read are not put in decoding_;
    // takeDecoded reports their failures.
    const std::string damage = pngDamage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    if (damage.empty()) {
        return Texture::createDecoding(std::make_shared<PendingImage>(std::move(bytes), width, height), width,
                                       height, fileName, true);
    }
    // As a decode that failed: reported now, its size kept.
    logUnreadable(fileName, damage);
    Texture* texture = Texture::createWithImage(Image::placeholder(width, height), fileName);
    texture->placeholder_ = true;
    return texture;
}

Texture* TextureCache::addImage(Image image, const std::string& key) {
    // The old entry must go first: overwriting the raw pointer in the map would lose its
    // reference. An unknown key is simply ignored.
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
            // A count of 1 is the cache's own reference, so this release destroys the texture and
            // tells its backend.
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

void TextureCache::releaseGpuCopiesExcept(std::span<const Texture* const> kept) {
    for (const auto& [key, texture] : textures_) {
        // The search compares pointers, so `kept` must be sorted by address, not by name or id.
        if (texture->gpuOwner_ && !std::binary_search(kept.begin(), kept.end(), texture))
            texture->releaseGpuCopy();
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    const auto found = textures_.find(key);
    if (found == textures_.end()) return;
    found->second->release();
    textures_.erase(found);
}

void TextureCache::finishDecodes(bool wait) {
    // Entries still decoding stay in the list for a later call, and the order in which they were
    // started is kept.
    std::erase_if(decoding_, [&](Decoding& decoding) {
        if (wait) decoding.pending->wait();
        if (!decoding.pending->ended()) return false;
        // An empty error means success. The claim is tried only after a failure, and it is refused
        // when the texture has already logged it.
        if (!decoding.pending->error().empty() && decoding.pending->claimReport())
            logUnreadable(decoding.name, decoding.pending->error());
        return true;
    });
}

TextureCache& textureCache() {
    return context().textures();
}

}  // namespace engine
