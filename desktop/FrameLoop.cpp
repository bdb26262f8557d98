// Depends on: the engine (context, scene manager, frame times, platform events, renderer, log).
#include "FrameLoop.h"

#include <chrono>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/context/Context.h"
#include "engine/director/FrameTimes.h"
#include "engine/director/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/Renderer.h"

namespace marevelle::desktop {

namespace {

// Steps the engine until an end condition holds: events are polled, the drivers prepare, the frame
// runs, the drivers react, and the loop waits or goes straight on. One end test serves both the
// clock as it stands and the clock of the coming frame, so the last picture can be drawn in time.
// A signal handler may do very little, so it only stores the number here, and the loop reads it
// between frames.
volatile std::sig_atomic_t quitSignalNumber = 0;

const char* signalName(int number) {
    return number == SIGINT ? "SIGINT" : number == SIGHUP ? "SIGHUP" : "SIGTERM";
}

}  // namespace

QuitOnSignals::QuitOnSignals() {
    quitSignalNumber = 0;
    struct sigaction quit {};
    quit.sa_handler = [](int number) { quitSignalNumber = number; };
    sigemptyset(&quit.sa_mask);
    for (size_t i = 0; i < kSignals.size(); ++i) {
        // The old action is read even for a signal that is then left alone, because the destructor
        // puts all three back without asking which were replaced.
        sigaction(kSignals[i], nullptr, &previous_[i]);
        if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &quit, nullptr);
    }
}

QuitOnSignals::~QuitOnSignals() {
    for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

int QuitOnSignals::received() {
    return quitSignalNumber;
}

FrameLoop::FrameLoop(const LauncherOptions& options, engine::Context& context, engine::Renderer& renderer,
                     engine::EventSource& events, InputSink input)
    : context_(context),
      renderer_(renderer),
      events_(events),
      input_(std::move(input)),
      paced_(!options.headless),
      drawSaved_(options.noDraw),
      drawLast_(!options.screenshot.empty()),
      frameLimit_(options.frames),
      secondsLimit_(options.seconds),
      startFrame_(context.sceneManager().getTotalFrames()),
      startTime_(context.sceneManager().getGameTime()) {}

void FrameLoop::run(const Drivers& drivers) {
    engine::SceneManager& scenes = context_.sceneManager();
    nextFrameAt_ = std::chrono::steady_clock::now();
    uint64_t framesRun = 0;
    while (!quit_ && !endsAt(drivers, scenes.getTotalFrames(), scenes.getGameTime()) &&
           !QuitOnSignals::received()) {
        // A close request reported during the poll only sets quit_, which is tested at the top of
        // the loop, so this frame still runs in full.
        events_.poll(*this);
        const auto dt = static_cast<float>(scenes.getAnimationInterval());
        NextFrame next{scenes.getTotalFrames() + 1, scenes.getGameTime() + dt};
        for (const auto& driver : drivers) driver->beforeFrame(next);
        // The clock after this frame decides, exactly as the checks after it will.
        if (drawSaved_)
            scenes.setDrawingEnabled(next.saved || (drawLast_ && endsAt(drivers, next.frames, next.time)));
        FrameDone done;
        done.seconds = dt;
        done.engineMs = engine::millisecondsOf([&] { scenes.mainLoop(dt); });
        if (++framesRun == 1) {
            renderer_.finish();
            engine::log("launcher: first frame finished");
        }
        bool goOn = true;
        // The first driver to return false ends the round: those after it get no afterFrame for
        // this frame, though they had its beforeFrame.
        for (auto driver = drivers.begin(); goOn && driver != drivers.end(); ++driver)
            goOn = (*driver)->afterFrame(done);
        if (!goOn) break;
        if (paced_)
            pace();
        else  // frames back to back: the sound decodes get the idle time a frame at the game's pace has
            context_.audio().waitForDecodes(scenes.getAnimationInterval());
    }
    if (const int number = QuitOnSignals::received())
        engine::log("launcher: %s received at frame %llu; quitting", signalName(number),
                    static_cast<unsigned long long>(scenes.getTotalFrames()));
}

bool FrameLoop::endsAt(const Drivers& drivers, uint64_t frames, double time) const {
    // Tested first, so a frame limit also holds beside a time limit. Starting at total frame 100
    // with a limit of 60, the run ends once the total is 160. The 1e-9 in the time test below
    // keeps rounding in the clock from costing an extra frame.
    if (frameLimit_ > 0 && frames - startFrame_ >= frameLimit_) return true;
    // A time limit rules alone: the drivers' own ends wait for it.
    if (secondsLimit_ > 0) return time - startTime_ >= secondsLimit_ - 1e-9;
    for (const auto& driver : drivers) {
        if (driver->finished(frames)) return true;
    }
    return false;
}

void FrameLoop::pace() {
    const auto step = std::chrono::duration<double>(context_.sceneManager().getAnimationInterval());
    // Each deadline is built on the one before, not on the present time, so the work of a frame
    // shortens its sleep: at 1/60 s, 5 ms of work leaves about 11.7 ms.
    nextFrameAt_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(step);
    const auto now = std::chrono::steady_clock::now();
    if (nextFrameAt_ > now)
        std::this_thread::sleep_until(nextFrameAt_);
    else
        nextFrameAt_ = now;  // running late: do not try to catch up
}

void FrameLoop::frameResized(engine::Size pixels) {
    context_.sceneManager().setFrameSize(pixels);
}

}  // namespace marevelle::desktop
