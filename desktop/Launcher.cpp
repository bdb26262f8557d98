// Depends on: the engine (context, scene manager, audio, render, platform), the frame loop and its
// drivers (autoplay, monkey, replay, scripted taps, shots, video, frame stats).
#include "Launcher.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "AutoplayDriver.h"
#include "FrameLoop.h"
#include "FrameShots.h"
#include "FrameStats.h"
#include "InputSession.h"
#include "LazyRenderer.h"
#include "MonkeyDriver.h"
#include "ReplayDriver.h"
#include "ScriptedTaps.h"
#include "StartInScene.h"
#include "VideoFrames.h"
#include "VideoWriter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/context/Context.h"
#include "engine/director/Application.h"
#include "engine/director/SceneManager.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/EventSource.h"
#include "engine/platform/Renderer.h"
#include "engine/render/Texture.h"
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

// One run: the context, its files and the game set up from the options, the renderer made, the drivers
// the options ask for handed to the frame loop, and the outputs finished as the drivers judge the run.
class Session {
public:
    Session(const LauncherOptions& options, ApplicationFactory factory, ShellHooks shell)
        : options_(options), factory_(factory), input_(options_, std::move(shell)) {}

    int run() {
        context_.log().setEcho(true);
        if (const int status = prepare(); status != 0) return status;
        // The application first: it names the surface it wants before the platform makes it.
        application_.reset(factory_ ? factory_() : nullptr);
        // After the game has named its store file, before launch first reads it.
        input_.start(context_, seed_);
        if (application_) application_->initGLContextAttrs();
        if (!makeRenderer() || !start()) return 1;
        FrameLoop loop(options_, context_, *renderer_, *events_,
                       [this](const engine::InputEvent& event) { input_.feed(event); });
        // After the start, so that a scene's skipped tasks are not in the mix.
        if (!openMixAndVideo()) return 1;
        // Nothing hears the mix of a run that draws nothing and writes no sound.
        if (options_.noDraw && options_.audioOut.empty() && !video_) context_.audio().setMixUnheard(true);
        const Drivers drivers = makeDrivers();
        loop.run(drivers);
        return judge(drivers);
    }

private:
    // The replay, the seed, the folders and the trace; 0, or the exit status (each logged).
    int prepare() {
        if (std::string error; !input_.prepare(options_, &error)) {
            engine::logError("launcher: %s", error.c_str());
            return 2;
        }
        if (auto problem =
                options_.scene.empty() ? std::nullopt : sceneStartProblem(options_.scene, options_.sceneAt)) {
            engine::logError("launcher: %s", problem->c_str());
            return 2;
        }
        seed_ = options_.seed ? *options_.seed : engine::Random::systemSeed();
        context_.random().seed(seed_);
        assets_ = options_.assetsDirectory.empty() ? defaultAssetsDirectory() : options_.assetsDirectory;
        if (std::error_code error; !std::filesystem::is_directory(assets_, error)) {
            engine::logError("launcher: the assets folder \"%s\" does not exist or is not a folder",
                             assets_.c_str());
            return 1;
        }
        if (!options_.shotsDirectory.empty() && !FrameShots::makeFolder(options_.shotsDirectory)) return 1;
        engine::FileUtils& files = context_.files();
        files.setSearchPaths({assets_});
        files.setWritablePath(options_.dataDirectory.empty() ? engine::defaultDataDirectory(kDataFolderName)
                                                             : options_.dataDirectory);
        // A folder asked for by name must hold the saved game; the default one may fall back to memory.
        if (const std::string problem =
                options_.dataDirectory.empty() ? std::string() : files.writablePathProblem();
            !problem.empty()) {
            engine::logError("launcher: %s (--data-dir)", problem.c_str());
            return 1;
        }
        context_.deviceLanguage().setOverride(options_.language);
        // Not drawing, a run reads a picture's pixels only for a frame it saves.
        if (options_.noDraw) context_.textures().setDecodeAhead(false);
        if (!options_.traceFile.empty() && !context_.trace().openFile(options_.traceFile)) return 1;
        return 0;
    }

    // The window or headless surface, handed to the scene manager, and its events.
    bool makeRenderer() {
        engine::Renderer::Options backend;
        backend.gl = context_.sceneManager().getGLContextAttrs();
        backend.mode = options_.headless ? (options_.software ? engine::Renderer::Mode::Software
                                                              : engine::Renderer::Mode::Headless)
                                         : engine::Renderer::Mode::Window;
        backend.title = kWindowTitle;
        backend.width = options_.width;
        backend.height = options_.height;
        // Drawing only the frames it saves, a run makes its renderer for the first of them, if any.
        std::unique_ptr<engine::Renderer> renderer =
            options_.noDraw ? std::make_unique<LazyRenderer>(backend) : engine::Renderer::create(backend);
        if (!renderer) return false;
        renderer_ = renderer.get();
        engine::SceneManager& scenes = context_.sceneManager();
        scenes.setFrameSize(renderer_->frameSizeInPixels());
        scenes.setRenderBackend(std::move(renderer));
        scenes.setOpenGLView(engine::GLView::create(
            options_.headless ? std::string(kWindowTitle) + " (headless)" : kWindowTitle));
        scenes.setDrawingEnabled(true);
        if (options_.noDraw) {
            engine::log(
                "launcher: headless, drawing only the frames it saves (a renderer waits for the first), "
                "%d x %d, assets %s",
                options_.width, options_.height, assets_.c_str());
        } else {
            engine::log("launcher: %s, %s renderer, %d x %d, assets %s",
                        options_.headless ? "headless" : "window", renderer_->rendererName().c_str(),
                        options_.width, options_.height, assets_.c_str());
        }
        events_ = renderer_->surface().makeEventSource();
        if (!options_.headless) context_.audio().openDevice();
        return true;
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

    bool openMixAndVideo() {
        if (!options_.audioOut.empty() && !context_.audio().openWavOutput(options_.audioOut)) return false;
        if (options_.videoFile.empty()) return true;
        const engine::Size size = renderer_->frameSizeInPixels();
        video_ = VideoWriter::open(options_.videoFile, static_cast<int>(size.width),
                                   static_cast<int>(size.height), context_.audio());
        return video_ != nullptr;
    }

    // In the order the loop asks them: the frame stats time the whole frame, the replay's input comes
    // before the taps', the watches judge a frame before it is saved.
    Drivers makeDrivers() {
        Drivers drivers;
        if (options_.frameStats) drivers.push_back(std::make_unique<FrameStats>());
        if (input_.replaying()) drivers.push_back(std::make_unique<ReplayDriver>(options_, context_, input_));
        if (!options_.taps.empty())
            drivers.push_back(std::make_unique<ScriptedTaps>(options_, context_, input_));
        if (options_.autoplay)
            drivers.push_back(std::make_unique<AutoplayDriver>(options_, context_, input_));
        if (options_.monkeyEvents > 0)
            drivers.push_back(std::make_unique<MonkeyDriver>(options_, context_, input_, seed_));
        if (video_) drivers.push_back(std::make_unique<VideoFrames>(*video_, *renderer_));
        if (!options_.shotsDirectory.empty())
            drivers.push_back(std::make_unique<FrameShots>(options_, context_, *renderer_));
        return drivers;
    }

    // The exit status as the drivers judge the run, the outputs finished unless a check failed.
    int judge(const Drivers& drivers) {
        bool failed = false;
        bool written = true;
        std::vector<std::string> gaveUp;
        for (const auto& driver : drivers) {
            const Verdict verdict = driver->summary();
            failed = failed || verdict.kind == Verdict::Kind::Failed;
            written = written && verdict.kind != Verdict::Kind::OutputLost;
            if (verdict.kind == Verdict::Kind::GaveUp) gaveUp.push_back(verdict.line);
        }
        if (failed) return 3;
        written = finishOutputs(written);
        for (const std::string& line : gaveUp) engine::logError("%s", line.c_str());
        return written && gaveUp.empty() ? 0 : 1;
    }

    // The last frame, the input recording, the WAV file and the trace: false (each logged) when one of them
    // did not reach its file (or `written` says one already did not).
    bool finishOutputs(bool written) {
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

    LauncherOptions options_;  // a replay replaces its seed, frame size, language and data folder
    ApplicationFactory factory_;
    engine::Context context_;
    engine::Renderer* renderer_ = nullptr;  // owned by the scene manager
    std::unique_ptr<engine::EventSource> events_;
    std::unique_ptr<engine::Application> application_;
    QuitOnSignals signals_;
    InputSession input_;
    std::unique_ptr<VideoWriter> video_;
    uint64_t seed_ = 0;
    std::string assets_;
};

}  // namespace

int runLauncher(const LauncherOptions& options, ApplicationFactory factory, ShellHooks shell) {
    Session session(options, factory, std::move(shell));
    return session.run();
}

}  // namespace marevelle::desktop
