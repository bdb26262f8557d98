// The audio engine on the frame clock, checked on the captured mix. Fixtures (see fixtures/make_fixtures.sh):
// "tone 3s.mp3" 3.0 s of 440 Hz at half level (mono 8 kHz), "beep 0.25s.mp3" a 0.1 s beep then 0.15 s of
// silence (stereo 44.1 kHz), "music 1s.mp3" 1.0 s of 220 Hz (mono 22.05 kHz).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/context/Context.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/SdlAudioDevice.h"

namespace {

// Drives audio engines one frame at a time and checks three things they leave behind: the captured
// samples, the trace lines and the logged errors. In run() a test's callback acts at the start of
// a frame and the engine then mixes that frame, so an action's time in the mix is its frame number
// divided by 60. Many tests make a plain run first and compare a second one with it sample for
// sample. Engines come and go within a test, but the log and the trace belong to the fixture's
// context and gather lines until they are cleared.
constexpr int kRate = 44100;
constexpr int kFramesPerSecond = 60;
const std::string kTone = "tone 3s.mp3";
const std::string kBeep = "beep 0.25s.mp3";
const std::string kMusic = "music 1s.mp3";

using Samples = std::vector<float>;

// Root mean square of both channels over [from, to) seconds.
double rms(const Samples& samples, double from, double to) {
    // Seconds are rounded to a frame before doubling, so the index falls on the first sample of a
    // stereo pair: 0.5 s is frame 22050, index 44100.
    const auto first = static_cast<size_t>(std::lround(from * kRate)) * 2;
    const auto last = std::min(samples.size(), static_cast<size_t>(std::lround(to * kRate)) * 2);
    // A range with nothing in it counts as silence, which also keeps the division below from being
    // by zero.
    if (last <= first) return 0;
    double sum = 0;
    for (size_t i = first; i < last; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(last - first));
}

// The samples of [from, from + length) seconds.
Samples slice(const Samples& samples, double from, double length) {
    const auto first = static_cast<size_t>(std::lround(from * kRate)) * 2;
    const auto count = static_cast<size_t>(std::lround(length * kRate)) * 2;
    // A range that runs past the end gives an empty result, not a shorter one. Two such slices
    // compare equal, so a test has to keep its ranges inside both mixes.
    if (first + count > samples.size()) return {};
    return Samples(samples.begin() + static_cast<long>(first),
                   samples.begin() + static_cast<long>(first + count));
}

class AudioEngineTest : public ::testing::Test {
protected:
    AudioEngineTest() {
        context_.log().setEcho(false);
        context_.log().setCapture(true);
        context_.trace().setCapture(true);
        context_.audio().setDecodeWorkers(0);  // every play decodes in its call, as run()'s engines do
        // With the scratch folder on the search path, tests can play files they write there by
        // bare name, just like the fixtures.
        context_.files().setSearchPaths({AUDIO_FIXTURES_DIR, scratch_.string()});
        std::filesystem::create_directories(scratch_);
    }
    ~AudioEngineTest() override {
        // The error_code form reports a failed removal without throwing, which matters because an
        // exception leaving a destructor ends the process.
        std::error_code error;
        std::filesystem::remove_all(scratch_, error);
    }

    // A fresh engine run on the frame clock: `onFrame(f)` runs at the start of frame f (time f / 60 s),
    // then the frame's 1/60 s is mixed. Returns the whole captured mix.
    Samples run(int frames, const std::function<void(engine::AudioEngine&, int)>& onFrame) {
        // Voices, volumes and captured samples start from nothing in each run, but the trace and
        // log do not: a test that counts lines over several runs must clear them or expect the
        // sum.
        engine::AudioEngine audio(context_.files());
        audio.setMixThread(mixThread_);
        audio.setMixUnheard(unheard_);
        if (!unheard_) audio.setCapture(true);
        for (int frame = 0; frame < frames; ++frame) {
            onFrame(audio, frame);
            // One step is 44100 / 60 = 735 stereo frames, so a run of 60 frames captures 88200
            // samples.
            audio.advance(1.0 / kFramesPerSecond);
        }
        // Empty when unheard_ is set, because capture was then not turned on.
        return audio.capturedSamples();
    }

    size_t errorCount() const {
        size_t n = 0;
        // The cast lets this const method reach log(); the lines are only read.
        for (const auto& line : const_cast<engine::Context&>(context_).log().lines()) {
            if (line.priority == engine::LogPriority::Error) ++n;
        }
        return n;
    }

    std::vector<std::string> traceTexts() {
        std::vector<std::string> texts;
        for (const auto& line : context_.trace().lines()) texts.push_back(line.text());
        return texts;
    }

    engine::Context context_;
    bool mixThread_ = false;  // run()'s engines mix on the frame thread unless a test says otherwise
    bool unheard_ = false;    // ... and capture their mix unless it is to go unheard
    // The process id keeps test processes running side by side out of each other's folder, which
    // the destructor deletes whole.
    std::filesystem::path scratch_ =
        std::filesystem::temp_directory_path() / ("marevelle-audio-" + std::to_string(::getpid()));
};

TEST_F(AudioEngineTest, FixturesDecodeToTheirLengthAtTheOutputRateAndPitch) {
    struct Case {
        std::string file;
        double seconds;
    };
    for (const Case& c : {Case{kTone, 3.0}, Case{kBeep, 0.25}, Case{kMusic, 1.0}}) {
        engine::AudioEngine audio(context_.files());
        const unsigned id = audio.playEffect(c.file);
        ASSERT_NE(id, 0u) << c.file;
        const auto frames = static_cast<size_t>(std::lround(c.seconds * kRate));
        // Brackets the end to within two frames on either side. The 0.25 s beep is 11025 frames:
        // it must still be active after 11023 and be gone after 11027.
        audio.advanceFrames(frames - 2);
        EXPECT_TRUE(audio.isEffectActive(id)) << c.file;
        audio.advanceFrames(4);
        EXPECT_FALSE(audio.isEffectActive(id)) << c.file;
    }
    // Resampled from 8 kHz, the tone keeps its 440 Hz: 880 sign changes a second.
    const Samples mix = run(60, [](engine::AudioEngine& audio, int frame) {
        if (frame == 0) audio.playEffect(kTone);
    });
    int crossings = 0;
    // Steps by two to stay on one channel. A sine changes sign twice a cycle, and the tolerance of
    // 4 leaves room for the start and end of the second.
    for (size_t i = 2; i < mix.size(); i += 2) crossings += (mix[i - 2] < 0) != (mix[i] < 0);
    EXPECT_NEAR(crossings, 880, 4);
    // A sine's RMS is its peak over the square root of two, so half level gives about 0.354. The
    // window leaves out the first and last tenth of the second.
    EXPECT_NEAR(rms(mix, 0.1, 0.9), 0.5 / std::sqrt(2.0), 0.02);
}

TEST_F(AudioEngineTest, SoundStartedAtHalfASecondAndStoppedAtOneIsSilentFromThenOn) {
    unsigned id = 0;
    const Samples mix = run(120, [&](engine::AudioEngine& audio, int frame) {
        // Frame 30 is 0.5 s and frame 60 is 1.0 s. Both calls come before their frame is mixed, so
        // the silences checked below can be exact zeros with no partly filled frame at the
        // borders.
        if (frame == 30) id = audio.playEffect(kTone);
        if (frame == 60) audio.stopEffect(id);
    });
    // 120 frames are 2 s: 2 channels times 2 s times 44100.
    ASSERT_EQ(mix.size(), 2u * 2 * kRate);
    EXPECT_EQ(rms(mix, 0.0, 0.5), 0.0);
    EXPECT_GT(rms(mix, 0.5, 1.0), 0.3);
    EXPECT_EQ(rms(mix, 1.0, 2.0), 0.0);
    const auto lines = traceTexts();
    // The trace must hold these two lines and no more, so a stopped sound may not report an end as
    // well.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "effect start id=" + std::to_string(id) + " file=\"tone 3s.mp3\" loop=false");
    EXPECT_EQ(lines[1], "effect stop id=" + std::to_string(id) + " by=stop");
}

TEST_F(AudioEngineTest, LoopingSoundRepeatsAndAOneShotPlaysOnce) {
    for (bool loop : {true, false}) {
        const Samples mix = run(60, [&](engine::AudioEngine& audio, int frame) {
            if (frame == 0) audio.playEffect(kBeep, loop);
        });
        for (int k = 0; k < 4; ++k) {
            // Pass k of the loop starts at 0.25 * k seconds. The first window lies inside the 0.1
            // s beep and the second inside the silence after it, each kept clear of the edges
            // where decoding and resampling can smear the sound.
            const double start = 0.25 * k;
            // The one-shot is heard in pass 0 alone; later passes must be quiet for it.
            const bool heard = loop || k == 0;
            EXPECT_EQ(rms(mix, start + 0.01, start + 0.09) > 0.2, heard) << "loop " << loop << " pass " << k;
            EXPECT_LT(rms(mix, start + 0.13, start + 0.24), 0.01) << "loop " << loop << " pass " << k;
        }
    }
}

TEST_F(AudioEngineTest, EffectsVolumeZeroSilencesPlayingSoundsAndOneBringsThemBack) {
    // The reference: the same tone with the volume left alone. Both runs are 2 s, shorter than the
    // 3 s tone, so it sounds to the end of each.
    const Samples plain = run(120, [](engine::AudioEngine& audio, int frame) {
        if (frame == 0) audio.playEffect(kTone, false);
    });
    const Samples switched = run(120, [](engine::AudioEngine& audio, int frame) {
        if (frame == 0) audio.playEffect(kTone, false);
        if (frame == 30) audio.setEffectsVolume(0);
        if (frame == 60) audio.setEffectsVolume(1);
    });
    EXPECT_EQ(slice(switched, 0.0, 0.5), slice(plain, 0.0, 0.5));
    EXPECT_EQ(rms(switched, 0.5, 1.0), 0.0);
    // The sound ran on while silent, so it comes back exactly where it would be.
    EXPECT_EQ(slice(switched, 1.0, 1.0), slice(plain, 1.0, 1.0));
    // One line for each of the two volume calls; the plain run made none.
    EXPECT_EQ(context_.trace().count("volume effects"), 2u);
}

TEST_F(AudioEngineTest, EachVolumeActsOnItsOwnKindOnly) {
    const Samples mix = run(60, [](engine::AudioEngine& audio, int frame) {
        if (frame == 0) audio.playBackgroundMusic(kMusic, true);
        if (frame == 10) audio.setEffectsVolume(0);  // music still heard
        if (frame == 20) audio.setBackgroundMusicVolume(0);
        if (frame == 30) audio.playEffect(kTone);  // effects volume is 0
        if (frame == 40) audio.setEffectsVolume(1);
    });
    // Effects are muted here and the music is not, so what is heard is the music.
    EXPECT_GT(rms(mix, 10 / 60.0, 20 / 60.0), 0.3);
    // Covers two cases at once: both volumes are zero from frame 20, and the tone started at frame
    // 30 must stay silent because the volume set earlier holds for new sounds too.
    EXPECT_EQ(rms(mix, 20 / 60.0, 40 / 60.0), 0.0);
    // The music is still at zero, so this is the tone, started while muted and now audible.
    EXPECT_GT(rms(mix, 40 / 60.0, 1.0), 0.3);
}

TEST_F(AudioEngineTest, PauseAllHoldsEffectsWhereTheyAreAndResumeAllGoesOn) {
    const Samples plain = run(240, [](engine::AudioEngine& audio, int frame) {
        if (frame == 0) audio.playEffect(kTone);
    });
    unsigned id = 0;
    const Samples paused = run(240, [&](engine::AudioEngine& audio, int frame) {
        if (frame == 0) id = audio.playEffect(kTone);
        if (frame == 30) audio.pauseAllEffects();
        if (frame == 60) audio.resumeAllEffects();
        // In the plain run the tone would be over by frame 180, so being active here shows that
        // the pause moved its end.
        if (frame == 200) {  // 3.33 s: the tone ends half a second late
            EXPECT_TRUE(audio.isEffectActive(id));
        }
    });
    EXPECT_EQ(rms(paused, 0.5, 1.0), 0.0);
    // The pause lasted from 0.5 s to 1.0 s, so [1.0, 3.5) of this mix must equal [0.5, 3.0) of the
    // plain one. A single frame lost or repeated at the pause would break the equality.
    EXPECT_EQ(slice(paused, 1.0, 2.5), slice(plain, 0.5, 2.5));
    EXPECT_EQ(rms(paused, 3.5, 4.0), 0.0);
}

TEST_F(AudioEngineTest, PauseAllLeavesMusicAndNewEffectsPlaying) {
    const Samples mix = run(60, [](engine::AudioEngine& audio, int frame) {
        if (frame == 0) audio.playBackgroundMusic(kMusic, true);
        // The music plays muted at first, so the effects can be measured alone until frame 30.
        if (frame == 0) audio.setBackgroundMusicVolume(0);
        if (frame == 0) audio.playEffect(kTone);
        if (frame == 10) audio.pauseAllEffects();
        // Started after pauseAllEffects(), which holds the effects playing at the time of the call
        // and not those that come later.
        if (frame == 20) audio.playEffect(kTone);
        if (frame == 30) audio.setBackgroundMusicVolume(1);
        // Ends both the held tone and the new one, so the sound after this frame can only be
        // music.
        if (frame == 30) audio.stopAllEffects();
        if (frame == 40) {
            EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        }
    });
    // The first tone is held and the second has not begun, with the music muted.
    EXPECT_EQ(rms(mix, 10 / 60.0, 20 / 60.0), 0.0);
    EXPECT_GT(rms(mix, 20 / 60.0, 30 / 60.0), 0.3);
    EXPECT_GT(rms(mix, 30 / 60.0, 1.0), 0.3);  // the music alone
}

TEST_F(AudioEngineTest, StoppingAFinishedUnknownOrZeroIdChangesNothing) {
    unsigned beep = 0;
    unsigned tone = 0;
    // Shared by both runs so that they differ in the stops alone. The ids are captured by
    // reference and overwritten by the second run, so the trace checks at the end look at that
    // run's beep.
    auto start = [&](engine::AudioEngine& audio, int frame) {
        if (frame == 0) beep = audio.playEffect(kBeep);
        if (frame == 0) tone = audio.playEffect(kTone, true);
        if (frame == 0) audio.playBackgroundMusic(kMusic, true);
    };
    const Samples plain = run(60, start);
    const Samples stopped = run(60, [&](engine::AudioEngine& audio, int frame) {
        start(audio, frame);
        if (frame == 30) {
            // The beep lasts 15 frames, so it is long over. A failed ASSERT here leaves the
            // callback only; the run itself goes on.
            ASSERT_FALSE(audio.isEffectActive(beep));
            // A finished id, the id that stands for no sound, and one well past those this test
            // was given.
            for (unsigned id : {beep, 0u, tone + 1000}) audio.stopEffect(id);
            EXPECT_TRUE(audio.isEffectActive(tone));
            EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        }
    });
    // Equal samples show that neither the looping tone nor the music was disturbed by the three
    // calls.
    EXPECT_EQ(stopped, plain);
    EXPECT_EQ(context_.trace().count("effect stop id=" + std::to_string(beep) + " by=stop"), 0u);
    EXPECT_EQ(context_.trace().count("effect stop id=" + std::to_string(beep) + " by=end"), 1u);
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(AudioEngineTest, EffectIdsAreNonZeroAndNeverReused) {
    std::set<unsigned> seen;
    engine::AudioEngine first(context_.files());
    engine::AudioEngine second(context_.files());
    for (int i = 0; i < 20; ++i) {
        // Two engines take turns, so ids must differ between engines as well as within one.
        engine::AudioEngine& audio = i % 2 ? first : second;
        const unsigned id = audio.playEffect(kBeep);
        ASSERT_NE(id, 0u);
        // insert() reports false for a value already in the set, which is how a reused id shows
        // up.
        EXPECT_TRUE(seen.insert(id).second) << id;
        // Stopping some sounds on the way gives an engine the chance to hand a freed id out again,
        // which it must not do.
        if (i % 3 == 0) audio.stopEffect(id);
        if (i % 5 == 0) audio.stopAllEffects();
    }
}

TEST_F(AudioEngineTest, MissingOrUndecodableFileLogsOneErrorAndChangesNothing) {
    std::ofstream(scratch_ / "broken.mp3") << "this is not an mp3 file\n";
    // Opening the stream creates the file and nothing is put into it, so it exists with zero
    // bytes.
    std::ofstream(scratch_ / "empty.mp3").flush();
    auto start = [](engine::AudioEngine& audio, int frame) {
        if (frame == 0) audio.playEffect(kTone);
        if (frame == 0) audio.playBackgroundMusic(kMusic, true);
    };
    const Samples plain = run(60, start);
    // Three ways to fail: a file that is not found, one with bytes that are no MP3, and one with
    // no bytes.
    for (const std::string bad : {"no such sound.mp3", "broken.mp3", "empty.mp3"}) {
        // Without this the counts below would include the plain run and the earlier bad files.
        context_.log().clear();
        context_.trace().clear();
        const Samples tried = run(60, [&](engine::AudioEngine& audio, int frame) {
            start(audio, frame);
            if (frame == 30) {
                EXPECT_EQ(audio.playEffect(bad, true), 0u) << bad;
                // The track already playing must survive a failed attempt to replace it, so the
                // new file has to prove usable before the old one is stopped.
                EXPECT_FALSE(audio.playBackgroundMusic(bad, true)) << bad;
                EXPECT_EQ(audio.activeEffectCount(), 1u);
                EXPECT_TRUE(audio.isBackgroundMusicPlaying());
            }
        });
        EXPECT_EQ(tried, plain) << bad;
        EXPECT_EQ(errorCount(), 2u) << bad;  // one per call
        EXPECT_EQ(context_.log().count("\"" + bad + "\""), 2u) << bad;
        // The one start is the good tone's; a failed play leaves no start line. The same goes for
        // the music below.
        EXPECT_EQ(context_.trace().count("effect start"), 1u) << bad;
        EXPECT_EQ(context_.trace().count("music start"), 1u) << bad;
    }
}

TEST_F(AudioEngineTest, ACopyCutShortPlaysWhatItHoldsAndSaysSoOnce) {
    std::ifstream whole(std::string(AUDIO_FIXTURES_DIR) + "/" + kTone, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // Separate names for the effect and the music: under one name the music could play the copy
    // the effect had already cached, and would then have nothing to report.
    for (const char* name : {"cut.mp3", "cut music.mp3"}) {
        // The first half of the tone's bytes, so decoding starts well and then runs out of data.
        std::ofstream(scratch_ / name, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    engine::AudioEngine& audio = context_.audio();
    EXPECT_NE(audio.playEffect(kTone), 0u);
    EXPECT_TRUE(audio.playBackgroundMusic(kTone, false));
    EXPECT_EQ(errorCount(), 0u) << "the whole file says nothing";
    EXPECT_NE(audio.playEffect("cut.mp3"), 0u);
    EXPECT_NE(audio.playEffect("cut.mp3"), 0u);                      // decoded once, said once
    EXPECT_TRUE(audio.playBackgroundMusic("cut music.mp3", false));  // streamed, not cached
    // One error for the effect, though it was played twice, and one for the music.
    EXPECT_EQ(errorCount(), 2u);
    EXPECT_EQ(context_.log().count("\"cut.mp3\" is cut short"), 1u);
    EXPECT_EQ(context_.log().count("\"cut music.mp3\" is cut short"), 1u);
}

TEST_F(AudioEngineTest, BackgroundMusicLoopsPausesResumesAndEnds) {
    const Samples mix = run(180, [](engine::AudioEngine& audio, int frame) {
        if (frame == 0) audio.playBackgroundMusic(kMusic, true);
        // The callback runs before the mix, so 1.5 s have been heard: the 1 s file once through
        // and half of it again.
        if (frame == 90) {
            EXPECT_TRUE(audio.isBackgroundMusicPlaying());  // 1.5 s: looped once
            audio.pauseBackgroundMusic();
            EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        }
        if (frame == 120) audio.resumeBackgroundMusic();
        // The earlier loop is still playing, so this must stop it first; the trace shows that
        // order.
        if (frame == 150) audio.playBackgroundMusic(kMusic, false);  // replaces the loop, from the start
    });
    // Second pass of the loop, then the pause, the rest after resuming, and the replacement.
    EXPECT_GT(rms(mix, 1.0, 1.5), 0.3);
    EXPECT_EQ(rms(mix, 1.5, 2.0), 0.0);
    EXPECT_GT(rms(mix, 2.0, 2.5), 0.3);
    EXPECT_GT(rms(mix, 2.5, 3.0), 0.3);
    // Compares the whole trace, so an extra line fails as much as a missing one. The loop leaves
    // no line when it goes round.
    EXPECT_EQ(traceTexts(), (std::vector<std::string>{
                                "music start file=\"music 1s.mp3\" loop=true",
                                "music pause",
                                "music resume",
                                "music stop file=\"music 1s.mp3\" by=replace",
                                "music start file=\"music 1s.mp3\" loop=false",
                            }));
    context_.trace().clear();
    run(90, [](engine::AudioEngine& audio, int frame) {
        if (frame == 0) audio.playBackgroundMusic(kMusic, false);
        // The 1 s track ends with the mixing of frame 59, so one more frame has passed by now.
        if (frame == 61) {
            EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        }
        if (frame == 70) audio.resumeBackgroundMusic();  // nothing to resume
    });
    EXPECT_EQ(context_.trace().count("music stop file=\"music 1s.mp3\" by=end"), 1u);
    EXPECT_EQ(context_.trace().count("music resume"), 0u);
}

// Music streams (a slice at play, then what each block of the mix needs) and keeps only a window around
// where it plays, decoding the file again at each loop; the mix must be the very one of the whole file
// decoded before it plays (a preloaded file is played from the cache), across the loop, a pause and a
// replay, at each fixture's source rate, in frame-sized steps and in odd ones, mixed on the frame thread
// or on the mix thread.
TEST_F(AudioEngineTest, StreamedMusicMixesExactlyLikeTheWholeFileDecodedFirst) {
    for (const std::string& file : {kMusic, kTone, kBeep}) {
        // 735 is one frame of the 60 Hz clock. 1777 shares no such rhythm, so block borders fall
        // at other places in the file and on other sides of the loop point.
        for (const size_t step : {size_t{735}, size_t{1777}}) {
            for (const bool mixThread : {false, true}) {
                SCOPED_TRACE(file + " in steps of " + std::to_string(step) +
                             (mixThread ? ", mix thread" : ""));
                size_t wholeBytes = 0;
                size_t mostHeld = 0;
                // The two runs differ only in the preload, which makes the music play from the
                // cache. Each has its own engine, so the cache of the first cannot help the
                // second.
                const auto play = [&](bool decodedFirst) {
                    engine::AudioEngine audio(context_.files());
                    audio.setMixThread(mixThread);
                    audio.setCapture(true);
                    if (decodedFirst) {
                        EXPECT_TRUE(audio.preloadEffect(file));
                        wholeBytes = audio.cachedSoundBytes();
                    }
                    EXPECT_TRUE(audio.playBackgroundMusic(file, true));
                    for (size_t played = 0; played < 4 * kRate; played += step) {
                        // Counted in steps, so the pause falls at frame 51450 (1.17 s) with steps
                        // of 735 and at 124390 (2.82 s) with steps of 1777.
                        if (played == 70 * step) audio.pauseBackgroundMusic();
                        if (played == 80 * step) audio.resumeBackgroundMusic();
                        if (played == 150 * step) audio.playBackgroundMusic(file, true);
                        audio.advanceFrames(step);
                        // The peak over the run, not the final value, so that samples piling up
                        // for a while are noticed too.
                        if (!decodedFirst) mostHeld = std::max(mostHeld, audio.musicSampleBytes());
                    }
                    return audio.capturedSamples();
                };
                const Samples whole = play(true);
                const Samples streamed = play(false);
                ASSERT_EQ(streamed.size(), whole.size());
                EXPECT_TRUE(streamed == whole);
                // Two silent mixes would also be equal; this makes sure there was sound to
                // compare.
                EXPECT_GT(rms(streamed, 0.0, 0.1), 0.05);
                // Frames mixed are let go (the mix thread may lag, so only the frame thread's is bounded):
                // a few slices of 4096 frames, far under the 3 s tone's whole 264 kB.
                if (!mixThread && file == kTone) {
                    // 264 kB over 132300 frames is 2 bytes a frame, so a slice of 4096 frames
                    // takes 8 KiB and the limit is eight slices.
                    EXPECT_LT(mostHeld, 64u * 1024u);
                    EXPECT_GT(wholeBytes, 4 * mostHeld);
                }
            }
        }
    }
}

TEST_F(AudioEngineTest, StopAllEffectsStopsEveryEffectButNotTheMusic) {
    std::vector<unsigned> ids;
    const Samples mix = run(60, [&](engine::AudioEngine& audio, int frame) {
        if (frame == 0) {
            audio.playBackgroundMusic(kMusic, true);
            audio.setBackgroundMusicVolume(0);
            // Both loop, so neither can end by itself before frame 30 and only stopAllEffects()
            // can account for the silence.
            ids = {audio.playEffect(kTone, true), audio.playEffect(kBeep, true)};
        }
        if (frame == 30) {
            audio.stopAllEffects();
            EXPECT_EQ(audio.activeEffectCount(), 0u);
            EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        }
    });
    // The music is muted but still playing, so exact silence here speaks for the effects.
    EXPECT_EQ(rms(mix, 0.5, 1.0), 0.0);
    for (unsigned id : ids)
        EXPECT_EQ(context_.trace().count("effect stop id=" + std::to_string(id) + " by=stopAll"), 1u);
}

TEST_F(AudioEngineTest, WavOutputHoldsTheMixAsSixteenBitStereo) {
    const std::string path = (scratch_ / "mix.wav").string();
    engine::AudioEngine audio(context_.files());
    audio.setCapture(true);
    ASSERT_TRUE(audio.openWavOutput(path));
    audio.playEffect(kBeep);
    for (int frame = 0; frame < 30; ++frame) audio.advance(1.0 / kFramesPerSecond);
    // Has to come before the file is read: the real sizes go into the header at closing, and until
    // then it holds zero.
    audio.closeWavOutput();
    const Samples mix = audio.capturedSamples();

    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // 30 frames are 0.5 s, or 44100 samples of 2 bytes each, so the file is 88200 + 44 = 88244
    // bytes long.
    ASSERT_EQ(bytes.size(), 44 + mix.size() * 2);
    // Puts four bytes together low byte first, the order the writer uses. Offset 24 holds the
    // sample rate and 40 the data size.
    auto u32 = [&](size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(u32(24), static_cast<unsigned>(kRate));
    EXPECT_EQ(u32(40), mix.size() * 2);
    // An odd stride visits both channels in turn: 0 and 194 are on one, 97 and 291 on the other.
    for (size_t i = 0; i < mix.size(); i += 97) {
        const auto sample = static_cast<int16_t>(bytes[44 + 2 * i] | bytes[45 + 2 * i] << 8);
        ASSERT_NEAR(sample, mix[i] * 32767.0f, 1.0) << i;
    }
    // The folder was not created, so the file cannot be opened and the call must say so.
    EXPECT_FALSE(audio.openWavOutput((scratch_ / "no folder" / "x.wav").string()));
}

TEST_F(AudioEngineTest, DeviceModePullsTheMixAndReportsEndsOnTheMainThread) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioEngine audio(context_.files());
    audio.setDeviceOpener(&engine::SdlAudioDevice::open);
    audio.setCapture(true);
    // The dummy driver chosen above needs no sound hardware. SDL looks at the variable when its
    // audio starts, so it has to be set before this call.
    ASSERT_TRUE(audio.openDevice());
    const unsigned id = audio.playEffect(kBeep);
    // Real time here: the device's own thread drives the mix. The beep lasts 0.25 s.
    for (int i = 0; i < 500 && audio.isEffectActive(id); ++i) {
        audio.advance(0.01);
        ::usleep(10000);
    }
    audio.advance(0.01);
    EXPECT_FALSE(audio.isEffectActive(id));
    EXPECT_EQ(context_.trace().count("effect stop id=" + std::to_string(id) + " by=end"), 1u);
    audio.closeDevice();
    // The beep cannot end before its 11025 frames are mixed. Only a lower bound is possible, since
    // the device may have pulled more by the time it is closed.
    EXPECT_GE(audio.capturedSamples().size(), static_cast<size_t>(kRate / 4) * 2);
}

// The engine opens whatever output the platform hands it; without one it stays on the frame clock.
TEST_F(AudioEngineTest, TheDeviceIsThePlatformsAndWithoutOneTheMixStaysHeadless) {
    // Plays the part of the device: it keeps the callback so that the test decides when and how
    // much is pulled.
    struct PulledByTheTest : engine::AudioDevice {
        Pull pull;
    };
    engine::AudioEngine audio(context_.files());
    // No opener has been set yet, so this must fail, log the reason and leave the engine usable
    // for the second try below.
    EXPECT_FALSE(audio.openDevice());
    EXPECT_TRUE(context_.log().contains("audio: this platform has no audio output"));
    EXPECT_FALSE(audio.hasDevice());

    int openedAt = 0;
    PulledByTheTest* device = nullptr;
    audio.setDeviceOpener([&](int rate, engine::AudioDevice::Pull pull) {
        openedAt = rate;
        auto made = std::make_unique<PulledByTheTest>();
        made->pull = std::move(pull);
        // A plain pointer for the test's use; ownership goes with the returned unique_ptr, so it
        // must not be used after closeDevice().
        device = made.get();
        return made;
    });
    ASSERT_TRUE(audio.openDevice());
    EXPECT_EQ(openedAt, kRate);
    audio.setCapture(true);
    const unsigned id = audio.playEffect(kBeep);
    Samples pulled(static_cast<size_t>(kRate) * 2);  // one second: the beep ends inside it
    device->pull(pulled);
    EXPECT_GT(rms(pulled, 0, 0.25), 0.01);
    // Pulling mixed the beep to its end, but the end is reported by advance() on the frame thread,
    // so one call is needed before the checks.
    audio.advance(1.0 / kFramesPerSecond);
    EXPECT_FALSE(audio.isEffectActive(id));
    EXPECT_EQ(context_.trace().count("effect stop id=" + std::to_string(id) + " by=end"), 1u);
    audio.closeDevice();
    EXPECT_FALSE(audio.hasDevice());
    // With a device, advance() adds no samples of its own: the capture holds just what was pulled,
    // 88200 samples.
    EXPECT_EQ(audio.capturedSamples().size(), pulled.size());
}

// The mix thread mixes a copy of the frame thread's voices: the same samples and the same ends on the same
// frames, with sounds that start, stop, pause, loop, end, play at another pitch and stream.
TEST_F(AudioEngineTest, TheMixThreadMixesTheSameSamplesAndEndsAsTheFrameThread) {
    auto story = [](engine::AudioEngine& audio, int frame) {
        // Static because the id must last from frame 3 to frame 71 over separate calls of a lambda
        // that captures nothing. Each run sets it anew before using it.
        static unsigned tone = 0;
        if (frame == 0) audio.playBackgroundMusic(kMusic, false);
        if (frame == 3) tone = audio.playEffect(kTone, true, 1.5f, -0.5f);
        if (frame == 5 || frame == 40) audio.playEffect(kBeep, false, 0.7f);
        if (frame == 20) audio.pauseAllEffects();
        if (frame == 30) audio.resumeAllEffects();
        if (frame == 45) audio.setEffectsVolume(0.5f);
        if (frame == 70) audio.stopEffect(tone);
    };
    const Samples onFrameThread = run(120, story);
    const std::vector<std::string> traced = traceTexts();
    // Kept in `traced` first, then cleared, so the counts further down cover the mix thread's run
    // alone.
    context_.trace().clear();
    mixThread_ = true;
    const Samples onMixThread = run(120, story);
    EXPECT_EQ(onMixThread, onFrameThread);
    ASSERT_EQ(traceTexts().size(), traced.size());
    for (size_t i = 0; i < traced.size(); ++i) {
        const auto& line = context_.trace().lines()[i];
        // Compares kinds, not whole lines, because effect ids are never reused and so differ
        // between the two runs.
        EXPECT_EQ(line.kind(), engine::TraceEvent::parse(traced[i])->kind()) << i;
    }
    EXPECT_EQ(context_.trace().count("effect stop"), 3u);  // two beeps end, the tone is stopped
    EXPECT_EQ(context_.trace().count("music stop file=\"" + kMusic + "\" by=end"), 1u);

    // A mix nobody hears is not made, on either thread; the sounds still start and end on the same frames.
    auto clocked = [&](engine::AudioEngine& audio, int frame) {
        // Stamps the trace lines with the frame number, which framesAndKinds() then reads back;
        // set before the story acts, so that its lines get the right one.
        context_.trace().setClock(static_cast<uint64_t>(frame),
                                  frame / static_cast<double>(kFramesPerSecond));
        story(audio, frame);
    };
    auto framesAndKinds = [&] {
        std::vector<std::string> lines;
        for (const auto& line : context_.trace().lines())
            lines.push_back(std::to_string(line.frame) + " " + std::string(line.kind()));
        // Clears as it reads, so each call returns the lines of one run.
        context_.trace().clear();
        return lines;
    };
    mixThread_ = false;
    context_.trace().clear();
    run(120, clocked);
    const std::vector<std::string> heard = framesAndKinds();
    unheard_ = true;
    for (const bool onThread : {false, true}) {
        SCOPED_TRACE(onThread ? "unheard, mix thread" : "unheard, frame thread");
        mixThread_ = onThread;
        // run() turns no capture on for an unheard engine, so the mix comes back empty while the
        // trace still fills.
        EXPECT_TRUE(run(120, clocked).empty());
        EXPECT_EQ(framesAndKinds(), heard);
    }
}

TEST_F(AudioEngineTest, AnUnheardTrackIsDecodedOnlyWhereItsEndMatters) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        context_.trace().clear();
        engine::AudioEngine audio(context_.files());
        audio.setMixUnheard(true);
        ASSERT_TRUE(audio.playBackgroundMusic(kTone, loop));
        size_t mostHeld = 0;
        // 150 frames are 2.5 s, short of the tone's 3 s, so the single play is still under way
        // when this loop ends.
        for (int frame = 0; frame < 150; ++frame) {
            audio.advance(1.0 / kFramesPerSecond);
            mostHeld = std::max(mostHeld, audio.musicSampleBytes());
        }
        if (loop) {
            // Nothing decoded, and it plays on until it is stopped.
            EXPECT_EQ(mostHeld, 0u);
            audio.stopBackgroundMusic();
            EXPECT_EQ(context_.trace().count("music stop"), 1u);
        } else {
            // Decoded to find its end, and let go of as it goes.
            EXPECT_GT(mostHeld, 0u);
            EXPECT_LT(mostHeld, 64u * 1024u);
            // Half a second of the tone is left, about 30 frames; 60 leave room to spare and still
            // end the loop if no stop ever comes.
            for (int frame = 0; frame < 60 && context_.trace().count("music stop") == 0; ++frame)
                audio.advance(1.0 / kFramesPerSecond);
            EXPECT_EQ(context_.trace().count("music stop file=\"" + kTone + "\" by=end"), 1u);
        }
    }
}

TEST_F(AudioEngineTest, CapturingTheMixOfAnUnheardEngineMixesItFromThenOn) {
    engine::AudioEngine audio(context_.files());
    audio.setMixUnheard(true);
    audio.playEffect(kTone, true);
    audio.advance(0.25);
    // Capture outweighs the unheard setting from this call on. The first quarter second is not in
    // the capture, so time 0 in the check below is this moment.
    audio.setCapture(true);
    audio.advance(0.25);
    EXPECT_GT(rms(audio.capturedSamples(), 0, 0.25), 0.01);
}

}  // namespace
