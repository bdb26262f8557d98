// A sound at a chosen moment of an action sequence: plays its file when the sequence reaches it and
// cuts the sound off when its duration is up. Removed early (its node's actions stopped), it is never
// stopped and a one-shot sound plays on to the end of its file.
// Depends on: engine actions and audio.
#pragma once

#include <string>

#include "engine/actions/Action.h"

class SoundAction : public engine::IntervalAction {
public:
    // Null when it cannot be made. loop: non-zero repeats the file until the duration is up.
    static SoundAction* create(const std::string& file, float duration, int loop);

    virtual const std::string& getFileName() const { return file_; }
    // The effect id of the last start; 0 before the first.
    virtual unsigned getID() const { return id_; }
    // The loop flag.
    virtual int getIDD() const { return loop_; }
    virtual bool init(const std::string& file, float duration, int loop);
    // A new action with the same file, duration and loop flag (autoreleased).
    virtual SoundAction* clone() const;
    // A sound played backwards is the same sound: a copy.
    virtual SoundAction* reverse() const;

    void startWithTarget(engine::Node* target) override;
    void stop() override;

    SoundAction() = default;

protected:
    ~SoundAction() override;

private:
    std::string file_;
    unsigned id_ = 0;
    int loop_ = 0;
    bool playing_ = false;
};
