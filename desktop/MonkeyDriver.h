// The monkey (--monkey N, desktop/Monkey.h) as the loop sees it: its input before each frame, its checks
// after each, the run over once every event is made; at the end the store must read back. On any failure
// its replay is written (--record FILE, else monkey-SEED.replay), by the checks or on a crash as last
// words, and the run fails with the seed.
// Depends on: desktop/FrameDriver, desktop/Monkey, desktop/InputSession, desktop/LastWords.
#pragma once

#include <optional>
#include <string>

#include "FrameDriver.h"
#include "InputSession.h"
#include "LastWords.h"
#include "Monkey.h"

namespace marevelle::desktop {

class MonkeyDriver : public FrameDriver {
public:
    MonkeyDriver(const LauncherOptions& options, engine::Context& context, InputSession& input,
                 uint64_t seed);

    void beforeFrame(NextFrame& next) override;
    bool afterFrame(const FrameDone& frame) override;
    bool finished(uint64_t frames) const override;
    Verdict summary() override;

private:
    Verdict failed();

    engine::Context& context_;
    InputSession& input_;
    const uint64_t seed_;
    const std::string replayPath_;
    MonkeyRun monkey_;
    std::optional<LastWords> lastWords_;
    std::string failure_;
};

}  // namespace marevelle::desktop
