// Depends on: render/Sprite, platform/Image, platform/FontFace, files, log.
#include "engine/render/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/context/Context.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/render/Create.h"

namespace engine {

namespace {

std::unique_ptr<FontFace> openFont(const std::string& path, float size) {
    std::optional<std::string> bytes = context().files().readFile(path);
    if (!bytes) return nullptr;
    return FontFace::open(std::move(*bytes), size);
}

// Multiplies channel by channel with 255 as one, rounded to nearest: 128 by 128 is 16511 / 255 =
// 64, and white leaves the other colour as it was.
Color4B modulate(Color4B a, Color4B b) {
    auto mul = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y + 127) / 255); };
    return {mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
}

}  // namespace

Label::Label() = default;
Label::~Label() = default;

// The font file serves as both the path and the requested name, so only an empty one makes
// initWithFont fail and this return null.
Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label();
    return detail::finishCreate(
        label, label->initWithFont(text, fontFile, fontFile, fontSize, dimensions, hAlign, vAlign));
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    std::string path = fontName;
    // The name is tried as a file first; a system font is looked up only when it is empty or no
    // such file is found. The original name is still passed on for the log.
    if (fontName.empty() || context().files().fullPathForFilename(fontName).empty())
        path = findSystemFontFile(fontName);
    auto* label = new Label();
    return detail::finishCreate(
        label, label->initWithFont(text, path, fontName, fontSize, dimensions, hAlign, vAlign));
}

bool Label::initWithFont(const std::string& text, const std::string& path, const std::string& requested,
                         float fontSize, Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    // This is the only failure. A font that is named but cannot be loaded still gives a label,
    // without text, so callers do not get null for it.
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
    // Runs without a font too, so that a label with fixed dimensions still gets its size.
    render();
    return true;
}

void Label::setString(const std::string& text) {
    // An unchanged text returns before the costly redraw, so setting the same string each frame is
    // cheap.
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

// Draws the text with the font, places it in a box of the label's size and hands that to the
// sprite as its texture. Whatever changes the text, alignment or dimensions has to end here to be
// seen.
void Label::render() {
    Image textImage;
    int lineHeight = 0;
    if (font_) {
        lineHeight = font_->lineSkip();
        if (!text_.empty()) {
            // This aligns the lines with each other inside the text picture; the offsets below
            // then place that picture in the box.
            const FontFace::Align align = hAlign_ == TextHAlignment::Center  ? FontFace::Align::Center
                                          : hAlign_ == TextHAlignment::Right ? FontFace::Align::Right
                                                                             : FontFace::Align::Left;
            // The width in whole pixels, as the wrap always took it.
            const int wrap = dimensions_.width > 0 ? static_cast<int>(dimensions_.width) : 0;
            textImage = font_->render(text_, align, wrap);
        }
    }
    // The box: the text's own size unless fixed by the dimensions.
    const int boxW = dimensions_.width > 0 ? static_cast<int>(std::ceil(dimensions_.width)) : textImage.width;
    // An empty text keeps the height of one line. With a line skip of 20 and no dimensions the box
    // is 0 x 20: nothing to draw, but the content size still has the height.
    const int boxH = dimensions_.height > 0 ? static_cast<int>(std::ceil(dimensions_.height))
                                            : std::max(textImage.height, text_.empty() ? lineHeight : 0);
    Image box = Image::blank(boxW, boxH);
    if (!box.empty() && !textImage.empty()) {
        // The free space is negative when the text is larger than a fixed box. With a height of 20
        // and text of 24 it is -4, so centred text starts at -2 and loses two rows at the top and
        // two at the bottom.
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
    // A box with a zero side has no pixels for a texture, so the texture is dropped and the
    // content size is set by hand, which keeps the side that is not zero.
    if (box.empty()) {
        textTexture_.reset();
        setTexture(static_cast<Texture*>(nullptr));
        setContentSize({static_cast<float>(boxW), static_cast<float>(boxH)});
        return;
    }
    // The texture is made once and later renders replace its picture. The name is passed only
    // here, so it is built from the text of that first render.
    if (!textTexture_) {
        textTexture_.reset(Texture::createWithImage(std::move(box), "label: " + text_));
    } else {
        textTexture_->setImage(std::move(box));
    }
    setTexture(textTexture_.get());
}

void Label::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    // An empty label has no texture after render(), and a fully transparent one would add nothing
    // visible.
    if (!getTexture() || getOpacity() == 0) return;
    // The text colour is applied here and not in the pixels, multiplied with the node's own
    // colour, so a new colour needs no render().
    drawPart(list, nodeToWorld, {0, 0}, {1, 1}, modulate(displayColor(), textColor_));
}

}  // namespace engine
