// Actions spread over a duration. Every `create` returns an autoreleased action (null on bad input).
// Depends on: actions/Action, base/Math.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

namespace engine {

class Delay : public IntervalAction {
public:
    static Delay* create(float seconds);
    bool init(float seconds) { return initWithDuration(seconds); }
};

class MoveTo : public IntervalAction {
public:
    static MoveTo* create(float seconds, Vec2 end);
    bool init(float seconds, Vec2 end);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 start_;
    Vec2 end_;
};

class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float seconds, Vec2 delta);
    bool init(float seconds, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 start_;
    Vec2 delta_;
};

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float seconds, float scale) { return create(seconds, scale, scale); }
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    bool init(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float seconds, float factor) { return create(seconds, factor, factor); }
    static ScaleBy* create(float seconds, float factorX, float factorY);
    void startWithTarget(Node* target) override;

private:
    float factorX_ = 1, factorY_ = 1;
};

// Turns to an angle (degrees clockwise) the short way round.
class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float seconds, float degrees);
    bool init(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float start_ = 0;
    float end_ = 0;
    float delta_ = 0;
};

// Turns by an angle (degrees clockwise) from where the node is when the action starts.
class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float seconds, float degrees);
    bool init(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float start_ = 0;
    float delta_ = 0;
};

class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float seconds, uint8_t opacity);
    bool init(float seconds, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    uint8_t start_ = 255;
    uint8_t end_ = 255;
};

// Fades to fully opaque.
class FadeIn {
public:
    static FadeTo* create(float seconds) { return FadeTo::create(seconds, 255); }
};

// Fades to fully transparent.
class FadeOut {
public:
    static FadeTo* create(float seconds) { return FadeTo::create(seconds, 0); }
};

// Hops along a parabola `jumps` times, `height` points high, ending exactly at the target point.
class JumpBy : public IntervalAction {
public:
    static JumpBy* create(float seconds, Vec2 delta, float height, int jumps);
    bool init(float seconds, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 start_;
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float seconds, Vec2 end, float height, int jumps);
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

}  // namespace engine
