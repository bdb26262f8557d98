// Depends on: platform/PictureCodec (the decoding and PNG encoding).
#include "engine/platform/Image.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/platform/PictureCodec.h"

namespace engine {

namespace {
size_t byteCount(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}
}  // namespace

Image Image::blank(int width, int height) {
    Image image;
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
            const bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            image.setPixel(x, y, magenta ? Color4B{255, 0, 255, 255} : Color4B{0, 0, 0, 255});
        }
    }
    return image;
}

Color4B Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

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
    for (size_t i = 0; i + 3 < result.pixels.size(); i += 4) {
        const unsigned alpha = result.pixels[i + 3];
        for (size_t c = 0; c < 3; ++c)
            result.pixels[i + c] = static_cast<uint8_t>((result.pixels[i + c] * alpha + 127) / 255);
    }
    return result;
}

namespace {

std::optional<PictureFormat> formatOf(std::span<const uint8_t> bytes) {
    constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto startsWith = [&](const void* prefix, size_t size) {
        return bytes.size() >= size && std::memcmp(bytes.data(), prefix, size) == 0;
    };
    if (startsWith(kPng, sizeof kPng)) return PictureFormat::Png;
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6)) return PictureFormat::Gif;
    if (startsWith("\xff\xd8", 2)) return PictureFormat::Jpeg;
    // NOLINTNEXTLINE(bugprone-string-literal-with-embedded-nul): the NUL is part of the magic number
    if (startsWith("II*\0", 4) || startsWith("MM\0*", 4)) return PictureFormat::Tiff;
    return std::nullopt;
}

int clampedSide(uint64_t side) {
    return static_cast<int>(std::min<uint64_t>(side, 1u << 30));
}

// The GIF's screen, or its first image when that is larger: the decoder makes a surface of the image's
// size. The blocks are walked as the decoder walks them, stray bytes between them skipped.
std::optional<std::pair<int, int>> gifSize(std::span<const uint8_t> bytes) {
    if (bytes.size() < 10) return std::nullopt;
    auto little16 = [&](size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
    int width = little16(6), height = little16(8);
    size_t at = 13;
    if (bytes.size() >= 11 && (bytes[10] & 0x80)) at += size_t{3} << ((bytes[10] & 7) + 1);
    while (at < bytes.size() && bytes[at] != ';') {
        if (bytes[at] == ',') {
            if (at + 9 > bytes.size()) break;
            width = std::max(width, little16(at + 5));
            height = std::max(height, little16(at + 7));
            break;
        }
        if (bytes[at] == '!') {  // an extension: its label, then sub-blocks up to an empty one
            for (at += 2; at < bytes.size() && bytes[at] != 0;) at += size_t{1} + bytes[at];
        }
        ++at;
    }
    return std::pair{width, height};
}

// JPEG: walks the marker segments to the first start-of-frame, which holds height then width.
std::optional<std::pair<int, int>> jpegSize(std::span<const uint8_t> bytes) {
    auto big16 = [&](size_t at) { return (bytes[at] << 8) | bytes[at + 1]; };
    for (size_t at = 2; at + 9 <= bytes.size();) {
        if (bytes[at] != 0xff) return std::nullopt;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xff) {
            ++at;
            continue;
        }
        const bool startOfFrame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (startOfFrame) return std::pair{big16(at + 7), big16(at + 5)};
        at += 2 + static_cast<size_t>(big16(at + 2));
    }
    return std::nullopt;
}

// TIFF: the width and length tags of the first directory.
std::optional<std::pair<int, int>> tiffSize(std::span<const uint8_t> bytes) {
    const bool little = bytes[0] == 'I';
    auto read = [&](size_t at, int size) {
        uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= static_cast<uint64_t>(bytes[at + i]) << (8 * (little ? i : size - 1 - i));
        return value;
    };
    if (bytes.size() < 8) return std::nullopt;
    const uint64_t directory = read(4, 4);
    if (directory + 2 > bytes.size()) return std::nullopt;
    const uint64_t entries = read(directory, 2);
    std::optional<uint64_t> width, length;
    for (uint64_t i = 0; i < entries; ++i) {
        const uint64_t at = directory + 2 + i * 12;
        if (at + 12 > bytes.size()) break;
        const uint64_t tag = read(at, 2);
        const uint64_t type = read(at + 2, 2);
        const uint64_t value = type == 3 ? read(at + 8, 2) : read(at + 8, 4);  // SHORT, else LONG
        if (tag == 256) width = value;
        if (tag == 257) length = value;
    }
    if (!width || !length) return std::nullopt;
    return std::pair{clampedSide(*width), clampedSide(*length)};
}

uint32_t big32At(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
           uint32_t{bytes[at + 3]};
}

// Calls `chunk(at, length)` for each chunk of the PNG up to its IEND while it returns true; false when a
// chunk is cut short or the bytes end before an IEND.
template <typename ChunkCheck>
bool walkPngChunks(std::span<const uint8_t> bytes, ChunkCheck chunk) {
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint64_t length = big32At(bytes, at);
        if (at + 12 + length > bytes.size()) return false;
        if (!chunk(at, static_cast<size_t>(length))) return false;
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return true;
        at += 12 + static_cast<size_t>(length);
    }
    return false;
}

// True when every chunk of the PNG lies whole within the bytes, up to its IEND. The PNG decoder reads
// a file cut short in a chunk over and over, without end (found by the picture fuzzer).
bool pngChunksComplete(std::span<const uint8_t> bytes) {
    return walkPngChunks(bytes, [](size_t, size_t) { return true; });
}

// The CRC-32 of PNG chunks (over the type and the data), a table of four slices for speed.
class PngCrc {
public:
    PngCrc() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table_[0][n] = c;
        }
        for (uint32_t n = 0; n < 256; ++n) {
            for (size_t slice = 1; slice < kSlices; ++slice)
                table_[slice][n] = (table_[slice - 1][n] >> 8) ^ table_[0][table_[slice - 1][n] & 0xff];
        }
    }
    uint32_t of(const uint8_t* data, size_t size) const {
        uint32_t c = 0xffffffffu;
        for (; size >= kSlices; data += kSlices, size -= kSlices) {
            c ^= uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                 uint32_t{data[3]} << 24;
            c = table_[3][c & 0xff] ^ table_[2][(c >> 8) & 0xff] ^ table_[1][(c >> 16) & 0xff] ^
                table_[0][c >> 24];
        }
        for (; size > 0; ++data, --size) c = table_[0][(c ^ *data) & 0xff] ^ (c >> 8);
        return c ^ 0xffffffffu;
    }

private:
    static constexpr size_t kSlices = 4;
    uint32_t table_[kSlices][256];
};

}  // namespace

std::optional<std::pair<int, int>> readImageSize(std::span<const uint8_t> bytes) {
    const std::optional<PictureFormat> format = formatOf(bytes);
    if (!format) return std::nullopt;
    switch (*format) {
        case PictureFormat::Png: {
            if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
            return std::pair{clampedSide(big32At(bytes, 16)), clampedSide(big32At(bytes, 20))};
        }
        case PictureFormat::Gif:
            return gifSize(bytes);
        case PictureFormat::Jpeg:
            return jpegSize(bytes);
        case PictureFormat::Tiff:
            return tiffSize(bytes);
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> readPngSize(std::span<const uint8_t> bytes) {
    return formatOf(bytes) == PictureFormat::Png ? readImageSize(bytes) : std::nullopt;
}

std::string pngDamage(std::span<const uint8_t> bytes) {
    if (formatOf(bytes) != PictureFormat::Png) return "not a PNG picture";
    static const PngCrc crc;
    std::string damage;
    const bool whole = walkPngChunks(bytes, [&](size_t at, size_t length) {
        // Lower case first: an ancillary chunk, which the decoder drops when its CRC is wrong.
        const bool critical = (bytes[at + 4] & 0x20) == 0;
        if (!critical || crc.of(bytes.data() + at + 4, length + 4) == big32At(bytes, at + 8 + length))
            return true;
        std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        for (char& c : type) c = std::isalpha(static_cast<unsigned char>(c)) ? c : '?';
        damage = "the CRC of its " + type + " chunk does not match";
        return false;
    });
    if (!damage.empty()) return damage;
    return whole ? std::string() : "a PNG cut short (no whole IEND)";
}

std::optional<Image> decodeImage(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<Image> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    auto tooLarge = [](int width, int height) -> std::string {
        if (width <= kMaxImageSide && height <= kMaxImageSide) return {};
        return std::to_string(width) + " x " + std::to_string(height) + " pixels, larger than the " +
               std::to_string(kMaxImageSide) + " x " + std::to_string(kMaxImageSide) + " limit";
    };
    if (bytes.empty()) return fail("no bytes");
    // Only formats whose size is read here first: another decoder would take memory for whatever size
    // its file declares.
    const std::optional<PictureFormat> format = formatOf(bytes);
    if (!format) return fail("not a PNG, JPEG, GIF or TIFF picture");
    const auto size = readImageSize(bytes);
    if (!size)
        return fail(std::string("a ") + pictureFormatName(*format) + " picture whose header gives no size");
    if (std::string reason = tooLarge(size->first, size->second); !reason.empty()) return fail(reason);
    // The GIF decoder frees memory it never allocated on some damaged files (found by the picture
    // fuzzer); the game ships no GIF.
    if (*format == PictureFormat::Gif) return fail("GIF pictures are not decoded");
    // The JPEG decoder leaks on some damaged files (found by the picture fuzzer); the game ships none.
    if (*format == PictureFormat::Jpeg) return fail("JPEG pictures are not decoded");
    if (*format == PictureFormat::Png && !pngChunksComplete(bytes))
        return fail("a PNG cut short (no whole IEND)");
    // The decoded size is checked again: a TIFF's first directory need not be the picture decoded.
    return decodePicture(bytes, *format, tooLarge, error);
}

bool savePng(const Image& image, const std::string& path, bool withAlpha, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (image.empty()) return fail("empty picture");
    std::string encoded;
    if (!encodePng(image, withAlpha, &encoded, error)) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return fail(std::strerror(errno));
    const bool written = std::fwrite(encoded.data(), 1, encoded.size(), file) == encoded.size();
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written) return fail(std::strerror(written ? errno : writeError));
    return true;
}

}  // namespace engine
