// The launcher's record and replay: with --record FILE every input that reaches the game (mouse as
// touches, keys, background and foreground, the Java shell's callbacks, the autoplay's touches) is
// written with its frame, the seed, the device frame, the language and the starting store; with
// --replay FILE a run is set up the same way and the same input arrives at the same frames.
// Depends on: the engine (context, input recording and playback), desktop/LauncherOptions.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LauncherOptions.h"
#include "engine/director/InputPlayback.h"
#include "engine/input/InputRecording.h"

namespace engine {
class Context;
}

namespace marevelle::desktop {

// How the launcher reaches the Java shell's callbacks (the game's; the engine does not know them).
struct ShellHooks {
    // Runs a callback by name, as if the shell had made it (replays); empty: callbacks are dropped.
    engine::ShellCallbackHandler deliver;
    // Installs the observer told of every callback the shell makes (empty: removes it).
    std::function<void(engine::ShellCallbackHandler)> observe;
};

class InputSession {
public:
    InputSession(const LauncherOptions& options, ShellHooks hooks);
    ~InputSession();
    InputSession(const InputSession&) = delete;
    InputSession& operator=(const InputSession&) = delete;

    // Before anything else of the run: loads the replay, or notes what a recording must hold. A
    // replay's seed, frame size and language replace the options'; its starting store goes into a
    // fresh data folder of its own. False with the reason when the replay cannot be read.
    bool prepare(LauncherOptions& options, std::string* error);
    // Once the context has its data folder and seed and the game has named its store file, before launch.
    void start(engine::Context& context, uint64_t seed);

    bool replaying() const { return replay_.has_value(); }
    // Frames the replayed run lasted.
    uint64_t replayLength() const { return replay_ ? replay_->length : 0; }
    // Live input (mouse, keys, window, autoplay): recorded and delivered. Ignored while replaying.
    void feed(engine::InputEvent event);
    // Before each frame: the replay's events due now.
    void beforeFrame();
    // At the end of the run: writes the recording (--record); false with the reason when it cannot.
    bool finish(std::string* error);
    // Writes the input so far (a monkey run records even without --record) to the file, as a replay of
    // the run up to this frame; false with the reason when there is no recording or it cannot be written.
    bool saveSoFar(const std::string& path, std::string* error);
    // The same from a crash's last words: writes with no allocation, from text kept as the events came.
    void saveSoFarOnCrash(const char* path) const;

private:
    void record(const engine::InputEvent& event);
    // Writes the recording of the run so far (head, counts, event lines, checksum) to the open file;
    // allocates nothing, so that a crash's last words can use it. False when a write fails.
    bool writeRecorded(int file, uint64_t length) const;
    bool writeRecordedFile(const char* path, uint64_t length) const;

    const LauncherOptions& options_;
    ShellHooks hooks_;
    engine::Context* context_ = nullptr;
    std::optional<engine::InputRecording> replay_;
    engine::InputPlayer player_;
    bool recording_ = false;
    // The recording's text as it grows: the head, then the event lines.
    std::string recordedHead_;
    std::vector<std::string> recordedLines_;
    size_t recordedEvents_ = 0;
    std::string replayDataDirectory_;  // removed at the end
};

}  // namespace marevelle::desktop
