// Fuzz entry for the picture reader: the header check (readImageSize) and the decoder behind it. Bytes
// are a picture or a refusal, never a crash or an allocation sized by the file. A picture whose header
// declares a side over kMaxImageSide is refused before decoding; a decoded picture is within the limit,
// holds width x height pixels, and for a PNG has the size its header declares. The whole path: the
// bytes are read from a file as the game reads a picture file (the same bytes), and what decodes is
// saved as a PNG (with and without alpha) that decodes back to the same pixels; a folder, a FIFO and a
// file over the asset limit are not read, a full disk is not written. A broken rule aborts.
// Depends on: platform/Image, files (the game's file reading).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/files/fuzz/FuzzFiles.h"
#include "engine/platform/Image.h"

namespace {

[[noreturn]] void broken(const char* rule, int width, int height) {
    std::fprintf(stderr, "picture: %s (%d x %d)\n", rule, width, height);
    std::abort();
}

bool isPng(std::span<const uint8_t> bytes) {
    constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

// What the renderer makes of a decoded picture: flipped twice it is itself, premultiplied its opaque
// pixels stay, and a pixel outside reads as transparent.
void checkBuilt(const engine::Image& image) {
    if (image.flippedVertically().flippedVertically().pixels != image.pixels)
        broken("a picture flipped twice is another", image.width, image.height);
    const engine::Image premultiplied = image.premultiplied();
    const engine::Color4B corner = image.pixel(0, 0);
    if (corner.a == 255 && premultiplied.pixel(0, 0).r != corner.r)
        broken("premultiplying changed an opaque pixel", image.width, image.height);
    if (image.pixel(image.width, 0).a != 0 || image.pixel(-1, -1).a != 0)
        broken("a pixel outside the picture is not transparent", image.width, image.height);
}

// A decoded picture saved and decoded again: the same pixels with alpha, the same size without.
void checkSaved(const engine::Image& image) {
    const engine::testing::FuzzFiles& files = engine::testing::FuzzFiles::instance();
    std::string error;
    for (const bool alpha : {true, false}) {
        const std::string path = files.path(alpha ? "saved.png" : "saved-opaque.png");
        if (!engine::savePng(image, path, alpha, &error))
            broken("a decoded picture cannot be saved", image.width, image.height);
        const auto bytes = engine::FileUtils().readFile(path);
        const auto again = bytes ? engine::decodeImage(std::span(
                                       reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()))
                                 : std::nullopt;
        if (!again || again->width != image.width || again->height != image.height)
            broken("a saved picture does not decode to its size", image.width, image.height);
        if (alpha && again->pixels != image.pixels)
            broken("a saved picture decodes to other pixels", image.width, image.height);
    }
}

// What is not a picture file is not read, and a full disk is not written to; the placeholders the
// game shows instead are of the size asked.
void checkOddFiles() {
    const engine::testing::FuzzFiles& files = engine::testing::FuzzFiles::instance();
    const engine::FileUtils reader;
    for (const std::string& odd :
         {files.folderEntry(), files.fifoEntry(), files.oversized(engine::FileUtils::kMaxAssetBytes)}) {
        if (reader.readFile(odd)) broken("what is not a picture file was read", 0, 0);
    }
    std::string error;
    const engine::Image placeholder = engine::Image::placeholder(3, 2);
    if (placeholder.width != 3 || placeholder.height != 2 || engine::Image::placeholder().empty())
        broken("a placeholder of another size", placeholder.width, placeholder.height);
    if (engine::savePng(placeholder, "/dev/full", true, &error) || error.empty())
        broken("a picture saved to a full disk", 3, 2);
    if (engine::savePng(engine::Image{}, files.path("empty.png"), true, &error))
        broken("an empty picture saved", 0, 0);
}

}  // namespace

// SDL keeps its error text in a buffer it allocates once per thread and never frees: made here, before
// the first input, so that the leak check of each input does not count it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    constexpr uint8_t kNotAPicture[] = {'n', 'o'};
    (void)engine::decodeImage(kNotAPicture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool oddFilesChecked = (checkOddFiles(), true);
    (void)oddFilesChecked;
    const std::string path = engine::testing::FuzzFiles::instance().write(
        "input.picture", std::string_view(reinterpret_cast<const char*>(data), size));
    const std::optional<std::string> read = engine::FileUtils().readFile(path);
    if (!read || read->size() != size || std::memcmp(read->data(), data, size) != 0)
        broken("a picture file reads other than its bytes", 0, 0);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(read->data()), read->size());
    const auto declared = engine::readImageSize(bytes);
    if (engine::readPngSize(bytes) != (isPng(bytes) ? declared : std::nullopt))
        broken("the PNG size reader disagrees with the header reader", 0, 0);
    std::string error;
    const auto image = engine::decodeImage(bytes, &error);
    if (!image) {
        if (error.empty()) broken("a refusal without a reason", 0, 0);
        return 0;
    }
    if (image->width > engine::kMaxImageSide || image->height > engine::kMaxImageSide)
        broken("a decoded picture over the limit", image->width, image->height);
    if (image->pixels.size() != static_cast<size_t>(image->width) * image->height * 4)
        broken("pixels that do not fill the picture", image->width, image->height);
    if (declared && (declared->first > engine::kMaxImageSide || declared->second > engine::kMaxImageSide))
        broken("a picture decoded though its header is over the limit", declared->first, declared->second);
    if (declared && isPng(bytes) && (declared->first != image->width || declared->second != image->height))
        broken("a PNG decoded at another size than its header's", image->width, image->height);
    // Small ones only, so that a run stays quick (a few hundred bytes can hold a huge plain picture).
    if (static_cast<int64_t>(image->width) * image->height <= (1 << 16)) {
        checkBuilt(*image);
        checkSaved(*image);
    }
    return 0;
}
