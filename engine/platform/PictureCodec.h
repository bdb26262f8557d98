// The platform's picture codec: the pixels of a picture in memory, and a picture as PNG bytes. The
// engine reads a picture's header, checks its format and size and refuses what it will not decode
// before it asks (platform/Image); these only decode and encode. The desktop's is SDL2_image, which needs
// no video device, so pictures load in headless tests with drawing off.
// Depends on: platform/Image.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "engine/platform/Image.h"

namespace engine {

enum class PictureFormat { Png, Gif, Jpeg, Tiff };

// The format's short name, as reasons give it (and as SDL_image takes it).
constexpr const char* pictureFormatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Png:
            return "PNG";
        case PictureFormat::Gif:
            return "GIF";
        case PictureFormat::Jpeg:
            return "JPG";
        case PictureFormat::Tiff:
            return "TIF";
    }
    return "";
}

// Decodes the picture to straight-alpha RGBA. `refuse` is asked with the decoded size before the
// pixels are copied out; a reason it gives (not empty) ends the decode with that reason. Nothing, with
// the reason in `error`, when the bytes do not decode.
std::optional<Image> decodePicture(std::span<const uint8_t> bytes, PictureFormat format,
                                   const std::function<std::string(int width, int height)>& refuse,
                                   std::string* error);
// The picture as PNG bytes (RGB without alpha); false, with the reason in `error`, when it cannot be
// encoded.
bool encodePng(const Image& image, bool withAlpha, std::string* encoded, std::string* error);

// Sets up the decoders once, before any thread decodes (the desktop's set themselves up on first use
// without a lock).
void preparePictureDecoders();
// Frees what the decoders kept for the calling thread; a decoding thread calls it as it ends.
void releasePictureDecoderThread();

}  // namespace engine
