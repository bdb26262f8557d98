// Depends on: SDL2, SDL2_image.
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

namespace {
// Lets the early returns in decodeImage and savePng free their surfaces without a call of their
// own.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

size_t byteCount(int width, int height) {
    // Each side is widened before multiplying, since the product can pass the range of int: 30000
    // x 30000 x 4 is 3,600,000,000.
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}
}  // namespace

Image Image::blank(int width, int height) {
    Image image;
    // A bad side leaves both sides 0 and no pixels, so the size and the buffer agree here too.
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.pixels.assign(byteCount(width, height), 0);
    return image;
}

Image Image::placeholder() {
    return placeholder(64, 64);
}

Image Image::placeholder(int width, int height) {
    constexpr int kCell = 8;
    Image image = blank(width, height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The parity of the cell column plus the cell row picks the colour: (0, 0) gives 0 and
            // is magenta, (8, 0) gives 1 and is black, (8, 8) gives 2 and is magenta again.
            const bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            image.setPixel(x, y, magenta ? Color4B{255, 0, 255, 255} : Color4B{0, 0, 0, 255});
        }
    }
    return image;
}

Color4B Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // The cast makes the whole index size_t. In a picture 64 wide, (2, 1) starts at byte (64 + 2)
    // * 4 = 264.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B color) {
    // Writes outside the picture are dropped. Label::render counts on this to clip text that is
    // larger than its box.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

// The copy supplies the size and a full buffer, then every row is overwritten from this picture,
// which stays unchanged. With three rows, row 0 goes to 2, 1 to 1 and 2 to 0.
Image Image::flippedVertically() const {
    Image flipped = *this;
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(&flipped.pixels[static_cast<size_t>(height - 1 - y) * row], &pixels[y * row], row);
    }
    return flipped;
}

Image Image::premultiplied() const {
    Image result = *this;
    // Comparing i + 3 with the size, rather than subtracting from the size, keeps an empty buffer
    // from wrapping around.
    for (size_t i = 0; i + 3 < result.pixels.size(); i += 4) {
        const unsigned alpha = result.pixels[i + 3];
        // Adding 127 before the division rounds to nearest: 200 at alpha 128 is 25727 / 255 = 100.
        // Alpha 255 leaves a channel as it was, alpha 0 makes it 0, and alpha itself is not
        // changed.
        for (size_t c = 0; c < 3; ++c)
            result.pixels[i + c] = static_cast<uint8_t>((result.pixels[i + c] * alpha + 127) / 255);
    }
    return result;
}

namespace {
// Does not check the range: the caller must know that at + 1 lies inside the bytes.
int bigEndian16(std::span<const uint8_t> bytes, size_t at) {
    return (bytes[at] << 8) | bytes[at + 1];
}
// The halves become unsigned before the shift, because a high half of 0x8000 or more would not fit
// in an int once shifted.
uint32_t bigEndian32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bigEndian16(bytes, at)) << 16 |
           static_cast<uint32_t>(bigEndian16(bytes, at + 2));
}
}  // namespace

std::optional<std::pair<int, int>> readPngSize(std::span<const uint8_t> bytes) {
    // A PNG side is four bytes and may not fit an int. 0xffffffff becomes 1073741824 here; as -1
    // it would slip past a check for sides that are too large.
    auto clampedSide = [](uint32_t side) { return static_cast<int>(std::min<uint32_t>(side, 1u << 30)); };
    constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature takes 8 bytes and the chunk length 4, so IHDR stands at 12, the width at 16
    // and the height at 20; 24 bytes cover all of it.
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0 &&
        std::memcmp(bytes.data() + 12, "IHDR", 4) == 0)
        return std::pair{clampedSide(bigEndian32(bytes, 16)), clampedSide(bigEndian32(bytes, 20))};
    return std::nullopt;
}

// Reads the header only and decodes no pixels. Nothing means the size was not found, not that the
// picture is bad: decodeImage still tries to decode it.
std::optional<std::pair<int, int>> readImageSize(std::span<const uint8_t> bytes) {
    auto big16 = [&](size_t at) { return bigEndian16(bytes, at); };
    if (const auto png = readPngSize(bytes)) return png;
    // GIF stores its sides low byte first, unlike the other two formats: 0x40 0x01 is 320.
    if (bytes.size() >= 10 &&
        (std::memcmp(bytes.data(), "GIF87a", 6) == 0 || std::memcmp(bytes.data(), "GIF89a", 6) == 0))
        return std::pair{bytes[6] | (bytes[7] << 8), bytes[8] | (bytes[9] << 8)};
    if (bytes.size() >= 4 && bytes[0] == 0xff && bytes[1] == 0xd8) {
        // JPEG: walk the marker segments to the first start-of-frame, which holds height then width.
        for (size_t at = 2; at + 9 <= bytes.size();) {
            if (bytes[at] != 0xff) return std::nullopt;
            const uint8_t marker = bytes[at + 1];
            // A marker may be preceded by extra 0xff fill bytes, so this moves on by one and looks
            // again.
            if (marker == 0xff) {
                ++at;
                continue;
            }
            // 0xc4, 0xc8 and 0xcc lie within the range but hold no frame size: they are Huffman
            // tables, a reserved code and arithmetic coding settings.
            const bool startOfFrame =
                marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
            // After the marker come a two-byte length and one byte of precision, so the height is
            // at 5 and the width at 7. The loop's at + 9 bound covers the last byte read.
            if (startOfFrame) return std::pair{big16(at + 7), big16(at + 5)};
            // The length counts its own two bytes but not the marker's: a length of 16 moves on by
            // 18. Even a length of 0 moves on by 2, so the walk ends.
            at += 2 + static_cast<size_t>(big16(at + 2));
        }
    }
    return std::nullopt;
}

std::optional<Image> decodeImage(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<Image> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    auto tooLarge = [&](int width, int height) {
        return fail(std::to_string(width) + " x " + std::to_string(height) + " pixels, larger than the " +
                    std::to_string(kMaxImageSide) + " x " + std::to_string(kMaxImageSide) + " limit");
    };
    if (bytes.empty()) return fail("no bytes");
    // Checked from the header so that an oversized picture is refused before the decoder allocates
    // its pixels.
    if (const auto size = readImageSize(bytes);
        size && (size->first > kMaxImageSide || size->second > kMaxImageSide))
        return tooLarge(size->first, size->second);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return fail(SDL_GetError());
    SurfacePtr loaded(IMG_Load_RW(stream, 1));
    if (!loaded) return fail("not a picture SDL_image can decode");
    // Checked again on the decoded size, for formats whose header readImageSize does not know.
    if (loaded->w > kMaxImageSide || loaded->h > kMaxImageSide) return tooLarge(loaded->w, loaded->h);
    // RGBA32 means r, g, b, a in memory order on either byte order, which is the layout of
    // Image::pixels.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) return fail("cannot convert it to RGBA");
    Image image = Image::blank(rgba->w, rgba->h);
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // Copied row by row because the surface's pitch may be wider than the pixels of a row.
        std::memcpy(&image.pixels[y * row], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    }
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return image;
}

bool savePng(const Image& image, const std::string& path, bool withAlpha, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (image.empty()) return fail("empty picture");
    const int bytesPerPixel = withAlpha ? 4 : 3;
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, bytesPerPixel * 8,
                                       withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24));
    if (!surface) return fail(SDL_GetError());
    for (int y = 0; y < image.height; ++y) {
        // Steps by the pitch, as SDL pads rows to four bytes: three RGB pixels are 9 bytes in a
        // row of 12.
        auto* out = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        const uint8_t* in = &image.pixels[static_cast<size_t>(y) * image.width * 4];
        for (int x = 0; x < image.width; ++x) {
            for (int c = 0; c < bytesPerPixel; ++c) out[x * bytesPerPixel + c] = in[x * 4 + c];
        }
    }
    // Encoded in memory and written here, since SDL's file stream drops the errors of its last write.
    std::string encoded;
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) return fail(SDL_GetError());
    sink->hidden.unknown.data1 = &encoded;
    // SDL takes a plain function pointer, so the lambda captures nothing and finds the string
    // through data1. It returns the number of items, not bytes, which is what SDL expects of a
    // write.
    sink->write = [](SDL_RWops* stream, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(stream->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    sink->close = [](SDL_RWops* stream) {
        SDL_FreeRW(stream);
        return 0;
    };
    // The 1 has SDL_image close the sink, and the close function above then frees it.
    if (IMG_SavePNG_RW(surface.get(), sink, 1) != 0) return fail(SDL_GetError());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return fail(std::strerror(errno));
    const bool written = std::fwrite(encoded.data(), 1, encoded.size(), file) == encoded.size();
    // Kept at once, because fclose may change errno before the message is made.
    const int writeError = errno;
    // fclose comes first so that the file is closed even after a short write. It also flushes the
    // last buffered bytes, so a full disk may show only here.
    if (std::fclose(file) != 0 || !written) return fail(std::strerror(written ? errno : writeError));
    return true;
}

}  // namespace engine
