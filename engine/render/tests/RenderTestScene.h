// The render test scene: one of every node type at known places, with pictures made in code, so
// that tests can check pixels at known points and the launcher can show it before the game runs.
// Depends on: the render module, scene/Layer.
#pragma once

#include <functional>

#include "engine/render/Render.h"
#include "engine/scene/Layer.h"

namespace engine::rendertest {

// Known points (design coordinates) and the colours expected there.
inline constexpr Color4B kBackground{40, 44, 52, 255};
inline constexpr Vec2 kRotatedAt{150, 600};   // quadrant picture turned 90 degrees clockwise
inline constexpr Vec2 kMirroredAt{350, 600};  // quadrant picture with x scale -1
inline constexpr Vec2 kTintedAt{550, 600};    // white picture tinted orange
inline constexpr Color4B kTint{255, 128, 0, 255};
inline constexpr Rect kHalfLayer{700, 525, 200, 150};  // white layer at opacity 128
inline constexpr Vec2 kLabelAt{200, 380};
inline constexpr Color4B kLabelColor{255, 220, 0, 255};
inline constexpr Vec2 kMenuItemAt{480, 380};
inline constexpr Color4B kItemNormal{0, 200, 80, 255};
inline constexpr Color4B kItemSelected{220, 30, 30, 255};
inline constexpr Vec2 kBarAt{800, 300};  // 100 x 200, fills from the bottom, at 50 %
inline constexpr Color4B kBarColor{0, 160, 255, 255};
inline constexpr Vec2 kParticlesAt{300, 180};
inline constexpr int kMenuItemTag = 77;
// The quadrant picture: top left red, top right green, bottom left blue, bottom right yellow.
inline constexpr Color4B kQuadTopLeft{255, 0, 0, 255};
inline constexpr Color4B kQuadTopRight{0, 255, 0, 255};
inline constexpr Color4B kQuadBottomLeft{0, 0, 255, 255};
inline constexpr Color4B kQuadBottomRight{255, 255, 0, 255};

// A side x side picture of four coloured quadrants.
Image quadrantImage(int side);
// A picture of one colour.
Image solidImage(int width, int height, Color4B color);
// A soft white disc on transparency (the particle picture).
Image discImage(int side);

// Builds the scene; activating the menu item calls `onItem` (may be empty).
Scene* createRenderTestScene(std::function<void()> onItem = {});

}  // namespace engine::rendertest
