// Depends on: the engine (context, scene manager, events, audio, render, platform), the drivers (autoplay,
// monkey, replay).
#include "Launcher.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "Autoplay.h"
#include "InputSession.h"
#include "LastWords.h"
#include "Monkey.h"
#include "MonkeyInput.h"
#include "StartInScene.h"
#include "VideoWriter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/context/Context.h"
#include "engine/director/Application.h"
#include "engine/director/FrameTimes.h"
#include "engine/director/SceneManager.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/EventSource.h"
#include "engine/platform/Renderer.h"
#include "engine/render/Render.h"
#include "engine/store/KeyValueStore.h"

namespace marevelle::desktop {

namespace {

// The game's names the launcher hands to the engine (the start hook hands the rest).
constexpr const char* kDataFolderName = "marevelle";
constexpr const char* kWindowTitle = "Marevelle";

std::string defaultAssetsDirectory() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto installed = exe.parent_path().parent_path() / "share" / "marevelle" / "assets";
        if (std::filesystem::is_directory(installed, error)) return installed.string();
    }
    return MAREVELLE_ASSETS_DIR;
}

bool writeFrame(engine::Renderer& renderer, const std::string& path) {
    const engine::Image frame = renderer.readFrame();
    std::string error;
    if (frame.empty() || !engine::savePng(frame, path, false, &error)) {
        engine::logError("launcher: cannot write the frame \"%s\": %s", path.c_str(),
                         frame.empty() ? "no frame drawn" : error.c_str());
        return false;
    }
    return true;
}

volatile std::sig_atomic_t quitSignalNumber = 0;

int quitSignal() {
    return quitSignalNumber;
}

// While alive, SIGTERM, SIGINT and SIGHUP (the terminal closed) end the frame loop as closing the window
// does, so the store is flushed and the files are completed (the window layer's own handling reaches
// only the window's event queue). A signal the parent had set to be ignored stays ignored.
class QuitOnSignals {
public:
    QuitOnSignals() {
        quitSignalNumber = 0;
        struct sigaction quit {};
        quit.sa_handler = [](int number) { quitSignalNumber = number; };
        sigemptyset(&quit.sa_mask);
        for (size_t i = 0; i < kSignals.size(); ++i) {
            sigaction(kSignals[i], nullptr, &previous_[i]);
            if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &quit, nullptr);
        }
    }
    ~QuitOnSignals() {
        for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
    }
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

private:
    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};
    std::array<struct sigaction, 3> previous_{};
};

class Session : private engine::EventSink {
public:
    Session(const LauncherOptions& options, ApplicationFactory factory, ShellHooks shell)
        : options_(options), factory_(factory), input_(options_, std::move(shell)) {}

    int run() {
        engine::Context& context = context_;
        context.log().setEcho(true);
        if (std::string error; !input_.prepare(options_, &error)) {
            engine::logError("launcher: %s", error.c_str());
            return 2;
        }
        if (auto problem =
                options_.scene.empty() ? std::nullopt : sceneStartProblem(options_.scene, options_.sceneAt)) {
            engine::logError("launcher: %s", problem->c_str());
            return 2;
        }
        const uint64_t seed = options_.seed ? *options_.seed : engine::Random::systemSeed();
        context.random().seed(seed);
        const std::string assets =
            options_.assetsDirectory.empty() ? defaultAssetsDirectory() : options_.assetsDirectory;
        if (std::error_code error; !std::filesystem::is_directory(assets, error)) {
            engine::logError("launcher: the assets folder \"%s\" does not exist or is not a folder",
                             assets.c_str());
            return 1;
        }
        if (!options_.shotsDirectory.empty() && !makeShotsDirectory()) return 1;
        context.files().setSearchPaths({assets});
        context.files().setWritablePath(options_.dataDirectory.empty()
                                            ? engine::defaultDataDirectory(kDataFolderName)
                                            : options_.dataDirectory);
        // A folder asked for by name must hold the saved game; the default one may fall back to memory.
        if (const std::string problem =
                options_.dataDirectory.empty() ? std::string() : context.files().writablePathProblem();
            !problem.empty()) {
            engine::logError("launcher: %s (--data-dir)", problem.c_str());
            return 1;
        }
        context.deviceLanguage().setOverride(options_.language);
        if (!options_.traceFile.empty() && !context.trace().openFile(options_.traceFile)) return 1;

        // The application first: it names the surface it wants before the platform makes it.
        application_.reset(factory_ ? factory_() : nullptr);
        // After the game has named its store file, before launch first reads it.
        input_.start(context, seed);
        if (application_) application_->initGLContextAttrs();

        engine::Renderer::Options backend;
        backend.gl = context.sceneManager().getGLContextAttrs();
        backend.mode = options_.headless ? (options_.software ? engine::Renderer::Mode::Software
                                                              : engine::Renderer::Mode::Headless)
                                         : engine::Renderer::Mode::Window;
        backend.title = kWindowTitle;
        backend.width = options_.width;
        backend.height = options_.height;
        auto renderer = engine::Renderer::create(backend);
        if (!renderer) return 1;
        renderer_ = renderer.get();
        engine::SceneManager& scenes = context.sceneManager();
        scenes.setFrameSize(renderer_->frameSizeInPixels());
        scenes.setRenderBackend(std::move(renderer));
        scenes.setOpenGLView(engine::GLView::create(
            options_.headless ? std::string(kWindowTitle) + " (headless)" : kWindowTitle));
        scenes.setDrawingEnabled(true);
        engine::log("launcher: %s, %s renderer, %d x %d, assets %s",
                    options_.headless ? "headless" : "window", renderer_->rendererName().c_str(),
                    options_.width, options_.height, assets.c_str());
        events_ = renderer_->surface().makeEventSource();
        if (!options_.headless) context.audio().openDevice();

        if (!start()) return 1;
        startFrame_ = context.sceneManager().getTotalFrames();
        startTime_ = context.sceneManager().getGameTime();
        // After the start, so that a scene's skipped tasks are not in the mix.
        if (!options_.audioOut.empty() && !context.audio().openWavOutput(options_.audioOut)) return 1;
        if (!options_.videoFile.empty()) {
            const engine::Size size = renderer_->frameSizeInPixels();
            video_ = VideoWriter::open(options_.videoFile, static_cast<int>(size.width),
                                       static_cast<int>(size.height), context.audio());
            if (!video_) return 1;
        }
        if (options_.autoplay && application_) {
            autoplay_.emplace(context, [this](const engine::InputEvent& event) { input_.feed(event); });
        }
        if (options_.monkeyEvents > 0 && application_) startMonkey(seed);
        if (input_.replaying()) replayWatch_.emplace();
        loop();
        if (!failure_.empty()) return failed();
        if (autoplay_ && autoplay_->gaveUp()) {
            finishOutputs();
            engine::logError("launcher: the autoplay could not play the story; exit status 1");
            return 1;
        }
        if (monkey_ || input_.replaying()) {
            if (auto fault = storeReadBackFault(context_)) failure_ = *fault;
            if (!failure_.empty()) return failed();
        }
        if (monkey_)
            engine::log("monkey: seed %llu: %s", static_cast<unsigned long long>(seed),
                        monkey_->summary().c_str());
        return finishOutputs() ? 0 : 1;
    }

private:
    // The monkey, with its replay written on any failure: by the checks, or on a crash as last words.
    void startMonkey(uint64_t seed) {
        seed_ = seed;
        replayPath_ =
            options_.recordFile.empty() ? "monkey-" + std::to_string(seed) + ".replay" : options_.recordFile;
        monkey_.emplace(
            context_, [this](const engine::InputEvent& event) { input_.feed(event); }, options_.monkeyEvents,
            seed, engine::Size(static_cast<float>(options_.width), static_cast<float>(options_.height)));
        lastWords_.emplace([this] {
            std::fprintf(stderr, "monkey: CRASHED (seed %llu) at frame %llu; writing the replay %s\n",
                         static_cast<unsigned long long>(seed_),
                         static_cast<unsigned long long>(context_.sceneManager().getTotalFrames()),
                         replayPath_.c_str());
            input_.saveSoFarOnCrash(replayPath_.c_str());
        });
    }

    // After a monkey or replay check failed: the seed, the reason and the replay; exit status 3.
    int failed() {
        lastWords_.reset();
        const auto frame = static_cast<unsigned long long>(context_.sceneManager().getTotalFrames());
        if (!monkey_) {
            engine::logError("replay: FAILED at frame %llu: %s", frame, failure_.c_str());
            return 3;
        }
        std::string error;
        const bool saved = input_.saveSoFar(replayPath_, &error);
        engine::logError("monkey: FAILED (seed %llu) at frame %llu: %s; %s%s",
                         static_cast<unsigned long long>(seed_), frame, failure_.c_str(),
                         saved ? "the replay is in " : "the replay could not be written: ",
                         saved ? replayPath_.c_str() : error.c_str());
        engine::logError("monkey: %s", monkey_->summary().c_str());
        return 3;
    }

    bool makeShotsDirectory() {
        std::error_code error;
        std::filesystem::create_directories(options_.shotsDirectory, error);
        if (!std::filesystem::is_directory(options_.shotsDirectory)) {
            engine::logError("launcher: cannot make the frames folder \"%s\"%s%s",
                             options_.shotsDirectory.c_str(), error ? ": " : "",
                             error ? error.message().c_str() : "");
            return false;
        }
        return true;
    }

    // The last frame, the input recording, the WAV file and the trace: false (each logged) when one of them
    // did not reach its file.
    bool finishOutputs() {
        bool written = !shotFailed_;
        if (!options_.screenshot.empty()) {
            if (writeFrame(*renderer_, options_.screenshot))
                engine::log("launcher: wrote %s", options_.screenshot.c_str());
            else
                written = false;
        }
        if (std::string error; !input_.finish(&error)) {
            engine::logError("launcher: %s", error.c_str());
            written = false;
        }
        if (!options_.audioOut.empty() && !context_.audio().closeWavOutput()) written = false;
        if (video_ && !video_->finish()) written = false;
        // The store before the trace is judged, so that its last flush is in the file.
        if (application_ && context_.store().hasUnflushedChanges()) context_.store().flush();
        if (!options_.traceFile.empty() && context_.trace().fileWriteFailed()) written = false;
        if (!written)
            engine::logError("launcher: some of the requested output could not be written; exit status 1");
        return written;
    }

    bool start() {
        if (!application_) {
            engine::logError("launcher: there is no game to start");
            return false;
        }
        if (!application_->applicationDidFinishLaunching()) {
            engine::logError("launcher: the application did not start");
            return false;
        }
        return options_.scene.empty() || startInScene(context_, options_.scene, options_.sceneAt);
    }

    // Whether the run ends once the clock shows `frames` frames and `time` seconds.
    bool limitReachedAt(uint64_t frames, double time) const {
        // --frames and --seconds count from where the run started (a scene's skipped tasks come first).
        if (options_.frames > 0 && frames - startFrame_ >= options_.frames) return true;
        if (options_.seconds > 0) return time - startTime_ >= options_.seconds - 1e-9;
        // A replay with no limit of its own lasts as long as the recorded run.
        if (options_.frames == 0 && input_.replaying() && frames >= input_.replayLength()) return true;
        if (monkey_ && monkey_->finished()) return true;
        // The autoplay ends a little after the baby has gone to sleep.
        return options_.frames == 0 && autoplayEndFrame_ && frames >= *autoplayEndFrame_;
    }
    bool limitReached() {
        const engine::SceneManager& scenes = context_.sceneManager();
        if (autoplay_ && (autoplay_->finished() || autoplay_->gaveUp()) && !autoplayEndFrame_)
            autoplayEndFrame_ = scenes.getTotalFrames() + kAfterAutoplay;
        return limitReachedAt(scenes.getTotalFrames(), scenes.getGameTime());
    }
    static bool shotDueAt(double time, double nextShot) { return time + 1e-9 >= nextShot; }

    void loop() {
        engine::SceneManager& scenes = context_.sceneManager();
        const auto step = std::chrono::duration<double>(scenes.getAnimationInterval());
        auto next = std::chrono::steady_clock::now();
        double nextShot = scenes.getGameTime();
        int shotIndex = 0;
        engine::FrameTimes frameTimes;  // kept only for --frame-stats: a long run would grow it without end
        uint64_t framesRun = 0;
        size_t nextTap = 0;
        while (!quit_ && !limitReached() && !quitSignal()) {
            events_->poll(*this);
            input_.beforeFrame();
            nextTap = playScriptedTaps(nextTap);
            if (autoplay_) autoplay_->beforeFrame();
            if (monkey_) monkey_->beforeFrame();
            const auto dt = static_cast<float>(scenes.getAnimationInterval());
            if (options_.noDraw) {
                // The clock after this frame decides, exactly as the checks below will.
                const double time = scenes.getGameTime() + dt;
                const bool saved =
                    video_ || (!options_.shotsDirectory.empty() && shotDueAt(time, nextShot)) ||
                    (!options_.screenshot.empty() && limitReachedAt(scenes.getTotalFrames() + 1, time));
                scenes.setDrawingEnabled(saved);
            }
            const double frameMs = engine::millisecondsOf([&] { scenes.mainLoop(dt); });
            if (options_.frameStats) frameTimes.add(frameMs);
            ++framesRun;
            if (auto fault = monkey_ ? monkey_->afterFrame(frameMs)
                             : replayWatch_
                                 ? replayWatch_->afterFrame(frameMs, context_.events().isEnabled(), false, dt)
                                 : std::nullopt) {
                failure_ = *fault;
                break;
            }
            if (framesRun == 1) {
                renderer_->finish();
                engine::log("launcher: first frame finished");
            }
            if (video_ && !video_->addFrame(renderer_->readFrame())) break;
            if (!options_.shotsDirectory.empty() && shotDueAt(scenes.getGameTime(), nextShot)) {
                char name[64];
                std::snprintf(name, sizeof(name), "/frame_%04d.png", shotIndex++);
                if (!writeFrame(*renderer_, options_.shotsDirectory + name)) {
                    shotFailed_ = true;
                    break;
                }
                nextShot += options_.every;
            }
            if (!options_.headless) {
                next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(step);
                const auto now = std::chrono::steady_clock::now();
                if (next > now)
                    std::this_thread::sleep_until(next);
                else
                    next = now;  // running late: do not try to catch up
            } else {
                // Frames back to back: the sound decodes get the idle time a frame at the game's pace has.
                context_.audio().waitForDecodes(scenes.getAnimationInterval());
            }
        }
        if (!options_.shotsDirectory.empty()) {
            engine::log("launcher: %d frames in %s", shotIndex, options_.shotsDirectory.c_str());
        }
        if (const int number = quitSignal())
            engine::log("launcher: %s received at frame %llu; quitting",
                        number == SIGINT   ? "SIGINT"
                        : number == SIGHUP ? "SIGHUP"
                                           : "SIGTERM",
                        static_cast<unsigned long long>(scenes.getTotalFrames()));
        if (options_.frameStats) logFrameStats(frameTimes);
    }

    static void logFrameStats(const engine::FrameTimes& frames) {
        const engine::FrameTimeSummary summary = frames.summary(16.0);
        engine::log(
            "launcher: frame times: %zu frames, worst %.2f ms, 99th "
            "percentile %.2f ms, mean %.3f ms, %zu over 16 ms",
            summary.frames, summary.worstMs, summary.p99Ms, summary.meanMs, summary.overBudget);
        // Frame numbers count from 1, as the trace does.
        const std::vector<double>& samples = frames.samples();
        for (size_t i = 0; i < samples.size(); ++i) {
            if (samples[i] > 16.0) engine::log("launcher: frame %zu took %.2f ms", i + 1, samples[i]);
        }
    }

    // Taps whose time has come, from the index given; returns the index of the next one.
    size_t playScriptedTaps(size_t next) {
        engine::SceneManager& scenes = context_.sceneManager();
        while (next < options_.taps.size() && options_.taps[next].time <= scenes.getGameTime() + 1e-9) {
            const ScriptedTap& tap = options_.taps[next++];
            const engine::Vec2 view = scenes.convertToView({tap.x, tap.y});
            input_.feed(inputEvent(engine::InputKind::TouchBegan, view));
            input_.feed(inputEvent(engine::InputKind::TouchEnded, view));
        }
        return next;
    }

    static engine::InputEvent inputEvent(engine::InputKind kind, engine::Vec2 view = {},
                                         engine::KeyCode key = engine::KeyCode::None) {
        engine::InputEvent event;
        event.kind = kind;
        event.view = view;
        event.key = key;
        return event;
    }

    // The window's events, asked for once a frame.
    void input(const engine::InputEvent& event) override { input_.feed(event); }
    void quitRequested() override { quit_ = true; }
    void frameResized(engine::Size pixels) override { context_.sceneManager().setFrameSize(pixels); }

    LauncherOptions options_;  // a replay replaces its seed, frame size, language and data folder
    ApplicationFactory factory_;
    engine::Context context_;
    engine::Renderer* renderer_ = nullptr;  // owned by the scene manager
    std::unique_ptr<engine::EventSource> events_;
    std::unique_ptr<engine::Application> application_;
    QuitOnSignals signals_;
    bool quit_ = false;
    bool shotFailed_ = false;
    InputSession input_;
    std::optional<Autoplay> autoplay_;
    std::optional<MonkeyRun> monkey_;
    // A replay is watched as the monkey watched the run it recorded, so that it fails the same way.
    std::optional<MonkeyWatch> replayWatch_;
    std::optional<LastWords> lastWords_;
    std::unique_ptr<VideoWriter> video_;
    uint64_t seed_ = 0;
    std::string replayPath_;
    std::string failure_;
    static constexpr uint64_t kAfterAutoplay = 180;
    std::optional<uint64_t> autoplayEndFrame_;  // set once the autoplay has finished
    uint64_t startFrame_ = 0;  // the clock once the game has started (in a scene of its choosing)
    double startTime_ = 0;
};

}  // namespace

int runLauncher(const LauncherOptions& options, ApplicationFactory factory, ShellHooks shell) {
    Session session(options, factory, std::move(shell));
    return session.run();
}

}  // namespace marevelle::desktop
