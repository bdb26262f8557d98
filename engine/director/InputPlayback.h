// Plays recorded input into the running engine, the same way a player's input arrives: touches and keys
// through the event dispatcher, background and foreground through the application (the scene manager's
// pause and resume when there is none), and the Java shell's callbacks through the game's handler.
// Depends on: input (dispatcher, recording), director (application, scene manager), the engine context.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputRecording.h"

namespace engine {

// Runs one shell callback by name with its argument; the game knows the callbacks, the engine does not.
using ShellCallbackHandler = std::function<void(const std::string& name, const std::string& argument)>;

// Delivers one event now. A shell callback with no handler is dropped.
void deliverInput(const InputEvent& event, const ShellCallbackHandler& shell);

// Hands out a recording's events frame by frame.
class InputPlayer {
public:
    InputPlayer() = default;
    explicit InputPlayer(std::vector<InputEvent> events) : events_(std::move(events)) {}

    // Delivers, in order, every event due before the frame that `framesDone` frames have led up to.
    void deliverDue(uint64_t framesDone, const ShellCallbackHandler& shell);
    // True once every event has been delivered.
    bool finished() const { return next_ >= events_.size(); }
    // The frame of the last event (0 when there is none).
    uint64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

private:
    std::vector<InputEvent> events_;
    size_t next_ = 0;
};

}  // namespace engine
