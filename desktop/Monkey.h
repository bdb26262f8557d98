// The monkey over the whole game: the random input of desktop/MonkeyInput.h spread over
// every scene. It plays the story with the autoplay's touches into each scene in turn (the back key
// first when the scene wanted lies behind), then lets the monkey loose there until the scene changes
// or the scene's share of the events is spent, round after round until every event is made. After
// every frame it watches for a slow frame and input stuck off; at the end of every turn, for a store
// that does not read back. Like the autoplay it touches only through the sink it is given and counts
// frames, never wall time, so a recording of its input replays the run.
// Depends on: the engine (context, trace, events), the harness's monkey, desktop/Autoplay.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "Autoplay.h"
#include "MonkeyInput.h"

namespace marevelle::desktop {

class MonkeyRun {
public:
    using Sink = std::function<void(const engine::InputEvent&)>;

    // `events` monkey events from `seed`, over a device frame of `frameSize` pixels.
    MonkeyRun(engine::Context& context, Sink sink, uint64_t events, uint64_t seed, engine::Size frameSize);

    // Once before each frame: steers or lets the monkey loose.
    void beforeFrame();
    // Once after each frame, with the engine's time for it; the failure, if there is one.
    std::optional<std::string> afterFrame(double engineMs);
    // Every event made and the store checked a last time.
    bool finished() const { return finished_; }
    // One line of figures: events per scene, the worst frame, the longest input-off stretch and where.
    std::string summary() const;

    // The story's scenes in the order the autoplay reaches them.
    static const std::vector<std::string>& scenes();

private:
    void readTrace();
    void startTurn();
    void steer();
    std::optional<std::string> endTurn();
    void deliver(const std::vector<engine::InputEvent>& events);

    engine::Context& context_;
    Sink sink_;
    uint64_t budget_;
    uint64_t turnBudget_;
    Monkey monkey_;
    MonkeyWatch watch_;
    std::optional<Autoplay> autoplay_;  // while steering
    size_t traceCursor_ = 0;
    std::string scene_;
    size_t target_ = 0;       // index in scenes()
    uint64_t turnStart_ = 0;  // monkey events made when this turn began
    bool loose_ = false;      // the monkey has the screen
    uint64_t steerFrames_ = 0;
    uint64_t backKeys_ = 0;
    bool finished_ = false;
    std::map<std::string, uint64_t> eventsIn_;
    std::string longestOffScene_;
    uint64_t storeChecks_ = 0;
    uint64_t turns_ = 0;
};

}  // namespace marevelle::desktop
