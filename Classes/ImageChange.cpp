// Depends on: engine actions, sprites and frame animations, the log.
#include "ImageChange.h"

#include "engine/actions/Actions.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"

namespace {
// Changes a sprite's picture by giving the sprite a delay followed by a one-frame animation. The
// create functions store the file name and duration, and nothing is queued until startWithTarget
// runs.
constexpr float kFrameDelay = 0.1f;
}

ImageChange* ImageChange::create(const std::string& file, float duration) {
    return engine::createObject<ImageChange>(file, duration);
}

ImageChange* ImageChange::create(const std::string& file) {
    return engine::createObject<ImageChange>(file);
}

bool ImageChange::init(const std::string& file, float duration) {
    if (!initWithDuration(duration)) return false;
    file_ = file;
    return true;
}

bool ImageChange::init(const std::string& file) {
    file_ = file;
    return true;
}

ImageChange* ImageChange::clone() const {
    return create(file_, getDuration());
}

void ImageChange::startWithTarget(engine::Node* target) {
    IntervalAction::startWithTarget(target);
    // The base class has already started by now, so for any other kind of node this action still
    // runs, but no swap is queued.
    if (!dynamic_cast<engine::Sprite*>(target)) {
        engine::logError("ImageChange: the target of \"%s\" is not a sprite", file_.c_str());
        return;
    }
    engine::AnimationFrames* frames = engine::AnimationFrames::create(kFrameDelay);
    frames->addSpriteFrameWithFile(file_);
    // Restoring would bring the old picture back as soon as the single 0.1 second frame ended.
    frames->setRestoreOriginalFrame(false);
    // With a duration of 2 the new picture appears after 2 seconds.
    target->runAction(engine::Sequence::create(
        {engine::Delay::create(getDuration()), engine::FrameAnimation::create(frames)}));
}

void ImageChange::stop() {
    IntervalAction::stop();
}
