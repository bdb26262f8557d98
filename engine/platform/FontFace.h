// The platform's font glue: a TrueType face at a point size that draws UTF-8 text white on transparent,
// lines wrapped at a width and aligned within the widest line; and the installed font file that best
// matches a family name. The desktop's faces are SDL2_ttf's, its installed fonts fontconfig's (with
// DejaVu Sans as the last resort).
// Depends on: platform/Image.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Image.h"

namespace engine {

class FontFace {
public:
    enum class Align { Left, Center, Right };

    // The face in the font file's bytes at the size, or null (logged when the font glue cannot start).
    static std::unique_ptr<FontFace> open(std::string bytes, float pointSize);
    virtual ~FontFace() = default;

    // The distance from one line's baseline to the next, in pixels.
    virtual int lineSkip() const = 0;
    // The text in white; "\n" breaks lines, and a wrap width above 0 breaks them at that many pixels.
    // Empty when nothing could be drawn.
    virtual Image render(const std::string& text, Align align, int wrapWidth) = 0;
};

// The font file the platform picks for a family name (or its last resort), empty when there is none.
std::string findSystemFontFile(const std::string& name);

}  // namespace engine
