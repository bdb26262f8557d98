// The context's maker: the one place that builds and tears down every service.
// Depends on: every engine module below it.
#include "engine/context/Context.h"

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/SceneManager.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/SdlAudioDevice.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Texture.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/skeleton/SkeletonLoader.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

Context::Context() {
    if (currentOrNull())
        logError("a second engine context was made while one exists; the newest one is current");
    setCurrent(this);
    random_.seed(Random::systemSeed());
    files_ = std::make_unique<FileUtils>();
    deviceLanguage_ = std::make_unique<DeviceLanguage>();
    scheduler_ = std::make_unique<Scheduler>();
    actions_ = std::make_unique<ActionManager>();
    events_ = std::make_unique<EventDispatcher>();
    sceneManager_ = std::make_unique<SceneManager>();
    sceneHost_ = sceneManager_.get();
    imageDecoder_ = std::make_unique<ImageDecoder>();
    textures_ = std::make_unique<TextureCache>();
    audio_ = std::make_unique<AudioEngine>(*files_);
    audio_->setDeviceOpener(&SdlAudioDevice::open);
    // Wherever pictures may be decoded off the frame thread, one thread decodes the effects and one mixes
    // the headless sound.
    const bool threads = ImageDecoder::defaultWorkerCount() > 0;
    audio_->setDecodeWorkers(threads ? 1 : 0);
    audio_->setMixThread(threads);
    skeletonDataCache_ = std::make_unique<SkeletonDataCache>();
}

void Context::setImageDecoderWorkers(int workers) {
    imageDecoder_ = std::make_unique<ImageDecoder>(workers);
}

Context::~Context() {
    // Scenes first (they reach every service as they exit), then what they released.
    sceneManager_->end();
    pool_.drain();
    events_->removeAllListeners();
    actions_->removeAllActions();
    pool_.drain();
    // From here on nothing is current: late destructors skip the services being torn down.
    if (currentOrNull() == this) setCurrent(nullptr);
    sceneHost_ = nullptr;
    sceneManager_.reset();
    actions_.reset();
    events_.reset();
    scheduler_.reset();
}

KeyValueStore& Context::store() {
    if (!store_) {
        const std::string folder = files_->getWritablePath();
        if (folder.empty()) {
            logError(
                "store: the data folder \"%s\" cannot be made or is not a folder; values are kept in "
                "memory only",
                files_->writablePathSetting().c_str());
        }
        std::string path = folder.empty() ? std::string() : folder + storeFileName_;
        store_ = std::make_unique<KeyValueStore>(std::move(path));
    }
    return *store_;
}

}  // namespace engine
