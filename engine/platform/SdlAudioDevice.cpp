// Depends on: platform/SdlAudioDevice, log, SDL2.
#include "engine/platform/SdlAudioDevice.h"

#include <SDL.h>

#include "engine/log/Log.h"

namespace engine {

// Opens the default output through SDL and feeds it from the pull function. SDL gets the object's
// address as userdata before the output opens, and the static callback turns it back into the
// object. The output opens paused, so no pull comes before the final unpause.
std::unique_ptr<AudioDevice> SdlAudioDevice::open(int sampleRate, Pull pull) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError("audio: cannot start SDL audio: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(std::move(pull)));
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioDevice::callback;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device->device_ == 0) {
        logError("audio: cannot open an audio output device: %s", SDL_GetError());
        // Done here because the destructor returns early while device_ is 0, so the init would
        // otherwise stay unmatched.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::callback(void* userdata, uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    // length counts bytes: 1024 stereo frames are 8192 bytes, so the span holds 2048 floats.
    self->pull_(
        std::span<float>(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / sizeof(float)));
}

}  // namespace engine
