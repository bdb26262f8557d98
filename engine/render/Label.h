// Text labels: a TrueType font file at a size, or a "system font" found by name among the installed
// fonts (platform/FontFace). The text is drawn white into the label's own texture and coloured at draw
// time by the text colour x the node's colour x opacity.
// Depends on: render/Sprite, platform/FontFace.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/FontFace.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Sprite {
public:
    // A label in the font file (asset name or path) at a size in points. `dimensions` of 0 x 0: the box
    // fits the text; a width wraps lines at it; a height fixes the box. A font that cannot be loaded
    // logs one error and gives an empty label (null only for an empty font name).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                Size dimensions = {}, TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    // As createWithTTF with the installed font that best matches the name (a font file of that name
    // among the assets wins).
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       Size dimensions = {}, TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);

    // UTF-8 text; "\n" breaks lines.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // The colour of the glyphs (white by default); the node colour tints on top.
    void setTextColor(Color4B color) { textColor_ = color; }
    Color4B getTextColor() const { return textColor_; }
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setDimensions(Size dimensions);
    Size getDimensions() const { return dimensions_; }
    float getFontSize() const { return fontSize_; }
    // The font file in use, empty when none could be loaded.
    const std::string& getFontPath() const { return fontPath_; }

    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

protected:
    Label();
    ~Label() override;

private:
    bool initWithFont(const std::string& text, const std::string& path, const std::string& requested,
                      float fontSize, Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign);
    void render();

    std::unique_ptr<FontFace> font_;
    std::string text_;
    std::string fontPath_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_{255, 255, 255, 255};
    RefPtr<Texture> textTexture_;
};

}  // namespace engine
