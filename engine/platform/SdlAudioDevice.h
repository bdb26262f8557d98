// The SDL2 audio output: a stereo float device at a fixed rate that pulls mixed frames from a callback
// on SDL's audio thread. SDL converts to whatever the hardware wants. The context's maker hands its
// opener to the audio engine.
// Depends on: audio/AudioDevice, SDL2 (in the .cpp).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    // Opens the default output at sampleRate and starts pulling; null (and logged) when there is none.
    static std::unique_ptr<AudioDevice> open(int sampleRate, Pull pull);
    // Stops the device; no pull runs after it returns.
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

private:
    explicit SdlAudioDevice(Pull pull) : pull_(std::move(pull)) {}
    static void callback(void* userdata, uint8_t* stream, int length);

    Pull pull_;
    uint32_t device_ = 0;
};

}  // namespace engine
