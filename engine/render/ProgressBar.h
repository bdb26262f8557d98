// A progress bar over a sprite: shows the part of the sprite given by the percentage. Bar type: the
// shown box has, along each axis, the relative size 1 - rate + rate x percentage / 100 and grows away
// from the midpoint (midpoint (0.5, 0) with rate (0, 1) fills from the bottom up). ProgressFromTo runs
// the percentage from one value to another over a duration.
// Depends on: render/Sprite, actions/Action.
#pragma once

#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"

namespace engine {

class ProgressBar : public Node {
public:
    enum class Type { Bar };
    // A bar over the sprite (retained); percentage 0; midpoint (0.5, 0.5), rate (1, 1). Null sprite: null.
    static ProgressBar* create(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // 0..100 (clamped).
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Normalised point of the sprite the shown part grows from.
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    // Per axis: 0 the axis is always shown whole, 1 it follows the percentage fully.
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return rate_; }
    Sprite* getSprite() const { return sprite_.get(); }
    // The shown part as fractions of the sprite's box: lower-left and upper-right corners.
    void shownBox(Vec2& from, Vec2& to) const;

    // Shows the sprite (kept); false without one.
    bool initWithSprite(Sprite* sprite);
    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

protected:
    ProgressBar() = default;
    ~ProgressBar() override = default;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Bar;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};

// Moves a progress bar's percentage linearly from `from` to `to`; on other targets it does nothing.
class ProgressFromTo : public IntervalAction {
public:
    static ProgressFromTo* create(float seconds, float fromPercentage, float toPercentage);
    ProgressFromTo* reverse() const;
    ProgressFromTo* clone() const;
    bool init(float seconds, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float from_ = 0;
    float to_ = 0;
    ProgressBar* bar_ = nullptr;
};

// Moves a progress bar's percentage from where it is to `to`.
class ProgressTo : public IntervalAction {
public:
    static ProgressTo* create(float seconds, float toPercentage);
    bool init(float seconds, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float from_ = 0;
    float to_ = 0;
    ProgressBar* bar_ = nullptr;
};

}  // namespace engine
