// The SDL2 audio output: a stereo float device at a fixed rate that pulls mixed frames from a callback
// on SDL's audio thread. SDL converts to whatever the hardware wants.
// Depends on: SDL2.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace engine {

class SdlAudioDevice {
public:
    // Fills the span (interleaved stereo, -1..1); runs on the audio thread.
    using Pull = std::function<void(std::span<float>)>;

    // Opens the default output at sampleRate and starts pulling; null (and logged) when there is none.
    static std::unique_ptr<SdlAudioDevice> open(int sampleRate, Pull pull);
    // Stops the device; no pull runs after it returns.
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

private:
    explicit SdlAudioDevice(Pull pull) : pull_(std::move(pull)) {}
    static void callback(void* userdata, uint8_t* stream, int length);

    Pull pull_;
    uint32_t device_ = 0;
};

}  // namespace engine
