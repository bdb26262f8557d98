/*
 * Expands a 64-bit seed into a repeatable stream of 32-bit values, and serves arc4random() from
 * the generator last given to setCurrentRandom. That pointer is not owned, so the generator must
 * outlive its registration.
 */
#include "engine/base/Random.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/base/Current.h"

namespace engine {

namespace {
uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::reseed(uint64_t value) {
    // Each call advances value by reference, and distinct inputs mix to distinct outputs, so the
    // words can't both be zero, a state next() would never leave.
    state_[0] = splitMix(value);
    state_[1] = splitMix(value);
}

uint64_t Random::systemSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// xorshift128+: fast, small state, good enough for games.
uint32_t Random::next() {
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

namespace {
Random* currentRandom = nullptr;
}

void setCurrentRandom(Random* random) {
    currentRandom = random;
}

uint32_t arc4random() {
    if (!currentRandom) {
        std::fputs("engine: arc4random() was called with no engine context; make one first\n", stderr);
        std::abort();
    }
    return currentRandom->next();
}

}  // namespace engine
