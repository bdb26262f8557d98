// Depends on: render/Sprite, render/Image, SDL2_ttf, fontconfig, files, log.
#include "engine/render/Label.h"
#include "engine/files/FileUtils.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/context/Context.h"
#include "engine/log/Log.h"
#include "engine/render/Create.h"

namespace engine {

struct Label::Font {
    std::string bytes;  // SDL_ttf reads the face from this memory for the font's whole life
    TTF_Font* font = nullptr;
    bool ttfInitialised = false;
    ~Font() {
        if (font) TTF_CloseFont(font);
        if (ttfInitialised) TTF_Quit();
    }
};

namespace {

const char* const kFallbackFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/dejavu/DejaVuSans.ttf"};

bool fileReadable(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return false;
    SDL_RWclose(file);
    return true;
}

std::unique_ptr<Label::Font> openFont(const std::string& path, float size) {
    auto font = std::make_unique<Label::Font>();
    if (TTF_Init() != 0) {
        logError("label: SDL_ttf cannot start: %s", TTF_GetError());
        return nullptr;
    }
    font->ttfInitialised = true;
    std::optional<std::string> bytes = context().files().readFile(path);
    if (!bytes) return nullptr;
    font->bytes = std::move(*bytes);
    SDL_RWops* stream = SDL_RWFromConstMem(font->bytes.data(), static_cast<int>(font->bytes.size()));
    const int points = std::max(1, static_cast<int>(std::lround(size)));
    font->font = stream ? TTF_OpenFontRW(stream, 1, points) : nullptr;
    if (!font->font) return nullptr;
    return font;
}

Color4B modulate(Color4B a, Color4B b) {
    auto mul = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y + 127) / 255); };
    return {mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
}

}  // namespace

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
                found = reinterpret_cast<const char*>(file);
            }
            if (match) FcPatternDestroy(match);
            FcPatternDestroy(pattern);
        }
    }
    if (!found.empty() && fileReadable(found)) return found;
    for (const char* fallback : kFallbackFonts) {
        if (fileReadable(fallback)) return fallback;
    }
    return {};
}

Label::Label() = default;
Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label();
    return detail::finishCreate(
        label, label->initWithFont(text, fontFile, fontFile, fontSize, dimensions, hAlign, vAlign));
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    std::string path = fontName;
    if (fontName.empty() || context().files().fullPathForFilename(fontName).empty())
        path = findSystemFontFile(fontName);
    auto* label = new Label();
    return detail::finishCreate(
        label, label->initWithFont(text, path, fontName, fontSize, dimensions, hAlign, vAlign));
}

bool Label::initWithFont(const std::string& text, const std::string& path, const std::string& requested,
                         float fontSize, Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (requested.empty() && path.empty()) {
        logError("label: no font named");
        return false;
    }
    Sprite::init();
    text_ = text;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    font_ = path.empty() ? nullptr : openFont(path, fontSize);
    if (font_) {
        fontPath_ = path;
    } else {
        logError("label: cannot load the font \"%s\"; the label stays empty", requested.c_str());
    }
    render();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    render();
}

void Label::setDimensions(Size dimensions) {
    dimensions_ = dimensions;
    render();
}

void Label::render() {
    Image textImage;
    int lineHeight = 0;
    if (font_) {
        lineHeight = TTF_FontLineSkip(font_->font);
        if (!text_.empty()) {
            TTF_SetFontWrappedAlign(font_->font, hAlign_ == TextHAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                                 : hAlign_ == TextHAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                                    : TTF_WRAPPED_ALIGN_LEFT);
            const Uint32 wrap = dimensions_.width > 0 ? static_cast<Uint32>(dimensions_.width) : 0;
            SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font_->font, text_.c_str(),
                                                                   SDL_Color{255, 255, 255, 255}, wrap);
            SDL_Surface* rgba =
                rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (rgba) {
                textImage = Image::blank(rgba->w, rgba->h);
                for (int y = 0; y < rgba->h; ++y) {
                    std::memcpy(&textImage.pixels[static_cast<size_t>(y) * rgba->w * 4],
                                static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                                static_cast<size_t>(rgba->w) * 4);
                }
            }
            if (rgba) SDL_FreeSurface(rgba);
            if (rendered) SDL_FreeSurface(rendered);
        }
    }
    // The box: the text's own size unless fixed by the dimensions.
    const int boxW = dimensions_.width > 0 ? static_cast<int>(std::ceil(dimensions_.width)) : textImage.width;
    const int boxH = dimensions_.height > 0 ? static_cast<int>(std::ceil(dimensions_.height))
                                            : std::max(textImage.height, text_.empty() ? lineHeight : 0);
    Image box = Image::blank(boxW, boxH);
    if (!box.empty() && !textImage.empty()) {
        const int freeX = boxW - textImage.width, freeY = boxH - textImage.height;
        const int offsetX = hAlign_ == TextHAlignment::Left     ? 0
                            : hAlign_ == TextHAlignment::Center ? freeX / 2
                                                                : freeX;
        const int offsetY = vAlign_ == TextVAlignment::Top      ? 0
                            : vAlign_ == TextVAlignment::Center ? freeY / 2
                                                                : freeY;
        for (int y = 0; y < textImage.height; ++y) {
            for (int x = 0; x < textImage.width; ++x)
                box.setPixel(x + offsetX, y + offsetY, textImage.pixel(x, y));
        }
    }
    if (box.empty()) {
        textTexture_.reset();
        setTexture(static_cast<Texture*>(nullptr));
        setContentSize({static_cast<float>(boxW), static_cast<float>(boxH)});
        return;
    }
    if (!textTexture_) {
        textTexture_.reset(Texture::createWithImage(std::move(box), "label: " + text_));
    } else {
        textTexture_->setImage(std::move(box));
    }
    setTexture(textTexture_.get());
}

void Label::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    if (!getTexture() || getOpacity() == 0) return;
    drawPart(list, nodeToWorld, {0, 0}, {1, 1}, modulate(displayColor(), textColor_));
}

}  // namespace engine
