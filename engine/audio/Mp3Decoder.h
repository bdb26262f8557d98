// MP3 decoding (libmpg123) of a whole file held in memory, and the linear resampler that brings a
// decoded sound to the output rate.
// Depends on: audio/Mixer (Sound), libmpg123.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

// The whole file decoded, mono or stereo, resampled to outputRate (frames per second). Null when the
// bytes hold no decodable MP3 audio; `error` (may be null) then gets a short reason.
std::shared_ptr<const Sound> decodeMp3(std::span<const unsigned char> bytes, int outputRate,
                                       std::string* error);

// Interleaved 16-bit audio from one rate to another by linear interpolation (a copy when equal).
std::vector<int16_t> resampleLinear(const std::vector<int16_t>& samples, int channels, int fromRate,
                                    int toRate);

}  // namespace engine
