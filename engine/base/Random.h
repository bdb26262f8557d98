// The seeded uniform 32-bit random source of the engine context. Normal runs seed it from the system;
// tests and replays seed it with a fixed number, so the same inputs give the same game.
// Depends on: nothing but the standard library.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x9e3779b97f4a7c15ull) { reseed(seed); }
    void seed(uint64_t value) { reseed(value); }
    // A seed from the system's entropy source.
    static uint64_t systemSeed();
    // The next uniform 32-bit value.
    uint32_t next();
    // A uniform float in [0, 1).
    float nextFloat() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    // A uniform float in [-1, 1).
    float nextMinus1To1() { return nextFloat() * 2.0f - 1.0f; }

private:
    void reseed(uint64_t value);
    uint64_t state_[2] = {};
};

// The game's name for the engine's random source: a uniform 32-bit value from the current context's
// seeded generator. (The C library's own arc4random is not seeded, so the game calls this one.)
uint32_t arc4random();

}  // namespace engine
