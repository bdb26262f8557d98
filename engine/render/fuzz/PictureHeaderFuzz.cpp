// Fuzz entry for the picture reader: the header check (readImageSize) and the decoder behind it. Bytes
// are a picture or a refusal, never a crash or an allocation sized by the file. A picture whose header
// declares a side over kMaxImageSide is refused before decoding; a decoded picture is within the limit,
// holds width x height pixels, and for a PNG has the size its header declares. A broken rule aborts.
// Depends on: render/Image.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "engine/render/Image.h"

namespace {

[[noreturn]] void broken(const char* rule, int width, int height) {
    std::fprintf(stderr, "picture: %s (%d x %d)\n", rule, width, height);
    std::abort();
}

bool isPng(std::span<const uint8_t> bytes) {
    constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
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
    const std::span<const uint8_t> bytes(data, size);
    const auto declared = engine::readImageSize(bytes);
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
    return 0;
}
