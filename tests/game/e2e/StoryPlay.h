// The whole story on the harness, from the start hook's application to the baby asleep: played by
// the autoplay (its touches recorded as the launcher's --record records them), or replayed from a
// recording. Headless and without drawing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "GameApplication.h"
#include "GameGlobals.h"
#include "StartupFixture.h"
#include "engine/context/Context.h"
#include "engine/director/InputPlayback.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/input/InputRecording.h"
#include "engine/log/Trace.h"

namespace story_e2e {

// The globals as the library's load leaves them, so that each run starts like a fresh process.
inline void resetGameGlobals() {
    startup_test::resetGameGlobals();
    Sttng_P1 = Sttng_P3 = setting_hospital_view = setting_brith_care = nullptr;
    birth_care_parti = nullptr;
}

// Longest a playthrough may take before a run gives up (the story takes about three minutes).
constexpr double kStoryLimitSeconds = 400;
// Frames the run goes on after the baby sleeps, so that the sleep music is heard looping.
constexpr int kAfterSleepFrames = 120;

class StoryRun {
public:
    // On the app package, or on another folder of assets (a damaged copy of it); `prepare` may lay
    // files in the data directory before launch.
    using Prepare = std::function<void(const std::string& dataDirectory)>;
    explicit StoryRun(uint64_t seed = 7, const std::string& assets = MAREVELLE_ASSETS_DIR,
                      const Prepare& prepare = {}, int decodeWorkers = -1) {
        resetGameGlobals();
        engine::testing::Harness::Options options;
        options.seed = seed;
        options.decodeWorkers = decodeWorkers;
        options.designSize = {};  // the game sets its own
        harness_ = std::make_unique<engine::testing::Harness>(options);
        harness_->engine().files().setSearchPaths({assets});
        if (prepare) prepare(harness_->dataDirectory());
        recording_.seed = seed;
        recording_.language = harness_->engine().deviceLanguage().code();
        application_ = std::make_unique<GameApplication>();
        launched_ = application_->applicationDidFinishLaunching();
    }
    ~StoryRun() {
        application_.reset();
        harness_.reset();
        resetGameGlobals();
    }
    StoryRun(const StoryRun&) = delete;
    StoryRun& operator=(const StoryRun&) = delete;

    bool launched() const { return launched_; }
    engine::testing::Harness& harness() { return *harness_; }
    engine::Context& engine() { return harness_->engine(); }
    uint64_t frame() { return engine().sceneManager().getTotalFrames(); }

    // Makes a live input the way the launcher does: recorded with its frame, then delivered.
    void feed(engine::InputEvent event) {
        event.frame = frame();
        recording_.events.push_back(event);
        engine::deliverInput(event, {});
    }
    marevelle::desktop::Autoplay makeAutoplay() {
        return marevelle::desktop::Autoplay(engine(),
                                            [this](const engine::InputEvent& event) { feed(event); });
    }

    // The autoplay plays until the baby sleeps (and a little after); false when it never does.
    bool autoplay() {
        marevelle::desktop::Autoplay player = makeAutoplay();
        return playWith(player);
    }
    bool playWith(marevelle::desktop::Autoplay& player) {
        const uint64_t limit = frame() + static_cast<uint64_t>(kStoryLimitSeconds * 60);
        while (!player.finished() && frame() < limit) step(player);
        for (int i = 0; i < kAfterSleepFrames; ++i) step(player);
        recording_.length = frame();
        return player.finished();
    }
    void step(marevelle::desktop::Autoplay& player) {
        player.beforeFrame();
        harness_->advanceFrames(1);
    }

    // Replays the recording's events at their frames for as many frames as it lasted.
    void replay(const engine::InputRecording& recording) {
        engine::InputPlayer player(recording.events);
        while (frame() < recording.length) {
            player.deliverDue(frame(), {});
            harness_->advanceFrames(1);
        }
    }

    const engine::InputRecording& recording() const { return recording_; }
    // The trace as the launcher's --trace writes it.
    std::vector<std::string> traceFileLines() {
        std::vector<std::string> lines;
        for (const engine::TraceLine& line : harness_->trace().lines())
            lines.push_back(engine::Trace::fileLine(line));
        return lines;
    }

private:
    std::unique_ptr<engine::testing::Harness> harness_;
    std::unique_ptr<GameApplication> application_;
    engine::InputRecording recording_;
    bool launched_ = false;
};

// Trace file lines with the effect ids numbered from 1 in order of first use: the audio engine's ids
// are unique across the process, so a second engine in one test process starts further on.
inline std::vector<std::string> comparable(std::vector<std::string> lines) {
    std::map<std::string, std::string> renumbered;
    for (std::string& line : lines) {
        const size_t at = line.find(" id=");
        if (line.find(" effect ") == std::string::npos || at == std::string::npos) continue;
        const size_t end = line.find(' ', at + 4);
        const std::string id = line.substr(at + 4, end - (at + 4));
        const auto [entry, added] = renumbered.try_emplace(id, std::to_string(renumbered.size() + 1));
        line.replace(at + 4, id.size(), entry->second);
    }
    return lines;
}

}  // namespace story_e2e
