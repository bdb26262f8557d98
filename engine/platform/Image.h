// CPU pictures: straight-alpha RGBA, rows top to bottom. Headers are read and checked here; decoding
// and PNG encoding go through the platform's picture codec (platform/PictureCodec).
// Depends on: base/Math.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    // width * height * 4 bytes, r g b a, the top row first.
    std::vector<uint8_t> pixels;

    // A transparent picture of the size (0 x 0 when a side is not positive).
    static Image blank(int width, int height);
    // The placeholder for a picture that could not be loaded: a 64 x 64 magenta and black checkerboard.
    static Image placeholder();
    // The same checkerboard at another size (for a picture whose size was known before it failed).
    static Image placeholder(int width, int height);
    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), y counted from the top; transparent black outside the picture.
    Color4B pixel(int x, int y) const;
    void setPixel(int x, int y, Color4B color);
    // The same picture upside down.
    Image flippedVertically() const;
    // A copy with r, g and b multiplied by alpha.
    Image premultiplied() const;
};

// The largest side of a picture the engine loads: the texture limit of the devices the game runs on.
inline constexpr int kMaxImageSide = 4096;

// The width and height a PNG, JPEG, GIF (the larger of its screen and first image) or TIFF (its first
// directory) declares in its header, read without decoding; nothing for other formats or a header cut
// short.
std::optional<std::pair<int, int>> readImageSize(std::span<const uint8_t> bytes);
// The same for PNG only, whose header size is always the decoded size; nothing for any other format.
std::optional<std::pair<int, int>> readPngSize(std::span<const uint8_t> bytes);
// Why a PNG's chunks show it damaged, read without decoding: a chunk cut short, no IEND, or a critical
// chunk (the header, palette, data or end) whose CRC does not match, as the decoder would find; empty
// when they look whole. A file that passes can still fail to decode (damage inside sound chunks).
std::string pngDamage(std::span<const uint8_t> bytes);
// Decodes a PNG or TIFF from memory; nothing (with the reason in `error`) for any other format (GIF and
// JPEG included: their decoders misbehave on damaged files, and the game ships neither), a header that
// gives no size, a picture larger than kMaxImageSide on a side (checked
// in the header, before any pixel memory is taken) or bytes that do not decode.
std::optional<Image> decodeImage(std::span<const uint8_t> bytes, std::string* error = nullptr);
// Writes the picture as PNG; without alpha it is stored as RGB. False (with the reason in `error`) when
// it cannot be encoded or the file cannot be written completely.
bool savePng(const Image& image, const std::string& path, bool withAlpha, std::string* error = nullptr);

}  // namespace engine
