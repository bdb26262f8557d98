// Depends on: platform/PictureCodec, platform/Image, SDL2, SDL2_image.
#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "engine/platform/PictureCodec.h"

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The decoded pixels as an RGBA picture, or nothing when they cannot be converted. They are converted
// straight into the picture (copied, when they decoded to RGBA), except for palettes and colour keys:
// those go through SDL's surface conversion first, which turns a colour key into transparency.
std::optional<Image> toImage(SurfacePtr surface) {
    if (SDL_ISPIXELFORMAT_INDEXED(surface->format->format) || SDL_HasColorKey(surface.get()))
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!surface || surface->w <= 0 || surface->h <= 0) return std::nullopt;
    Image image = Image::blank(surface->w, surface->h);
    if (SDL_MUSTLOCK(surface.get())) SDL_LockSurface(surface.get());
    const int converted =
        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, image.pixels.data(), surface->w * 4);
    if (SDL_MUSTLOCK(surface.get())) SDL_UnlockSurface(surface.get());
    if (converted != 0) return std::nullopt;
    return image;
}

}  // namespace

std::optional<Image> decodePicture(std::span<const uint8_t> bytes, PictureFormat format,
                                   const std::function<std::string(int width, int height)>& refuse,
                                   std::string* error) {
    auto fail = [error](std::string why) -> std::optional<Image> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return fail(SDL_GetError());
    SurfacePtr loaded(IMG_LoadTyped_RW(stream, 1, pictureFormatName(format)));
    if (!loaded) return fail("not a picture SDL_image can decode");
    if (std::string reason = refuse ? refuse(loaded->w, loaded->h) : std::string(); !reason.empty())
        return fail(std::move(reason));
    std::optional<Image> image = toImage(std::move(loaded));
    if (!image) return fail("cannot convert it to RGBA");
    return image;
}

bool encodePng(const Image& image, bool withAlpha, std::string* encoded, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    const int bytesPerPixel = withAlpha ? 4 : 3;
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, bytesPerPixel * 8,
                                       withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24));
    if (!surface) return fail(SDL_GetError());
    for (int y = 0; y < image.height; ++y) {
        auto* out = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        const uint8_t* in = &image.pixels[static_cast<size_t>(y) * image.width * 4];
        for (int x = 0; x < image.width; ++x) {
            for (int c = 0; c < bytesPerPixel; ++c) out[x * bytesPerPixel + c] = in[x * 4 + c];
        }
    }
    // Encoded into memory: the caller writes the file, since SDL's file stream drops the errors of its
    // last write.
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) return fail(SDL_GetError());
    sink->hidden.unknown.data1 = encoded;
    sink->write = [](SDL_RWops* stream, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(stream->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    sink->close = [](SDL_RWops* stream) {
        SDL_FreeRW(stream);
        return 0;
    };
    if (IMG_SavePNG_RW(surface.get(), sink, 1) != 0) return fail(SDL_GetError());
    return true;
}

void preparePictureDecoders() {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

void releasePictureDecoderThread() {
    // SDL keeps a failed decode's message in thread-local memory that only this frees.
    SDL_TLSCleanup();
}

}  // namespace engine
