#include "engine/context/Context.h"

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

namespace {
Context* current = nullptr;
}

Context::Context() {
    if (current) logError("a second engine context was made while one exists; the newest one is current");
    current = this;
    random_.seed(Random::systemSeed());
    files_.setSearchPaths({MARVELLE_ASSETS_DIR});
    scheduler_ = std::make_unique<Scheduler>();
    actions_ = std::make_unique<ActionManager>();
    events_ = std::make_unique<EventDispatcher>();
    sceneManager_ = std::make_unique<SceneManager>();
    textures_ = std::make_unique<TextureCache>();
    audio_ = std::make_unique<AudioEngine>(files_);
}

Context::~Context() {
    // Scenes first (they reach every service as they exit), then what they released.
    sceneManager_->end();
    pool_.drain();
    events_->removeAllListeners();
    actions_->removeAllActions();
    pool_.drain();
    // From here on nothing is current: late destructors skip the services being torn down.
    if (current == this) current = nullptr;
    sceneManager_.reset();
    actions_.reset();
    events_.reset();
    scheduler_.reset();
}

KeyValueStore& Context::store() {
    if (!store_) {
        const std::string folder = files_.getWritablePath();
        std::string path = folder.empty() ? std::string() : folder + std::string(kStoreFileName);
        store_ = std::make_unique<KeyValueStore>(std::move(path));
    }
    return *store_;
}

Context* Context::currentOrNull() {
    return current;
}

Trace* Context::listeningTrace() {
    return current && current->trace_.enabled() ? &current->trace_ : nullptr;
}

Context& context() {
    return *current;
}

}  // namespace engine
