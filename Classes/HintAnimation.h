// The hint overlay: a transparent layer with four sprites that show the player where to act next —
// a hand that slides along a drag, a pulsing ring on a spot to tap, a bobbing or pulsing arrow and a
// hand that presses a spot. Each sprite runs one hint at a time; a new hint on a sprite stops what it
// was doing. Positions are window points; parked sprites sit far outside the window.
// Depends on: engine layers, sprites and actions; the common helpers.
#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class HintAnimation : public engine::Layer {
public:
    // Repeats of the endless hint loops, and what a count of -1 becomes.
    static constexpr uint32_t kLoopRepeats = 4294967294u;

    static HintAnimation* create();
    // A new scene holding one new overlay.
    static engine::Scene* scene();
    bool init() override;

    // The hand slides from (x1, y1) to (x2, y2), 50 points to the right of both, repeat times (-1: as
    // good as forever), after `delay`; one cycle lasts moveTime + 0.2 s.
    void OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat, int moveTime);
    // The hand goes to the end point and back, repeat times.
    void TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat, int moveTime);
    void BlinkHint(engine::Vec2 pos, int count);
    void BlinkHint(engine::Vec2 pos, float delay, int count);
    // A ring pulsing between fm * 0.3 and fm * 0.8 at pos, seen from `delay` seconds on.
    void RoundHint(engine::Vec2 pos, float delay);
    // The same at half size.
    void RoundHint_small(engine::Vec2 pos, float delay);
    void HideRoundHint();
    // The tap hand presses pos (its top left corner stays there), turned by `angle` degrees.
    void ShowTapHintHand(engine::Vec2 pos, float angle, float delay);
    void ShowTapHintArrow(engine::Vec2 pos, float angle, float delay);
    // The arrow bobs 15 points towards a direction 0..7 (any other: stays still).
    void ShowArrowHint(engine::Vec2 pos, float angle, float delay, int direction);
    void HideArrowHint();
    // Parks all four sprites.
    void HideHint();
    void setScalingEffect(engine::Node* node);
    void StopScalingEffect(engine::Node* node);

    // The bob offset of a direction (0, 0 for an unknown one).
    static engine::Vec2 ArrowOffset(int direction);

    // Children of the layer; the scene may tilt or move them.
    engine::Sprite* hand = nullptr;
    engine::Sprite* ring = nullptr;
    engine::Sprite* tapHand = nullptr;
    engine::Sprite* arrow = nullptr;

    HintAnimation() = default;

protected:
    ~HintAnimation() override = default;

private:
    void startRing(engine::Vec2 pos, float delay, float startScale, float shownScale, float smallScale,
                   float largeScale);
};
