// What mixing costs: 16 effects plus the music at 44.1 kHz stereo, reported as the share of one core
// that one second of audio takes ("core_percent"; the aim is under 1); and what the frame that starts
// an effect costs, its file decoded in the play or ahead of it on the decode worker.
//   build/bench/audio/bench_audio --benchmark_filter=Mix
//   build-rel/bench/audio/bench_audio --benchmark_filter=EffectStartFrame
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/Mixer.h"
#include "engine/context/Context.h"
#include "engine/files/FileUtils.h"

namespace {

constexpr int kRate = 44100;
constexpr int kEffects = 16;

std::shared_ptr<const engine::Sound> toneSound(int channels, double seconds, double frequency) {
    auto sound = std::make_shared<engine::Sound>();
    sound->channels = channels;
    const auto frames = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < frames; ++i) {
        const auto sample =
            static_cast<int16_t>(8000 * std::sin(2 * M_PI * frequency * static_cast<double>(i) / kRate));
        for (int c = 0; c < channels; ++c) sound->samples.push_back(sample);
    }
    return sound;
}

// One second of audio is kRate frames; "core_percent" = 100 * CPU time / audio time.
void reportCoreShare(benchmark::State& state, size_t framesPerIteration) {
    const double audioSeconds = static_cast<double>(framesPerIteration) / kRate;
    state.counters["core_percent"] = benchmark::Counter(
        audioSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The mixer alone, one block the size of one frame of the game (1/60 s).
void MixSixteenEffectsAndMusic(benchmark::State& state) {
    std::vector<engine::Voice> voices;
    for (int i = 0; i < kEffects; ++i) {
        engine::Voice voice;
        voice.id = static_cast<unsigned>(i + 1);
        voice.sound = toneSound(i % 2 ? 2 : 1, 0.5 + 0.1 * i, 200 + 50 * i);
        voice.loop = true;
        voice.gain = 0.1f;
        voices.push_back(voice);
    }
    engine::Voice music;
    music.sound = toneSound(2, 30.0, 110);
    music.loop = true;
    music.music = true;
    voices.push_back(music);
    const size_t frames = kRate / 60;
    std::vector<float> out(frames * 2);
    engine::Limiter limiter(kRate);
    for (auto _ : state) {
        engine::mixVoices(voices, engine::MixLevels{}, out, limiter);
        benchmark::DoNotOptimize(out.data());
    }
    reportCoreShare(state, frames);
}
BENCHMARK(MixSixteenEffectsAndMusic);

// The whole engine on the frame clock, with decoded fixture files: what a game frame pays for audio.
void MixEngineFrameSixteenEffectsAndMusic(benchmark::State& state) {
    engine::Context context;
    context.log().setEcho(false);
    context.files().setSearchPaths({AUDIO_FIXTURES_DIR});
    engine::AudioEngine audio(context.files());
    audio.playBackgroundMusic("music 1s.mp3", true);
    for (int i = 0; i < kEffects; ++i) audio.playEffect(i % 2 ? "tone 3s.mp3" : "beep 0.25s.mp3", true);
    for (auto _ : state) audio.advance(1.0 / 60.0);
    reportCoreShare(state, kRate / 60);
}
BENCHMARK(MixEngineFrameSixteenEffectsAndMusic);

// What the frame that starts an effect pays for it ("frame_us": the play and that frame's mix), the file
// decoded in the play itself (no worker: how every effect started before scenes asked for them ahead)
// or decoded ahead on the worker, and the decoded samples the effect keeps ("decoded_kb").
void EffectStartFrame(benchmark::State& state) {
    const bool ahead = state.range(0) != 0;
    engine::Context context;
    context.log().setEcho(false);
    context.files().setSearchPaths({AUDIO_FIXTURES_DIR});
    engine::AudioEngine audio(context.files());
    audio.setDecodeWorkers(ahead ? 1 : 0);
    double frameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        audio.unloadEffect("tone 3s.mp3");
        audio.stopAllEffects();
        if (ahead) {
            audio.decodeEffectAhead("tone 3s.mp3");
            audio.waitForDecodes(10);  // the frames between the scene's build and the play
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        audio.playEffect("tone 3s.mp3");
        audio.advance(1.0 / 60.0);
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frame_us"] = 1e6 * frameSeconds / static_cast<double>(state.iterations());
    state.counters["decoded_kb"] = static_cast<double>(audio.cachedSoundBytes()) / 1024.0;
}
BENCHMARK(EffectStartFrame)->ArgName("ahead")->Arg(0)->Arg(1);

}  // namespace
