// The one engine context: every engine service lives here, and the game reaches it through the
// process-wide accessor `engine::context()`. The harness makes a fresh context for every test, so no
// state leaks between tests. Exactly one context is current at a time.
// Depends on: every engine service module.
#pragma once

#include <memory>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/DeviceLanguage.h"

namespace engine {

class Scheduler;
class ActionManager;
class EventDispatcher;
class SceneManager;
class TextureCache;
class AudioEngine;
class KeyValueStore;

class Context {
public:
    // Makes a context and makes it current; only one may exist at a time.
    Context();
    // Tears down scenes and services, drains the pool and clears the current context.
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The current context, or null when none exists.
    static Context* currentOrNull();
    // The current context's trace when something listens to it, else null: callers skip building events.
    static Trace* listeningTrace();

    Log& log() { return log_; }
    Trace& trace() { return trace_; }
    Random& random() { return random_; }
    FileUtils& files() { return files_; }
    // The device language code (the launcher's --lang overrides the environment).
    DeviceLanguage& deviceLanguage() { return deviceLanguage_; }
    AutoreleasePool& pool() { return pool_; }
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actions() { return *actions_; }
    EventDispatcher& events() { return *events_; }
    SceneManager& sceneManager() { return *sceneManager_; }
    TextureCache& textures() { return *textures_; }
    // Headless until the launcher opens the device.
    AudioEngine& audio() { return *audio_; }
    // Opened on first use, in the writable directory as it is then.
    KeyValueStore& store();

private:
    // Declared first so they outlive everything that logs while it is torn down.
    Log log_;
    Trace trace_;
    Random random_;
    FileUtils files_;
    DeviceLanguage deviceLanguage_;
    AutoreleasePool pool_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<SceneManager> sceneManager_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<KeyValueStore> store_;
};

// The current context; the game calls this from everywhere. Calling it with no context is a bug.
Context& context();

}  // namespace engine
