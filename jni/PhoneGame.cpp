// Depends on: the engine (context, application, scene manager, input delivery, store, files, trace,
// renderer); the start hook and the shell's callbacks.
#include "PhoneGame.h"

#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "GameTraceKinds.h"
#include "MarevelleMain.h"
#include "ShellCallbacks.h"
#include "engine/context/Context.h"
#include "engine/director/Application.h"
#include "engine/director/GLView.h"
#include "engine/director/InputPlayback.h"
#include "engine/director/SceneManager.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Renderer.h"
#include "engine/store/KeyValueStore.h"

namespace phone {

namespace {

// The frames a finished driver leaves for the last sounds and pictures before the run may end.
constexpr uint64_t kFramesAfterDriver = 180;

// The running game's objects, used without a lock and therefore only from the render thread. The
// members stand in order of dependence: the application and the driver work on the context, so
// endGame releases them in the reverse order.
struct Game {
    std::unique_ptr<engine::Context> context;
    std::unique_ptr<engine::Application> application;
    std::unique_ptr<PhoneFrameDriver> driver;
    bool paused = false;
    bool pausedFrameLogged = false;
    uint64_t endFrame = 0;  // set once the driver has finished
};

// Written on the render thread only; `renderThread` and the queue are read from any thread.
struct State {
    // Guards every other member of this struct; it is not recursive, so no queued call, factory or
    // teardown may run while it is held.
    std::mutex mutex;
    std::thread::id renderThread;  // default: no game
    std::deque<std::function<void()>> queue;
    PhoneFrameDriverFactory driverFactory;
};

State& state() {
    static State instance;
    return instance;
}

Game& game() {
    static Game instance;
    return instance;
}

bool onThisThread() {
    std::lock_guard lock(state().mutex);
    return state().renderThread == std::this_thread::get_id();
}

// Takes the event by value and stamps it with the current frame count, so callers need not fill in
// `frame`. The handler passes a name and argument straight to DeliverShellCallback, which means
// the shell callback observer is not told of them.
void deliver(engine::InputEvent event) {
    event.frame = game().context->sceneManager().getTotalFrames();
    engine::deliverInput(event, [](const std::string& name, const std::string& argument) {
        DeliverShellCallback(name, argument);
    });
}

engine::InputEvent eventOf(engine::InputKind kind) {
    engine::InputEvent event;
    event.kind = kind;
    return event;
}

// The lifecycle in the trace, so that a run shows where the activity paused it.
void traceLifecycle(const game_trace::Kind& kind, std::optional<bool> stored = std::nullopt) {
    engine::Trace& trace = game().context->trace();
    if (!trace.enabled()) return;
    engine::TraceEvent event(kind);
    if (stored) event.add("stored", *stored);
    trace.record(event);
}

// Swaps the queue out under the lock and runs the calls after releasing it, because calls such as
// pause() and endGame() lock the same mutex. They run in order of arrival; one queued meanwhile
// from another thread waits for the next frame.
void runQueued() {
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard lock(state().mutex);
        calls.swap(state().queue);
    }
    for (auto& call : calls) call();
}

// Gives the scene manager its size and view, and a headless renderer when drawing is on. Without
// drawing it succeeds with no render backend; it fails only when the renderer cannot be made.
bool makeSurface(const PhoneGameSettings& settings, engine::Context& context) {
    engine::SceneManager& scenes = context.sceneManager();
    scenes.setFrameSize(
        engine::Size(static_cast<float>(settings.width), static_cast<float>(settings.height)));
    scenes.setOpenGLView(engine::GLView::create("Marevelle"));
    scenes.setDrawingEnabled(settings.draw);
    if (!settings.draw) return true;
    engine::Renderer::Options surface;
    surface.mode = engine::Renderer::Mode::Headless;
    surface.width = settings.width;
    surface.height = settings.height;
    surface.gl = scenes.getGLContextAttrs();
    auto renderer = engine::Renderer::create(surface);
    if (!renderer) return false;
    // The renderer's own pixel size replaces the requested one, and is read before the next line
    // moves the renderer away.
    scenes.setFrameSize(renderer->frameSizeInPixels());
    scenes.setRenderBackend(std::move(renderer));
    return true;
}

// Also cleans up after a failed start, so the application, the driver and even the context may be
// missing here. The flush comes first, while the context that owns the store still exists.
void endGame() {
    Game& current = game();
    if (current.application && current.context->store().hasUnflushedChanges())
        current.context->store().flush();
    current.driver.reset();
    if (current.context) current.context->sceneManager().end();
    current.application.reset();
    current.context.reset();
    // Resets the pause flags and endFrame too, so the next game starts unpaused and with no end
    // set.
    current = Game{};
    // Locked only after the teardown, during which running() still answers true. Clearing the
    // queue keeps calls meant for this game from reaching the next one.
    std::lock_guard lock(state().mutex);
    state().renderThread = std::thread::id();
    state().queue.clear();
}

}  // namespace

// A default thread id stands for no game, so this is already true while surfaceCreated is still
// launching.
bool running() {
    std::lock_guard lock(state().mutex);
    return state().renderThread != std::thread::id();
}

bool surfaceCreated(const PhoneGameSettings& settings) {
    if (running()) {
        engine::logError("phone: the surface was made again while a game runs; the running game goes on");
        return false;
    }
    {
        // Claimed before anything is made: from here calls from other threads are queued until the
        // first drawFrame, and calls on this thread run at once.
        std::lock_guard lock(state().mutex);
        state().renderThread = std::this_thread::get_id();
    }
    Game& current = game();
    current.context = std::make_unique<engine::Context>();
    engine::Context& context = *current.context;
    context.log().setEcho(true);
    context.random().seed(settings.seed ? settings.seed : engine::Random::systemSeed());
    context.files().setSearchPaths({settings.assetsDirectory});
    context.files().setWritablePath(settings.dataDirectory);
    context.deviceLanguage().setOverride(settings.language);
    if (!settings.traceFile.empty() && !context.trace().openFile(settings.traceFile)) {
        endGame();
        return false;
    }
    // The hook hands the log tag and store name to the current context, so the context has to be
    // made before it.
    current.application.reset(marevelle_app_init(nullptr));
    // Comes before makeSurface, which copies the scene manager's GL attributes into the renderer's
    // options.
    current.application->initGLContextAttrs();
    if (!makeSurface(settings, context) || !current.application->applicationDidFinishLaunching()) {
        engine::logError("phone: the game did not start");
        endGame();
        return false;
    }
    PhoneFrameDriverFactory factory;
    {
        // Copied under the lock and called without it, so the factory may itself use functions
        // that lock. A factory set after this point applies to the next game only.
        std::lock_guard lock(state().mutex);
        factory = state().driverFactory;
    }
    if (factory) current.driver = factory(context, [](const engine::InputEvent& event) { deliver(event); });
    engine::log("phone: the game runs on its render thread (%d x %d, %s)", settings.width, settings.height,
                settings.draw ? "drawing" : "not drawing");
    return true;
}

// Queued calls run before the pause check, so a queued resume lets this same frame run and a
// queued destroy ends the game first. A true result asks the shell to go on, even when no frame
// was run.
bool drawFrame() {
    if (!running()) return false;
    if (!onThisThread()) {
        engine::logError("phone: a frame was asked for off the render thread; not run");
        return true;
    }
    runQueued();
    Game& current = game();
    if (!current.context) return false;  // a queued destroy ended it
    if (current.paused) {
        if (!current.pausedFrameLogged) engine::log("phone: a frame was asked for while paused; not run");
        current.pausedFrameLogged = true;
        return true;
    }
    engine::SceneManager& scenes = current.context->sceneManager();
    if (current.driver) current.driver->beforeFrame();
    scenes.mainLoop(static_cast<float>(scenes.getAnimationInterval()));
    // endFrame is set once, 0 meaning not yet. If the driver finishes at frame 500, endFrame
    // becomes 680 and drawFrame returns false from frame 680 on; the game itself stays until
    // destroy.
    if (current.driver && current.driver->finished() && current.endFrame == 0)
        current.endFrame = scenes.getTotalFrames() + kFramesAfterDriver;
    return current.endFrame == 0 || scenes.getTotalFrames() < current.endFrame;
}

// Off the render thread this only queues itself and returns false, as the store's outcome is not
// yet known. With no game, onRenderThread logs and drops it.
bool pause() {
    if (!running() || !onThisThread()) {
        onRenderThread("pause", [] { pause(); });
        return false;
    }
    Game& current = game();
    // A repeated pause sends no second Background event and only reports whether the store is on
    // disk.
    if (current.paused) return !current.context->store().hasUnflushedChanges();
    current.paused = true;
    current.pausedFrameLogged = false;
    // Delivered before the store is looked at, so that what the game saves on going to the
    // background is flushed as well.
    deliver(eventOf(engine::InputKind::Background));
    engine::KeyValueStore& store = current.context->store();
    if (store.hasUnflushedChanges()) store.flush();
    const bool stored = !store.hasUnflushedChanges();
    traceLifecycle(game_trace::kPhonePause, stored);
    return stored;
}

// Does nothing unless the game is paused, so each Foreground event answers an earlier Background
// one.
void resume() {
    onRenderThread("resume", [] {
        Game& current = game();
        if (!current.paused) return;
        current.paused = false;
        traceLifecycle(game_trace::kPhoneResume);
        deliver(eventOf(engine::InputKind::Foreground));
    });
}

// The shell reports one key event, so the press and the release are delivered together, with no
// frame between them.
void backKey() {
    onRenderThread("the back key", [] {
        engine::InputEvent event = eventOf(engine::InputKind::KeyPressed);
        event.key = engine::KeyCode::Back;
        deliver(event);
        event.kind = engine::InputKind::KeyReleased;
        deliver(event);
    });
}

void touch(int phase, float x, float y) {
    static constexpr engine::InputKind kPhases[] = {
        engine::InputKind::TouchBegan, engine::InputKind::TouchMoved, engine::InputKind::TouchEnded,
        engine::InputKind::TouchCancelled};
    // Keeps the index inside kPhases, where for example phase 2 picks TouchEnded.
    if (phase < 0 || phase > 3) {
        engine::logError("phone: a touch of unknown phase %d; dropped", phase);
        return;
    }
    onRenderThread("a touch", [kind = kPhases[phase], x, y] {
        engine::InputEvent event = eventOf(kind);
        event.view = {x, y};
        deliver(event);
    });
}

// From another thread the game lives on until the next drawFrame, which ends it and returns false.
void destroy() {
    onRenderThread("destroy", [] {
        engine::log("phone: the activity is destroyed; the game ends");
        endGame();
    });
}

// Checks the thread and queues under one lock, so the game cannot end between the two. True means
// run or queued, not necessarily finished.
bool onRenderThread(const char* what, std::function<void()> call) {
    std::unique_lock lock(state().mutex);
    if (state().renderThread == std::thread::id()) {
        lock.unlock();
        engine::log("phone: %s arrived with no game running; dropped", what);
        return false;
    }
    if (state().renderThread != std::this_thread::get_id()) {
        state().queue.push_back(std::move(call));
        return true;
    }
    // Released before the call, which may lock the same mutex again.
    lock.unlock();
    call();
    return true;
}

void setFrameDriverFactory(PhoneFrameDriverFactory factory) {
    std::lock_guard lock(state().mutex);
    state().driverFactory = std::move(factory);
}

}  // namespace phone
