// Depends on: platform/FontFace, platform/Image, log, SDL2, SDL2_ttf, fontconfig.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/platform/FontFace.h"

namespace engine {

namespace {

// Opens a font from bytes in memory, renders white wrapped text into an RGBA picture, and finds a
// font file on the system by name. FontFace::open hands out a face only when its font opened, so
// the measuring and rendering calls use font_ without a null check. The file search asks
// fontconfig first, then tries the fixed paths in order.
const char* const kFallbackFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/dejavu/DejaVuSans.ttf"};

bool fileReadable(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return false;
    SDL_RWclose(file);
    return true;
}

class SdlFontFace : public FontFace {
public:
    ~SdlFontFace() override {
        // This also runs after a failed open, so both steps check how far it got; the font closes
        // first, while SDL_ttf is still up.
        if (font_) TTF_CloseFont(font_);
        if (ttfInitialised_) TTF_Quit();
    }

    bool open(std::string bytes, float pointSize) {
        if (TTF_Init() != 0) {
            logError("label: SDL_ttf cannot start: %s", TTF_GetError());
            return false;
        }
        ttfInitialised_ = true;
        bytes_ = std::move(bytes);
        SDL_RWops* stream = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        // Rounded to whole points and kept at 1 or more: 12.5 gives 13, 0.3 gives 1.
        const int points = std::max(1, static_cast<int>(std::lround(pointSize)));
        // The 1 hands the stream to SDL_ttf, which closes it even when the font does not open.
        font_ = stream ? TTF_OpenFontRW(stream, 1, points) : nullptr;
        return font_ != nullptr;
    }

    int lineSkip() const override { return TTF_FontLineSkip(font_); }

    Image render(const std::string& text, Align align, int wrapWidth) override {
        TTF_SetFontWrappedAlign(font_, align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                       : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_LEFT);
        // With 0, SDL_ttf breaks lines only at newlines; a negative width cast directly would
        // become a huge unsigned one.
        const Uint32 wrap = wrapWidth > 0 ? static_cast<Uint32>(wrapWidth) : 0;
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
        Image image;
        // Converted straight into the picture, without a converted surface in between.
        if (rendered && rendered->w > 0 && rendered->h > 0) {
            image = Image::blank(rendered->w, rendered->h);
            // The surface's rows may carry padding, so its own pitch is passed, while the
            // picture's rows are packed at width * 4 bytes.
            if (SDL_ConvertPixels(rendered->w, rendered->h, rendered->format->format, rendered->pixels,
                                  rendered->pitch, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                                  rendered->w * 4) != 0)
                image = Image();
        }
        if (rendered) SDL_FreeSurface(rendered);
        return image;
    }

private:
    std::string bytes_;  // SDL_ttf reads the face from this memory for the font's whole life
    TTF_Font* font_ = nullptr;
    bool ttfInitialised_ = false;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::open(std::string bytes, float pointSize) {
    auto face = std::make_unique<SdlFontFace>();
    if (!face->open(std::move(bytes), pointSize)) return nullptr;
    return face;
}

std::string findSystemFontFile(const std::string& name) {
    std::string found;
    if (FcInit()) {
        FcPattern* pattern =
            FcNameParse(reinterpret_cast<const FcChar8*>(name.empty() ? "sans" : name.c_str()));
        if (pattern) {
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            FcChar8* file = nullptr;
            if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                // Copied now, because the string belongs to match and is freed with it below.
                found = reinterpret_cast<const char*>(file);
            }
            if (match) FcPatternDestroy(match);
            FcPatternDestroy(pattern);
        }
    }
    // Fontconfig gives its closest match, so an unknown name can still yield another family's
    // file; an unreadable one leads on to the fallbacks.
    if (!found.empty() && fileReadable(found)) return found;
    for (const char* fallback : kFallbackFonts) {
        if (fileReadable(fallback)) return fallback;
    }
    return {};
}

}  // namespace engine
