// Depends on: render/Sprite, actions.
#include "engine/render/ProgressBar.h"

#include <algorithm>

#include "engine/render/Create.h"

namespace engine {

// Shows part of a sprite as a progress bar and animates that part. The setters hold their values
// in range, shownBox turns percentage, midpoint and rate into a box of fractions, and draw
// stretches the sprite over the bar and draws just that box. ProgressFromTo and ProgressTo find
// the bar when they start, then feed setPercentage on each update.
ProgressBar* ProgressBar::create(Sprite* sprite) {
    auto* bar = new ProgressBar();
    return detail::finishCreate(bar, bar->initWithSprite(sprite));
}

bool ProgressBar::initWithSprite(Sprite* sprite) {
    if (!sprite) return false;
    sprite_ = sprite;
    setAnchorPoint({0.5f, 0.5f});
    // The size is taken once here; if the sprite's size changes later, draw stretches it to this
    // box.
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressBar::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressBar::setMidpoint(Vec2 midpoint) {
    midpoint_ = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressBar::setBarChangeRate(Vec2 rate) {
    rate_ = {std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
}

// With midpoint (0.5, 0.5), rate (1, 1) and 25 percent, size is 0.25 per axis, so the box runs
// from 0.375 to 0.625. The clamped inputs keep both corners within 0..1.
void ProgressBar::shownBox(Vec2& from, Vec2& to) const {
    const float p = percentage_ / 100.0f;
    const Vec2 size{1 - rate_.x + rate_.x * p, 1 - rate_.y + rate_.y * p};
    from = {midpoint_.x * (1 - size.x), midpoint_.y * (1 - size.y)};
    to = {from.x + size.x, from.y + size.y};
}

void ProgressBar::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    if (!sprite_ || !sprite_->getTexture() || getOpacity() == 0) return;
    Vec2 from, to;
    shownBox(from, to);
    // At 0 percent an axis with rate 1 has no extent, so there is nothing to draw.
    if (to.x <= from.x || to.y <= from.y) return;
    // The sprite fills the bar's box: scale its content onto ours.
    const Size own = getContentSize();
    const Size theirs = sprite_->getContentSize();
    AffineTransform toWorld = nodeToWorld;
    // An empty sprite size would divide by zero, so the transform then stays unscaled.
    if (theirs.width > 0 && theirs.height > 0) {
        toWorld =
            nodeToWorld * AffineTransform::scaling(own.width / theirs.width, own.height / theirs.height);
    }
    const Color4B mine = displayColor();
    const Color4B sprite = sprite_->displayColor();
    // Adding 127 rounds to the nearest value: 255 leaves the other factor unchanged, and 128 by
    // 128 gives 64.
    auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    const Color4B color{mul(mine.r, sprite.r), mul(mine.g, sprite.g), mul(mine.b, sprite.b),
                        mul(mine.a, sprite.a)};
    sprite_->drawPart(list, toWorld, from, to, color);
}

// --- actions --------------------------------------------------------------------------------------

ProgressFromTo* ProgressFromTo::create(float seconds, float fromPercentage, float toPercentage) {
    return createObject<ProgressFromTo>(seconds, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float seconds, float fromPercentage, float toPercentage) {
    from_ = fromPercentage;
    to_ = toPercentage;
    return initWithDuration(seconds);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return create(getDuration(), to_, from_);
}
ProgressFromTo* ProgressFromTo::clone() const {
    return create(getDuration(), from_, to_);
}

void ProgressFromTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // The cast gives null for any other kind of node, which update checks. The pointer is not
    // retained.
    bar_ = dynamic_cast<ProgressBar*>(target);
}

void ProgressFromTo::update(float t) {
    if (bar_) bar_->setPercentage(from_ + (to_ - from_) * t);
}

ProgressTo* ProgressTo::create(float seconds, float toPercentage) {
    return createObject<ProgressTo>(seconds, toPercentage);
}

bool ProgressTo::init(float seconds, float toPercentage) {
    to_ = toPercentage;
    return initWithDuration(seconds);
}

void ProgressTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    bar_ = dynamic_cast<ProgressBar*>(target);
    // Read at the start, not at creation, so the run begins at whatever the bar shows by then.
    if (bar_) from_ = bar_->getPercentage();
}

void ProgressTo::update(float t) {
    if (bar_) bar_->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace engine
