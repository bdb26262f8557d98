// Depends on: render/Texture, scene/Node, actions, log.
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/Create.h"

namespace engine {

// --- SpriteFrame ----------------------------------------------------------------------------------

SpriteFrame* SpriteFrame::create(const std::string& fileName) {
    // The cache never returns null: a missing picture comes back as a placeholder texture. That is
    // why the size can be read on the next line without a check.
    Texture* texture = textureCache().addImage(fileName);
    return createWithTexture(texture, Rect({0, 0}, texture->getContentSize()));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    // The frame is filled in before the null test, and the test result is handed over as the
    // success flag; a null texture ends as a null frame.
    return detail::finishCreate(frame, texture != nullptr);
}

// --- Sprite ---------------------------------------------------------------------------------------

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return detail::finishCreate(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& fileName) {
    auto* sprite = new Sprite();
    return detail::finishCreate(sprite, sprite->initWithFile(fileName));
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect) {
    auto* sprite = new Sprite();
    return detail::finishCreate(sprite, sprite->initWithFile(fileName, rect));
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* sprite = new Sprite();
    return detail::finishCreate(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto* sprite = new Sprite();
    return detail::finishCreate(sprite, sprite->initWithTexture(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    // A null frame must be caught here, before its texture and rectangle are read.
    if (!frame) return nullptr;
    return createWithTexture(frame->getTexture(), frame->getRect());
}

// Centres the anchor. initWithTexture calls this too, so sprites made from files, textures and
// frames all get the same anchor.
bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& fileName) {
    // The check has to come before the cache is asked, because the cache answers any name with at
    // least a placeholder. The empty name is therefore the only case in which loading by file name
    // fails.
    if (fileName.empty()) {
        logError("Invalid filename for sprite");
        return false;
    }
    return initWithTexture(textureCache().addImage(fileName));
}

bool Sprite::initWithFile(const std::string& fileName, const Rect& rect) {
    if (fileName.empty()) {
        logError("Invalid filename for sprite");
        return false;
    }
    return initWithTexture(textureCache().addImage(fileName), rect);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect({0, 0}, texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!texture) return false;
    // init is virtual, so a subclass override runs here, while the texture and rectangle are still
    // unset.
    init();
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    // Null leaves the sprite with a default rectangle and no texture, which draw skips. The flips
    // and the blend mode are kept across a change of picture.
    setTextureRect(texture ? Rect({0, 0}, texture->getContentSize()) : Rect());
}

void Sprite::setTexture(const std::string& fileName) {
    setTexture(textureCache().addImage(fileName));
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    // Overwrites any content size set earlier. A size set afterwards stretches the picture
    // instead, since drawPart takes the box from the content size and the texture coordinates from
    // rect_.
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect());
}

SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::createWithTexture(texture_.get(), rect_);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares the texture pointer and the rectangle's values, not the frame object, so a
    // different SpriteFrame naming the same area also counts as displayed.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    // drawPart reads texture_ without a check, so other callers of it must make sure a texture is
    // set.
    if (!texture_ || getOpacity() == 0) return;
    drawPart(list, nodeToWorld, {0, 0}, {1, 1}, displayColor());
}

void Sprite::drawPart(DrawList& list, const AffineTransform& nodeToWorld, Vec2 from, Vec2 to, Color4B color) {
    const Size size = getContentSize();
    // At least 1, so that an empty picture cannot cause a division by zero below.
    const float texW = static_cast<float>(std::max(1, texture_->pixelsWide()));
    const float texH = static_cast<float>(std::max(1, texture_->pixelsHigh()));
    // Texture v grows downwards while the box's y grows upwards.
    float u0 = (rect_.origin.x + from.x * rect_.size.width) / texW;
    // Example: a rectangle at x 32, 64 wide, in a texture 256 wide, drawn from 0 to 0.5, gives u0
    // = 32 / 256 = 0.125 and u1 = 64 / 256 = 0.25.
    float u1 = (rect_.origin.x + to.x * rect_.size.width) / texW;
    float vBottom = (rect_.origin.y + (1 - from.y) * rect_.size.height) / texH;
    float vTop = (rect_.origin.y + (1 - to.y) * rect_.size.height) / texH;
    // Mirrors about the middle of the whole rectangle, not of the drawn part. In the example above
    // u0 becomes 96 / 256 = 0.375 and u1 becomes 64 / 256 = 0.25: the left half of the box shows
    // the right half of the picture, mirrored.
    if (flippedX_) {
        u0 = (rect_.origin.x + (1 - from.x) * rect_.size.width) / texW;
        u1 = (rect_.origin.x + (1 - to.x) * rect_.size.width) / texW;
    }
    if (flippedY_) {
        vBottom = (rect_.origin.y + from.y * rect_.size.height) / texH;
        vTop = (rect_.origin.y + to.y * rect_.size.height) / texH;
    }
    const float x0 = from.x * size.width, x1 = to.x * size.width;
    const float y0 = from.y * size.height, y1 = to.y * size.height;
    // Corner order is lower left, lower right, upper left, upper right: row by row, not around the
    // outline.
    const Vertex corners[4] = {{nodeToWorld.apply({x0, y0}), {u0, vBottom}, color},
                               {nodeToWorld.apply({x1, y0}), {u1, vBottom}, color},
                               {nodeToWorld.apply({x0, y1}), {u0, vTop}, color},
                               {nodeToWorld.apply({x1, y1}), {u1, vTop}, color}};
    list.addQuad(texture_.get(), blend_, corners, getGlobalZOrder());
}

// --- AnimationFrames ------------------------------------------------------------------------------

AnimationFrames* AnimationFrames::create(float delayPerFrame) {
    auto* frames = new AnimationFrames();
    frames->setDelayPerUnit(delayPerFrame);
    return detail::finishCreate(frames, true);
}

AnimationFrames* AnimationFrames::createWithFiles(const std::vector<std::string>& fileNames,
                                                  float delayPerFrame) {
    AnimationFrames* frames = create(delayPerFrame);
    for (const std::string& name : fileNames) frames->addSpriteFrameWithFile(name);
    return frames;
}

void AnimationFrames::addSpriteFrameWithFile(const std::string& fileName) {
    // A file that cannot be loaded still adds a placeholder frame, so the frame count and the
    // timing stay as planned.
    addSpriteFrame(SpriteFrame::create(fileName));
}

void AnimationFrames::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

// --- FrameAnimation -------------------------------------------------------------------------------

FrameAnimation* FrameAnimation::create(AnimationFrames* frames) {
    return createObject<FrameAnimation>(frames);
}

bool FrameAnimation::init(AnimationFrames* frames) {
    if (!frames) return false;
    frames_ = frames;
    // The duration is taken once, here, while update reads the live list. With 4 frames of 0.1 s
    // the action lasts 0.4 s; a fifth frame added later would squeeze each to 0.08 s.
    return initWithDuration(frames->getDuration());
}

FrameAnimation* FrameAnimation::reverse() const {
    AnimationFrames* reversed = AnimationFrames::create(frames_->getDelayPerUnit());
    reversed->setRestoreOriginalFrame(frames_->getRestoreOriginalFrame());
    const auto& frames = frames_->getFrames();
    // The new list shares the SpriteFrame objects but is separate, so frames added to the original
    // later do not appear in the reversed one.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) reversed->addSpriteFrame(it->get());
    return create(reversed);
}

FrameAnimation* FrameAnimation::clone() const {
    // The copy plays the same AnimationFrames object, so later changes to that list reach both
    // actions.
    return create(frames_.get());
}

void FrameAnimation::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // No valid index equals -1, so the first update sets a frame even when that is frame 0, also
    // when the action is started again.
    shown_ = -1;
    original_.reset();
    if (!sprite_) {
        logError("frame animation: the target is not a sprite; nothing is shown");
        return;
    }
    // Must be captured before the first update replaces the picture. A sprite without a texture
    // yields null here, and stop then restores nothing.
    if (frames_->getRestoreOriginalFrame()) original_.reset(sprite_->getSpriteFrame());
}

void FrameAnimation::update(float t) {
    const auto& frames = frames_->getFrames();
    if (!sprite_ || frames.empty()) return;
    const int count = static_cast<int>(frames.size());
    // A small epsilon keeps 1/60 s steps that sum to an exact frame boundary on the later frame.
    int index = static_cast<int>(std::floor(t * static_cast<float>(count) + 1e-4f));
    // With 4 frames, t = 0.5 gives 2.0001 and so frame 2; t = 1 gives 4.0001, index 4, which the
    // clamp brings back to the last frame, 3.
    index = std::clamp(index, 0, count - 1);
    // The sprite is touched only when the index changes, so a picture set by other code meanwhile
    // stays until the next frame is due.
    if (index != shown_) {
        shown_ = index;
        sprite_->setSpriteFrame(frames[static_cast<size_t>(index)].get());
    }
}

void FrameAnimation::stop() {
    // Progress is not checked: whenever stop is called with a captured frame, that frame comes
    // back.
    if (sprite_ && original_) sprite_->setSpriteFrame(original_.get());
    IntervalAction::stop();
}

}  // namespace engine
