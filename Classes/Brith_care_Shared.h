// What the birth care scene's source files share: design points, rectangles and scales through the
// layout factors, the off-screen parking place, the audio engine and the frames of the filling syringe.
// Depends on: the common helpers (layout factors), the game globals, engine audio and nodes.
#pragma once

#include "CommonHelpers.h"
#include "GameGlobals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Math.h"
#include "engine/context/Context.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace brith_care {

// A design point of the 1024 x 768 space in the window.
inline engine::Vec2 at(float x, float y) {
    return DesignPoint(x, y);
}
inline engine::Vec2 at(engine::Vec2 design) {
    return at(design.x, design.y);
}
// A design rectangle (lower-left corner first) in the window.
inline engine::Rect area(float x, float y, float width, float height) {
    return {x * LayoutFactorX(), y * LayoutFactorY(), width * LayoutFactorX(), height * LayoutFactorY()};
}

// Where a tool waits out of sight and out of reach (a raw position).
inline constexpr engine::Vec2 kOffScreen{100000, 10000};
// A tool let go short of its target glides back this long, and input waits this long.
inline constexpr float kGlideSeconds = 0.5f;
inline constexpr float kReturnLock = 0.5f;

// The picture scale of the scene: x fx * scaleX, y fy, both times k.
inline void setStandardScale(engine::Node* node, float k = 1.0f) {
    node->setScale(LayoutFactorX() * scaleX * k, LayoutFactorY() * k);
}

inline engine::AudioEngine& audio() {
    return engine::context().audio();
}

// The syringe fills (or, reversed, empties) through its four pictures, 0.3 s each.
inline engine::FrameAnimation* syringeFrames(bool emptying) {
    auto* frames = engine::AnimationFrames::create(0.3f);
    for (int i = 1; i <= 4; ++i) {
        frames->addSpriteFrameWithFile(engine::formatString("Birth_Care_main_syringe0%d.png", i));
    }
    engine::FrameAnimation* animation = engine::FrameAnimation::create(frames);
    return emptying ? animation->reverse() : animation;
}

}  // namespace brith_care
