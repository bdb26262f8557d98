// CPU pictures: straight-alpha RGBA, rows top to bottom. Decoding and PNG saving go through SDL2_image,
// which needs no video device, so pictures load in headless tests with drawing off.
// Depends on: base/Math.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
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
    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), y counted from the top; transparent black outside the picture.
    Color4B pixel(int x, int y) const;
    void setPixel(int x, int y, Color4B color);
    // The same picture upside down.
    Image flippedVertically() const;
    // A copy with r, g and b multiplied by alpha.
    Image premultiplied() const;
};

// Decodes a PNG (or any format SDL2_image reads) from memory; nothing when the bytes are not a picture.
std::optional<Image> decodeImage(std::span<const uint8_t> bytes);
// Writes the picture as PNG; without alpha it is stored as RGB. False (with the reason in `error`) when
// it cannot be encoded or the file cannot be written completely.
bool savePng(const Image& image, const std::string& path, bool withAlpha, std::string* error = nullptr);

}  // namespace engine
