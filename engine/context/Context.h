// The one engine context: every engine service lives here, and the game reaches it through the
// process-wide accessor `engine::context()`. The harness makes a fresh context for every test, so no
// state leaks between tests. Exactly one context is current at a time.
// This header names every service but includes only the core's: a module reaches through it the
// services of its own layer or below, and includes their headers itself (engine/Layers.cmake).
// Context.cpp, at the top of the engine, makes and tears down the services.
// Depends on: base, log.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"

namespace engine {

class FileUtils;
class DeviceLanguage;
class Scheduler;
class ActionManager;
class EventDispatcher;
class SceneHost;
class SceneManager;
class TextureCache;
class ImageDecoder;
class AudioEngine;
class KeyValueStore;
class SkeletonDataCache;
class Application;

// The store's file name in the data directory until the game names its own.
inline constexpr const char* kDefaultStoreFileName = "store.plist";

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
    // Asset search paths (none until the platform sets the app package's folder) and the data folder.
    FileUtils& files() { return *files_; }
    // The device language code (the launcher's --lang overrides the environment).
    DeviceLanguage& deviceLanguage() { return *deviceLanguage_; }
    AutoreleasePool& pool() { return pool_; }
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actions() { return *actions_; }
    EventDispatcher& events() { return *events_; }
    // The scene manager as the scene graph and input see it.
    SceneHost& sceneHost() { return *sceneHost_; }
    SceneManager& sceneManager() { return *sceneManager_; }
    TextureCache& textures() { return *textures_; }
    // The workers that decode the texture cache's pictures (ImageDecoder::defaultWorkerCount of them);
    // joined when the context goes.
    ImageDecoder& imageDecoder() { return *imageDecoder_; }
    // Before the first picture is loaded: a decoder of so many workers instead (tests pick the count
    // the machine would not).
    void setImageDecoderWorkers(int workers);
    // Headless until the launcher opens the device.
    AudioEngine& audio() { return *audio_; }
    // Opened on first use, in the writable directory as it is then, under the store file name.
    KeyValueStore& store();
    // The name of the store's file in the data directory; set it before the store is first used.
    void setStoreFileName(std::string name) { storeFileName_ = std::move(name); }
    const std::string& storeFileName() const { return storeFileName_; }
    // The skeleton data the skeleton nodes share.
    SkeletonDataCache& skeletonDataCache() { return *skeletonDataCache_; }
    // The application that runs in this context (it registers itself when made), or null.
    Application* application() const { return application_; }
    void setApplication(Application* application) { application_ = application; }

private:
    // Set by the constructor and cleared by the destructor.
    static void setCurrent(Context* context);

    // Declared first so they outlive everything that logs while it is torn down.
    Log log_;
    Trace trace_;
    Random random_;
    std::unique_ptr<FileUtils> files_;
    std::unique_ptr<DeviceLanguage> deviceLanguage_;
    AutoreleasePool pool_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<SceneManager> sceneManager_;
    SceneHost* sceneHost_ = nullptr;
    std::unique_ptr<ImageDecoder> imageDecoder_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<AudioEngine> audio_;
    std::string storeFileName_ = kDefaultStoreFileName;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<SkeletonDataCache> skeletonDataCache_;
    Application* application_ = nullptr;
};

// The current context; the game calls this from everywhere. With no context it prints why and aborts.
Context& context();

}  // namespace engine
