// The audio engine: background music and sound effects from MP3 files, mixed by our own mixer into
// stereo frames at one output rate.
// Two clocks drive the mix. Headless (the default, and every test): advance(seconds) mixes exactly that
// much audio, so with the frame clock (1/60 s a frame) which sound plays when is exact and repeatable.
// With the mix thread on (setMixThread), the frame thread only moves its voices on (which ended is known
// on its frame) and the samples are mixed on that thread, as a device's thread would, from a copy of the
// voices; whatever reads the mix (the capture, the WAV file) waits for what was handed to it, so the
// bytes never depend on timing.
// With openDevice() the platform's audio device pulls the mix in real time instead, and advance() only hands
// the device's events (effects that ended) to the main thread. Either way the mix can be captured in
// memory (tests) or written to a WAV file (the launcher's --audio-out).
// Effect ids are non-zero, unique for the process and never reused. A missing or undecodable file
// logs one error naming it; the play call then reports failure and changes nothing else.
// Effects decode on the engine's decode workers when there are any (setDecodeWorkers): a scene asks for
// its effects while it is built (decodeEffectAhead), and a play finds their samples ready. A play that
// finds its file's decode still running (a file never asked for ahead) starts on the first frame after
// the samples are ready; its "effect start" then also says when it was asked for (asked_frame,
// asked_time). A file asked for ahead whose decode has not ended when played is waited for, so the play
// starts on its frame whatever the machine's speed.
// Events go to the context's trace: "effect start", "effect stop", "effects pause"/"effects resume",
// "music start", "music pause", "music resume", "music stop", "volume effects", "volume music".
// All functions are for the main thread.
// Depends on: audio/Mixer, audio/AudioDevice, files/FileUtils, log, the engine context (trace), libmpg123.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace engine {

class FileUtils;
class Mp3Stream;
class PendingSound;
class MixThread;
class SoundDecoder;
class WavWriter;

struct AudioOptions {
    int sampleRate = 44100;  // output frames per second; every sound is resampled to it
};

class AudioEngine {
public:
    // Finds sound files through `files`, which must outlive the engine. Starts headless.
    explicit AudioEngine(FileUtils& files, AudioOptions options = {});
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // --- Background music (one track at a time, volume separate from the effects) ---
    // Starts the file from its beginning, replacing any music; false (logged) when it cannot be loaded,
    // and then the music that was playing goes on. Music streams: play decodes only its first slice,
    // and each frame decodes a little more ahead of where it plays (headless: exactly what the mix needs,
    // so the mix is the one of the whole file decoded at once). What the mix has played is let go, so
    // only a window around where it plays is kept; a loop decodes the file again from its start, right
    // after its last frame.
    bool playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    // Pause keeps the place; resume goes on from it. Both do nothing without music.
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while music is loaded, not paused and not at its end.
    bool isBackgroundMusicPlaying() const;
    // 0..1 (clamped), applied at once to the music that plays.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;

    // --- Sound effects ---
    // Starts the file; returns its effect id, or 0 (logged) when the file cannot be loaded.
    // pitch: playback speed, clamped to 0.125..8 (non-finite: 1); pan -1 left .. 1 right (0 both sides
    // at full level); gain >= 0. Effects started while others are paused play at once.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // Stops that effect; an id that has ended, was stopped, was never issued, or is 0 changes nothing.
    void stopEffect(unsigned id);
    void stopAllEffects();
    // Pauses every playing effect where it is; resume goes on from there. Music is not touched.
    void pauseAllEffects();
    void resumeAllEffects();
    // 0..1 (clamped), applied at once to every effect, those already playing included.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;
    // True from play until the effect ends or is stopped (a paused effect counts).
    bool isEffectActive(unsigned id) const;
    size_t activeEffectCount() const;
    // Decodes the file into the cache now (true when it loads), so the first play has no decoding pause.
    bool preloadEffect(const std::string& file);
    // Starts decoding the file on the decode workers (here and now with none), so that a play later finds
    // it ready; false (logged) when the file cannot be read. A file cached or on its way changes nothing.
    bool decodeEffectAhead(const std::string& file);
    // Drops the file from the cache; voices that play it go on.
    void unloadEffect(const std::string& file);
    // Drops from the cache every effect not asked for ahead (decodeEffectAhead, preloadEffect) since the
    // last call, save those a voice plays or a play waits for; one asked for again is decoded again. The
    // scene manager calls it once a scene has left for good, when the scene after it has asked for its own.
    void dropEffectsNotAskedAhead();
    // How many threads decode effects (0: each decode runs in the call that asks for it).
    void setDecodeWorkers(int workers);
    // Decodes through this decoder instead (null: in the call that asks).
    void setDecoder(std::unique_ptr<SoundDecoder> decoder);
    // Mixes headless on a thread of its own (off at start; the context's maker turns it on wherever
    // threads may start). Either way the mix is the same to the sample.
    void setMixThread(bool on);
    // Gives the decode workers up to `seconds` to finish what they have (a frame loop that runs frames
    // back to back calls it between frames: the idle time a frame at the game's pace would leave them).
    void waitForDecodes(double seconds);
    // Effect files decoded in this engine's own calls (the frame thread) rather than on a worker, so far.
    size_t callerDecodeCount() const { return callerDecodes_; }
    // Samples held by the decoded effects (played or decoded ahead), in bytes.
    size_t cachedSoundBytes() const;
    // Samples the music holds now, in bytes (a streamed track: its window).
    size_t musicSampleBytes() const;

    // --- Clock, device and output ---
    // Headless: mixes `seconds` of audio (fractions of a frame carry over to the next call). With a
    // device: hands over the effects that ended. Call once per frame with the frame's time.
    void advance(double seconds);
    // Headless: mixes exactly this many frames. With a device: like advance().
    void advanceFrames(size_t frames);
    // How openDevice() opens the platform's output (the context's maker sets the platform's).
    void setDeviceOpener(AudioDevice::Opener opener) { openDeviceAt_ = std::move(opener); }
    // Opens the platform's audio device (the window); false (logged) when there is none, and it stays
    // headless.
    bool openDevice();
    // Back to headless; the sounds go on where they are.
    void closeDevice();
    bool hasDevice() const { return device_ != nullptr; }
    int sampleRate() const { return sampleRate_; }

    // Headless, for a run whose mix nobody will hear or read (no capture, WAV file or video): the voices
    // move on and their ends are traced as ever, but no sample is mixed. Capturing or opening a WAV
    // file turns it off again.
    void setMixUnheard(bool unheard) { unheard_ = unheard; }
    // Keeps every mixed frame in memory while on (off at start).
    void setCapture(bool capture);
    // The captured mix: interleaved stereo, -1..1, sampleRate() frames per second.
    std::vector<float> capturedSamples() const;
    void clearCapture();
    // Writes the mix from now on to a 16-bit stereo WAV file; false (logged) when it cannot be created.
    bool openWavOutput(const std::string& path);
    // Completes and closes the WAV file (also done by the destructor); false (logged) when some of it
    // could not be written.
    bool closeWavOutput();

private:
    struct Ended {
        unsigned id;
        bool music;
    };

    // A play waiting for its file's decode.
    struct LateStart {
        Voice voice;
        std::string file;
        std::shared_ptr<PendingSound> pending;
        uint64_t askedFrame;
        double askedTime;
    };

    std::shared_ptr<const Sound> loadSound(const std::string& file);
    // decodeEffectAhead without counting the file as asked for ahead (a play's own decode).
    bool startDecode(const std::string& file);
    // The ended decode's sound, cached (null, logged, when it failed).
    std::shared_ptr<const Sound> takeDecoded(const std::string& file, const PendingSound& pending);
    Voice makeVoice(bool loop, float pitch, float pan, float gain) const;
    void startVoice(Voice voice);
    // Starts the plays whose samples have come, in the order they were asked for.
    void startLateEffects();
    // The file's bytes, or nothing (logged).
    std::optional<std::string> readSoundFile(const std::string& file);
    // Decodes the streamed music on until `ahead` frames past where it plays are there (at most
    // `maxFrames` in this call), letting go of what has been mixed; at the end of the file, opens it
    // again when it loops, else completes the sound and drops the decoder.
    void feedMusic(size_t ahead, size_t maxFrames);
    // Caller holds mutex_: the streamed music lets go of the frames every mix has played.
    void dropPlayedMusicLocked();
    // Caller holds mutex_: where the mix has played the music up to.
    void noteMusicMixedLocked(std::span<const Voice> voices);
    Voice* findVoice(unsigned id);
    const Voice* findMusic() const;
    // Mixes one block into `out` and moves finished voices to ended_. Caller holds mutex_.
    void mixLocked(std::span<float> out);
    // The device's pull: mix, capture and queue for the WAV file.
    void pullFromDevice(std::span<float> out);
    // Main thread: traces ended voices and writes what the device mixed to the WAV file.
    void takeMixEvents();
    // takeMixEvents() while a device is open (headless mixing traces as it goes).
    void drainDeviceEvents();
    void traceEnded(const std::vector<Ended>& ended);
    void mixHeadless(size_t frames);
    // On the mix thread: mixes a copy of the voices as they were when handed over.
    void mixCopy(std::vector<Voice>& voices, MixLevels levels, size_t frames, bool capture);
    // Waits until the mix thread has mixed everything handed to it.
    void finishMixing() const;

    FileUtils& files_;
    int sampleRate_;
    std::unordered_map<std::string, std::shared_ptr<const Sound>> cache_;
    std::unordered_map<std::string, std::shared_ptr<PendingSound>> decoding_;
    std::unordered_set<std::string> askedAhead_;  // since the last dropEffectsNotAskedAhead
    std::vector<LateStart> lateStarts_;
    size_t callerDecodes_ = 0;
    std::string musicFile_;
    // The music as it is decoded, a slice a frame; null when it is complete or there is none.
    std::unique_ptr<Mp3Stream> musicStream_;
    std::shared_ptr<Sound> streamedMusic_;  // grows under mutex_ while the music voice plays it
    // A streamed track that loops: its file, opened again at each pass (null otherwise).
    std::shared_ptr<const std::string> musicBytes_;
    size_t musicPassFrames_ = 0;  // decoded in this pass
    std::vector<int16_t> decodedSlice_;
    double pendingFrames_ = 0;
    std::unique_ptr<WavWriter> wav_;

    // Shared with the device's audio thread while a device is open.
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    MixLevels levels_;
    Limiter limiter_;
    std::vector<Ended> ended_;
    bool capture_ = false;
    bool unheard_ = false;  // the frame thread's own
    std::vector<float> captured_;
    std::vector<float> forWav_;
    std::vector<float> mixBlock_;  // the mix thread's
    // The music as far as the mix has played it (the mix thread's copies lag the frame thread's voices).
    std::weak_ptr<const Sound> mixedMusic_;
    size_t mixedMusicFrame_ = 0;

    // Last: closed first, so the audio thread stops before the rest goes.
    AudioDevice::Opener openDeviceAt_;
    std::unique_ptr<AudioDevice> device_;
    // Joined before the rest goes (its decodes share nothing else with the engine).
    std::unique_ptr<SoundDecoder> decoder_;
    std::unique_ptr<MixThread> mixThread_;
};

}  // namespace engine
