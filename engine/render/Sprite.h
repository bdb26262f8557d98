// Sprites: a rectangle of a texture drawn as one quad with the node's transform, colour and opacity.
// Sprite frames name such a rectangle; frame animations step a sprite through a list of frames.
// Depends on: scene/Node, actions/Action, render/Texture.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// A rectangle of a texture (texture pixels, origin at the top left of the picture).
class SpriteFrame : public Ref {
public:
    // The whole picture of the file (a placeholder when it cannot be loaded); autoreleased.
    static SpriteFrame* create(const std::string& fileName);
    // A rectangle of a texture; null when the texture is null; autoreleased.
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    ~SpriteFrame() override = default;

private:
    SpriteFrame() = default;
    RefPtr<Texture> texture_;
    Rect rect_;
};

class Sprite : public Node {
public:
    // A sprite without a texture (draws nothing until it gets one).
    static Sprite* create();
    // The whole picture of an asset file; a placeholder picture (and one logged error) when it cannot
    // be loaded; null only for an empty file name.
    static Sprite* create(const std::string& fileName);
    // A rectangle (texture pixels, origin top left) of an asset picture.
    static Sprite* create(const std::string& fileName, const Rect& rect);
    // The whole texture / a rectangle of it; null when the texture is null.
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    bool init() override;
    // False (with the log line "Invalid filename for sprite") for an empty name.
    bool initWithFile(const std::string& fileName);
    bool initWithFile(const std::string& fileName, const Rect& rect);
    // False for a null texture.
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rect);

    // Swaps the picture: the whole new texture becomes the sprite's frame and content size. Null clears.
    void setTexture(Texture* texture);
    // As setTexture with the cached texture of an asset file.
    void setTexture(const std::string& fileName);
    // The texture drawn, or null; not owned by the caller.
    Texture* getTexture() const { return texture_.get(); }
    // The rectangle of the texture shown (texture pixels, origin top left); also sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    // Shows a frame (its texture and rectangle); null is ignored.
    void setSpriteFrame(SpriteFrame* frame);
    // A new frame of what the sprite shows now (autoreleased), or null without a texture.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // Mirrors the picture inside the sprite's box (the transform is unchanged).
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;
    // Draws the part of the picture between two corners of the content box given as fractions (0..1
    // per axis, lower left then upper right) with the colour; progress bars and labels use it.
    void drawPart(DrawList& list, const AffineTransform& nodeToWorld, Vec2 from, Vec2 to, Color4B color);

protected:
    Sprite();
    ~Sprite() override;

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA;
};

// The frames of a frame animation, with the delay of each, shared by the actions that play it.
class AnimationFrames : public Ref {
public:
    // An empty list with the delay per frame in seconds; autoreleased.
    static AnimationFrames* create(float delayPerFrame = 0);
    // Frames made from the whole pictures of the files, in order; autoreleased.
    static AnimationFrames* createWithFiles(const std::vector<std::string>& fileNames, float delayPerFrame);
    // Adds the whole picture of an asset file as the next frame.
    void addSpriteFrameWithFile(const std::string& fileName);
    // Adds a frame; null is ignored.
    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    void setDelayPerUnit(float seconds) { delay_ = seconds < 0 ? 0 : seconds; }
    float getDelayPerUnit() const { return delay_; }
    // Whether the sprite returns to the frame it had before once the animation has run to its end.
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }
    // Seconds: frames x delay.
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }
    ~AnimationFrames() override = default;

private:
    AnimationFrames() = default;
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
    bool restore_ = false;
};

// Plays the frames on a sprite over their duration (frames x delay); frame k shows from k x delay on.
// On a target that is not a sprite it logs an error and does nothing.
class FrameAnimation : public IntervalAction {
public:
    // Null for null frames; autoreleased.
    static FrameAnimation* create(AnimationFrames* frames);
    // The frames in reverse order (same delay and restore flag); autoreleased.
    FrameAnimation* reverse() const;
    // A fresh copy to run again; autoreleased.
    FrameAnimation* clone() const;
    AnimationFrames* getAnimationFrames() const { return frames_.get(); }

    bool init(AnimationFrames* frames);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    RefPtr<AnimationFrames> frames_;
    RefPtr<SpriteFrame> original_;
    Sprite* sprite_ = nullptr;
    int shown_ = -1;
};

}  // namespace engine
