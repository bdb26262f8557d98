// Depends on: engine actions, audio (through the context).
#include "SoundAction.h"

#include "CommonHelpers.h"

#include "engine/audio/AudioEngine.h"
#include "engine/context/Context.h"

SoundAction* SoundAction::create(const std::string& file, float duration, int loop) {
    return engine::createObject<SoundAction>(file, duration, loop);
}

bool SoundAction::init(const std::string& file, float duration, int loop) {
    if (!initWithDuration(duration)) return false;
    file_ = file;
    loop_ = loop;
    return true;
}

SoundAction* SoundAction::clone() const {
    return create(file_, getDuration(), loop_);
}

SoundAction* SoundAction::reverse() const {
    return clone();
}

void SoundAction::startWithTarget(engine::Node* target) {
    IntervalAction::startWithTarget(target);
    id_ = PlayEffect(file_, loop_ != 0);
    playing_ = id_ != 0;
}

void SoundAction::stop() {
    IntervalAction::stop();
    engine::context().audio().stopEffect(id_);
    playing_ = false;
}

SoundAction::~SoundAction() {
    // A one-shot sound removed early plays out on its own; a looping one would never end, since
    // nothing else knows its id, so it goes with the action.
    if (playing_ && loop_ != 0 && engine::Context::currentOrNull()) {
        engine::context().audio().stopEffect(id_);
    }
}
