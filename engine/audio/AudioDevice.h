// A sound output that pulls the mix from a callback on its own thread, at the rate it was opened with
// (interleaved stereo floats, -1..1). The platform makes it (the desktop's SDL device, a phone's audio
// stream); the audio engine only pulls through it. Destroying it stops it: no pull runs afterwards.
// Depends on: nothing but the standard library.
#pragma once

#include <functional>
#include <memory>
#include <span>

namespace engine {

class AudioDevice {
public:
    // Fills the span; runs on the device's thread.
    using Pull = std::function<void(std::span<float>)>;
    // Opens the platform's default output at the rate and starts pulling; null (logged) when there is none.
    using Opener = std::function<std::unique_ptr<AudioDevice>(int sampleRate, Pull pull)>;

    virtual ~AudioDevice() = default;
};

}  // namespace engine
