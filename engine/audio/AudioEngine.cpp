// Depends on: audio/AudioEngine, audio/Mp3Decoder, audio/MixThread, audio/SoundDecoder, audio/WavWriter,
// files, log, context (trace).
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "engine/audio/MixThread.h"
#include "engine/audio/Mp3Decoder.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/audio/WavWriter.h"
#include "engine/context/Context.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/log/TraceKinds.h"

namespace engine {

namespace {

// Plays one music track and a number of effects as voices, and mixes them either when an output
// device pulls or, without a device, as the caller advances the clock. Sound files are decoded
// whole into a cache, on workers if there are any, while music that is not cached is decoded in
// slices just ahead of the mix. The voices, the levels and the streamed samples are shared with
// the mixing threads and guarded by one mutex; the cache, the pending decodes and the waiting
// plays belong to the calling thread. Voices that end on the device's thread are queued and traced
// later by the caller.
constexpr size_t kBlockFrames = 1024;
constexpr unsigned kMusicVoiceId = 0;  // effects never get 0
// Streamed music: the first slice at play, then at most this much a frame with a device (which plays
// from half a second decoded ahead); headless decodes exactly what each block of the mix needs.
constexpr size_t kMusicSliceFrames = 4096;
// The streamed music lets go of what the mix has played once that is at least this many frames, so the
// window it keeps is a few slices and what the mix thread has still to mix.
constexpr size_t kMusicDropFrames = 4096;

// Process-wide, so an id from one engine is never mistaken for a sound of another.
std::atomic<unsigned> nextEffectId{1};

// Zero is skipped when the counter wraps, because it is the music's id and also what playEffect
// returns on failure.
unsigned takeEffectId() {
    unsigned id = nextEffectId.fetch_add(1);
    while (id == 0) id = nextEffectId.fetch_add(1);  // after 2^32 plays
    return id;
}

// Takes a function that makes the event, so that nothing is built when no trace is listening. The
// function runs before this returns and may capture locals by reference.
template <class MakeEvent>
void traceAudio(MakeEvent makeEvent) {
    if (Trace* trace = Context::listeningTrace()) trace->record(makeEvent());
}

TraceEvent effectStop(unsigned id, const char* by) {
    return TraceEvent(trace::kEffectStop).add("id", id).add("by", by);
}

TraceEvent musicStop(const std::string& file, const char* by) {
    return TraceEvent(trace::kMusicStop).add("file", file).add("by", by);
}

// NaN needs its own case, since std::clamp would hand it through and it would spread into the mix.
// Otherwise 1.5 becomes 1 and -2 becomes 0.
float clampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

// A rate of zero or less falls back to 44100. The limiter is built from sampleRate_, so that
// member has to be declared before limiter_.
AudioEngine::AudioEngine(FileUtils& files, AudioOptions options)
    : files_(files), sampleRate_(options.sampleRate > 0 ? options.sampleRate : 44100), limiter_(sampleRate_) {
    // Two floats a frame, for the largest block that mixHeadless cuts; mixCopy writes into it
    // without resizing.
    mixBlock_.resize(kBlockFrames * 2);
}

AudioEngine::~AudioEngine() {
    // The order matters. The device goes before the members its callback uses, and the mix thread
    // stays until closeWavOutput has flushed it, as its blocks still write to the WAV file.
    decoder_.reset();
    device_.reset();
    closeWavOutput();  // once the mix thread has mixed what it was handed
    mixThread_.reset();
}

std::optional<std::string> AudioEngine::readSoundFile(const std::string& file) {
    std::optional<std::string> bytes = files_.readFile(file);
    if (!bytes) logError("audio: cannot find or read the sound file \"%s\"", file.c_str());
    return bytes;
}

namespace {

// The length the file's header gives when the file is shorter: a copy cut short. It still plays what
// it holds; the package is damaged, so that is said once, where it is loaded.
std::optional<size_t> cutShortFrom(const std::string& bytes) {
    const auto data = std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    const std::optional<size_t> whole = mp3TaggedLength(data);
    // A file of 900 bytes whose header gives 1000 yields 1000. One that is complete, longer, or
    // without a length in its header yields nothing.
    return whole && bytes.size() < *whole ? whole : std::nullopt;
}

void reportCutShort(const std::string& file, size_t size, size_t whole) {
    logError("audio: the sound file \"%s\" is cut short (%zu of %zu bytes); playing what it holds",
             file.c_str(), size, whole);
}

}  // namespace

// Tries the cache, then a decode already under way, which it waits for, and only then reads and
// decodes the file on the calling thread. Returns null, with the reason logged, when the file
// cannot be read or decoded.
std::shared_ptr<const Sound> AudioEngine::loadSound(const std::string& file) {
    if (auto cached = cache_.find(file); cached != cache_.end()) return cached->second;
    if (auto decoding = decoding_.find(file); decoding != decoding_.end()) {
        // A copy of the pointer, not a reference: takeDecoded erases the map entry and would
        // otherwise destroy the decode it is reading.
        const std::shared_ptr<PendingSound> pending = decoding->second;
        if (pending->wait()) ++callerDecodes_;
        return takeDecoded(file, *pending);
    }
    std::optional<std::string> bytes = readSoundFile(file);
    if (!bytes) return nullptr;
    PendingSound pending(std::move(*bytes), sampleRate_);
    pending.run();
    ++callerDecodes_;
    return takeDecoded(file, pending);
}

std::shared_ptr<const Sound> AudioEngine::takeDecoded(const std::string& file, const PendingSound& pending) {
    // Erases the entry only if it is this very decode. After unloadEffect a new decode of the same
    // file may stand under the name, and that one must stay.
    if (auto decoding = decoding_.find(file);
        decoding != decoding_.end() && decoding->second.get() == &pending)
        decoding_.erase(decoding);
    // The first result cached wins, so several plays that waited for one file share one sound, and
    // a file cut short is reported once.
    if (auto cached = cache_.find(file); cached != cache_.end()) return cached->second;
    if (!pending.sound()) {
        // A failure is not cached, so the next request reads and decodes the file again.
        logError("audio: cannot decode the sound file \"%s\": %s", file.c_str(), pending.error().c_str());
        return nullptr;
    }
    if (const std::optional<size_t> whole = pending.wholeSize()) reportCutShort(file, pending.size(), *whole);
    cache_.emplace(file, pending.sound());
    return pending.sound();
}

bool AudioEngine::decodeEffectAhead(const std::string& file) {
    askedAhead_.insert(file);
    return startDecode(file);
}

// True means that the file could be read, not that it can be decoded; a decoding error shows only
// in takeDecoded. Asking again for a file that is cached or pending costs nothing.
bool AudioEngine::startDecode(const std::string& file) {
    if (cache_.contains(file) || decoding_.contains(file)) return true;
    std::optional<std::string> bytes = readSoundFile(file);
    if (!bytes) return false;
    auto pending = std::make_shared<PendingSound>(std::move(*bytes), sampleRate_);
    decoding_.emplace(file, pending);
    if (decoder_) {
        decoder_->decode(std::move(pending));
    } else {
        // Without workers the decode has ended by the time this returns. The entry stays in
        // decoding_ until a load or a waiting play takes it.
        pending->run();
        ++callerDecodes_;
    }
    return true;
}

void AudioEngine::setDecodeWorkers(int workers) {
    setDecoder(workers > 0 ? std::make_unique<SoundDecoder>(workers) : nullptr);
}

void AudioEngine::setDecoder(std::unique_ptr<SoundDecoder> decoder) {
    decoder_ = std::move(decoder);
}

void AudioEngine::waitForDecodes(double seconds) {
    // Without a decoder there is nothing to wait for, as startDecode has then done the work
    // itself.
    if (decoder_ && seconds > 0)
        decoder_->waitIdle(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)));
}

size_t AudioEngine::musicSampleBytes() const {
    std::lock_guard lock(mutex_);
    const Voice* music = findMusic();
    return music && music->sound ? music->sound->samples.size() * sizeof(int16_t) : 0;
}

size_t AudioEngine::cachedSoundBytes() const {
    size_t bytes = 0;
    for (const auto& [file, sound] : cache_) bytes += sound->samples.size() * sizeof(int16_t);
    for (const auto& [file, pending] : decoding_) {
        // ended() is asked first, because a worker may still be writing the result. Samples are 16
        // bits wide: one second of stereo at 44.1 kHz counts as 44100 * 2 * 2 = 176400 bytes.
        if (pending->ended() && pending->sound()) bytes += pending->sound()->samples.size() * sizeof(int16_t);
    }
    return bytes;
}

// The pointer leads into voices_, so it holds only until a voice is added or removed.
Voice* AudioEngine::findVoice(unsigned id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

// Callers hold the mutex for as long as they use the result. There is at most one music voice,
// since playBackgroundMusic removes the old one in the same locked section that adds the new one.
const Voice* AudioEngine::findMusic() const {
    auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.music; });
    return it == voices_.end() ? nullptr : &*it;
}

// --- Background music ---

bool AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // Events of the old track are traced first, while musicFile_ still names it.
    drainDeviceEvents();
    std::shared_ptr<const Sound> sound;
    std::unique_ptr<Mp3Stream> stream;
    std::shared_ptr<Sound> streamed;
    std::shared_ptr<const std::string> fileBytes;
    if (auto cached = cache_.find(file); cached != cache_.end()) {
        sound = cached->second;  // preloaded: nothing to decode
    } else {
        std::optional<std::string> bytes = readSoundFile(file);
        if (!bytes) return false;
        std::string error;
        const size_t size = bytes->size();
        const std::optional<size_t> whole = cutShortFrom(*bytes);
        fileBytes = std::make_shared<const std::string>(std::move(*bytes));
        stream = Mp3Stream::open(fileBytes, sampleRate_, &error);
        // Like the failed read above, this returns before the current music is touched, so that
        // track plays on.
        if (!stream) {
            logError("audio: cannot decode the sound file \"%s\": %s", file.c_str(), error.c_str());
            return false;
        }
        if (whole) reportCutShort(file, size, *whole);
        streamed = std::make_shared<Sound>();
        streamed->channels = stream->channels();
        // Room for a second of it, more than the window ever holds but when the mix thread lags.
        streamed->samples.reserve(static_cast<size_t>(sampleRate_) * static_cast<size_t>(stream->channels()));
        // Stays false until feedMusic has decoded the last frame. The voice and streamedMusic_
        // share this one sound, so slices appended later reach the mix.
        streamed->complete = false;
        sound = streamed;
    }
    musicStream_ = std::move(stream);
    // A streamed track loops by decoding its file again after its last frame (the mixer cannot wrap a
    // sound that let go of its start).
    const bool loopsByDecoding = loop && streamed != nullptr;
    // Keeping the bytes is also what marks a looping stream for feedMusic. A cached track loops
    // through voice.loop instead, and the two ways are never on together.
    musicBytes_ = loopsByDecoding ? std::move(fileBytes) : nullptr;
    musicPassFrames_ = 0;
    streamedMusic_ = std::move(streamed);
    bool replaced = false;
    {
        std::lock_guard lock(mutex_);
        replaced = std::erase_if(voices_, [](const Voice& v) { return v.music; }) > 0;
        Voice voice;
        voice.id = kMusicVoiceId;
        voice.sound = std::move(sound);
        voice.loop = loop && !loopsByDecoding;
        voice.music = true;
        voices_.push_back(std::move(voice));
    }
    // Has to follow the adding of the voice, because feedMusic gives the stream up when it finds
    // no voice playing it. One slice of 4096 frames is about 93 ms at 44.1 kHz.
    feedMusic(kMusicSliceFrames, kMusicSliceFrames);
    // Traced before musicFile_ changes, as the stop event must name the old track.
    if (replaced) traceAudio([&] { return musicStop(musicFile_, "replace"); });
    musicFile_ = file;
    traceAudio([&] { return TraceEvent(trace::kMusicStart).add("file", file).add("loop", loop); });
    return true;
}

void AudioEngine::stopBackgroundMusic() {
    drainDeviceEvents();
    musicStream_.reset();
    streamedMusic_.reset();
    musicBytes_.reset();
    size_t removed = 0;
    {
        std::lock_guard lock(mutex_);
        removed = std::erase_if(voices_, [](const Voice& v) { return v.music; });
    }
    if (removed > 0) traceAudio([&] { return musicStop(musicFile_, "stop"); });
}

void AudioEngine::pauseBackgroundMusic() {
    drainDeviceEvents();
    bool paused = false;
    {
        std::lock_guard lock(mutex_);
        for (Voice& voice : voices_) {
            // Only a real change sets the flag, so pausing twice leaves one event in the trace.
            if (voice.music && !voice.paused) paused = voice.paused = true;
        }
    }
    if (paused) traceAudio([] { return TraceEvent(trace::kMusicPause); });
}

void AudioEngine::resumeBackgroundMusic() {
    drainDeviceEvents();
    bool resumed = false;
    {
        std::lock_guard lock(mutex_);
        for (Voice& voice : voices_) {
            if (voice.music && voice.paused) {
                voice.paused = false;
                resumed = true;
            }
        }
    }
    if (resumed) traceAudio([] { return TraceEvent(trace::kMusicResume); });
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    std::lock_guard lock(mutex_);
    const Voice* music = findMusic();
    return music && !music->paused && !music->finished;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    const float level = clampVolume(volume);
    {
        std::lock_guard lock(mutex_);
        levels_.music = level;
    }
    traceAudio([&] { return TraceEvent(trace::kVolumeMusic).add("level", level); });
}

float AudioEngine::getBackgroundMusicVolume() const {
    std::lock_guard lock(mutex_);
    return levels_.music;
}

// --- Sound effects ---

Voice AudioEngine::makeVoice(bool loop, float pitch, float pan, float gain) const {
    Voice voice;
    voice.id = takeEffectId();
    voice.loop = loop;
    // An infinite or NaN pitch plays as 1; the rest is held between an eighth and eight times the
    // speed, three octaves either way.
    voice.pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.125f, 8.0f) : 1.0f;
    voice.pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // Unlike the volumes, the gain has no upper limit: 3 stays 3, while a negative value becomes
    // 0.
    voice.gain = std::isnan(gain) ? 0.0f : std::max(gain, 0.0f);
    return voice;
}

void AudioEngine::startVoice(Voice voice) {
    std::lock_guard lock(mutex_);
    voices_.push_back(std::move(voice));
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    drainDeviceEvents();
    // A file nobody asked for ahead, or one whose first play already waits: decoded on a worker, and
    // started once its samples are there.
    const auto waiting = [&](const LateStart& late) { return late.file == file; };
    // Looked up before startDecode, which would itself add the file to decoding_ and make each
    // play look asked for. A file that was asked for ahead goes to loadSound below, which waits
    // for its decode, so the effect starts at once.
    const bool askedAhead = cache_.contains(file) || decoding_.contains(file);
    if (!askedAhead || std::any_of(lateStarts_.begin(), lateStarts_.end(), waiting)) {
        if (!startDecode(file)) return 0;
        // When the decode has already ended, as it has without workers, the play goes on below and
        // starts now.
        if (auto decoding = decoding_.find(file); decoding != decoding_.end() && !decoding->second->ended()) {
            Voice voice = makeVoice(loop, pitch, pan, gain);
            const unsigned id = voice.id;
            const Trace* clock = Context::listeningTrace();
            lateStarts_.push_back({std::move(voice), file, decoding->second, clock ? clock->frame() : 0,
                                   clock ? clock->time() : 0.0});
            // The id counts from here on, though nothing sounds yet: stopEffect and isEffectActive
            // also look through lateStarts_.
            return id;
        }
    }
    auto sound = loadSound(file);
    if (!sound) return 0;
    Voice voice = makeVoice(loop, pitch, pan, gain);
    voice.sound = std::move(sound);
    const unsigned id = voice.id;
    startVoice(std::move(voice));
    traceAudio(
        [&] { return TraceEvent(trace::kEffectStart).add("id", id).add("file", file).add("loop", loop); });
    return id;
}

void AudioEngine::startLateEffects() {
    std::vector<LateStart> due;
    // Plays whose decode has ended move to a list of their own, in the order they were asked for,
    // before any is started.
    std::erase_if(lateStarts_, [&](LateStart& late) {
        if (!late.pending->ended()) return false;
        due.push_back(std::move(late));
        return true;
    });
    for (LateStart& late : due) {
        const unsigned id = late.voice.id;
        const bool loop = late.voice.loop;
        late.voice.sound = takeDecoded(late.file, *late.pending);
        if (!late.voice.sound) {
            // The caller has held this id since the play, so its end is traced although it never
            // started.
            traceAudio([&] { return effectStop(id, "undecodable"); });
            continue;
        }
        startVoice(std::move(late.voice));
        traceAudio([&] {
            return TraceEvent(trace::kEffectStart)
                .add("id", id)
                .add("file", late.file)
                .add("loop", loop)
                .add("asked_frame", late.askedFrame)
                .add("asked_time", late.askedTime);
        });
    }
}

void AudioEngine::stopEffect(unsigned id) {
    if (id == kMusicVoiceId) return;
    drainDeviceEvents();
    size_t removed = 0;
    {
        std::lock_guard lock(mutex_);
        removed = std::erase_if(voices_, [id](const Voice& v) { return !v.music && v.id == id; });
    }
    removed += std::erase_if(lateStarts_, [id](const LateStart& late) { return late.voice.id == id; });
    if (removed > 0) traceAudio([&] { return effectStop(id, "stop"); });
}

void AudioEngine::stopAllEffects() {
    drainDeviceEvents();
    std::vector<unsigned> stopped;
    {
        std::lock_guard lock(mutex_);
        // The ids are collected under the lock and traced after it is released, so the mixing
        // threads do not wait for the trace.
        for (const Voice& voice : voices_) {
            if (!voice.music) stopped.push_back(voice.id);
        }
        std::erase_if(voices_, [](const Voice& v) { return !v.music; });
    }
    for (const LateStart& late : lateStarts_) stopped.push_back(late.voice.id);
    lateStarts_.clear();
    for (unsigned id : stopped) traceAudio([&] { return effectStop(id, "stopAll"); });
}

void AudioEngine::pauseAllEffects() {
    drainDeviceEvents();
    {
        std::lock_guard lock(mutex_);
        for (Voice& voice : voices_) {
            if (!voice.music) voice.paused = true;
        }
    }
    // Traced on each call, even if no effect was playing, unlike the pause of the music.
    traceAudio([] { return TraceEvent(trace::kEffectsPause); });
}

void AudioEngine::resumeAllEffects() {
    drainDeviceEvents();
    {
        std::lock_guard lock(mutex_);
        for (Voice& voice : voices_) {
            if (!voice.music) voice.paused = false;
        }
    }
    traceAudio([] { return TraceEvent(trace::kEffectsResume); });
}

void AudioEngine::setEffectsVolume(float volume) {
    const float level = clampVolume(volume);
    {
        std::lock_guard lock(mutex_);
        levels_.effects = level;
    }
    traceAudio([&] { return TraceEvent(trace::kVolumeEffects).add("level", level); });
}

float AudioEngine::getEffectsVolume() const {
    std::lock_guard lock(mutex_);
    return levels_.effects;
}

bool AudioEngine::isEffectActive(unsigned id) const {
    if (id == kMusicVoiceId) return false;
    if (std::any_of(lateStarts_.begin(), lateStarts_.end(),
                    [id](const LateStart& late) { return late.voice.id == id; }))
        return true;
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [id](const Voice& v) { return !v.music && v.id == id && !v.finished; });
}

size_t AudioEngine::activeEffectCount() const {
    std::lock_guard lock(mutex_);
    // Plays still waiting for their samples count as active, in line with isEffectActive.
    return lateStarts_.size() +
           static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(),
                                             [](const Voice& v) { return !v.music && !v.finished; }));
}

bool AudioEngine::preloadEffect(const std::string& file) {
    askedAhead_.insert(file);
    return loadSound(file) != nullptr;
}

void AudioEngine::unloadEffect(const std::string& file) {
    // A voice that is playing the sound shares ownership of it and plays on.
    cache_.erase(file);
    decoding_.erase(file);  // a play waiting for it keeps its decode
}

void AudioEngine::dropEffectsNotAskedAhead() {
    std::unordered_set<const Sound*> playing;
    {
        std::lock_guard lock(mutex_);
        // Compared by address, so a cached sound stays while a voice, music included, still uses
        // it.
        for (const Voice& voice : voices_) playing.insert(voice.sound.get());
    }
    std::erase_if(cache_, [&](const auto& entry) {
        return !askedAhead_.contains(entry.first) && !playing.contains(entry.second.get());
    });
    // A decode a play waits for stays where the play finds it.
    std::erase_if(decoding_, [&](const auto& entry) {
        return !askedAhead_.contains(entry.first) &&
               std::none_of(lateStarts_.begin(), lateStarts_.end(),
                            [&](const LateStart& late) { return late.file == entry.first; });
    });
    // Each call starts a new round: a file kept now goes at the next call unless it is asked for
    // again or still playing.
    askedAhead_.clear();
}

// --- Clock, device and output ---

void AudioEngine::feedMusic(size_t ahead, size_t maxFrames) {
    // A looping track nobody hears never ends: it waits undecoded, so a run that mixes nothing does not
    // decode it pass after pass.
    if (!musicStream_ || (unheard_ && musicBytes_)) return;
    size_t decoded = 0;
    // Each turn checks under the lock how much is needed, decodes one slice without it, and takes
    // it again to append. Leaving by return keeps the stream for the next call; leaving by break
    // gives it up.
    while (true) {
        // The next pass of a loop follows the last frame of this one (a file that gave nothing ends).
        if (musicStream_->ended() && musicBytes_ && musicPassFrames_ > 0) {
            // If the file cannot be opened again, the stream stays at its end and the block below
            // marks the track complete.
            if (std::unique_ptr<Mp3Stream> again = Mp3Stream::open(musicBytes_, sampleRate_, nullptr)) {
                musicStream_ = std::move(again);
                musicPassFrames_ = 0;
            }
        }
        {
            std::lock_guard lock(mutex_);
            const Voice* music = findMusic();
            if (!music || music->sound != streamedMusic_) break;  // it ended or was replaced
            dropPlayedMusicLocked();
            if (musicStream_->ended()) {
                // Set once all frames are appended, so the mix can tell the end of the track from
                // a decoder that is behind.
                streamedMusic_->complete = true;
                break;
            }
            // frames() counts from the start of the track, dropped frames included, just like the
            // voice's position. With a position of 10000 and 735 frames wanted, 10735 have to be
            // there.
            if (streamedMusic_->frames() >= static_cast<size_t>(music->position) + ahead ||
                decoded >= maxFrames)
                return;
        }
        // Decoded into a buffer of its own outside the lock, so a device's callback does not wait
        // for the decoder.
        decodedSlice_.clear();
        const size_t slice = musicStream_->decode(kMusicSliceFrames, decodedSlice_);
        decoded += slice;
        musicPassFrames_ += slice;
        std::lock_guard lock(mutex_);
        streamedMusic_->samples.insert(streamedMusic_->samples.end(), decodedSlice_.begin(),
                                       decodedSlice_.end());
    }
    // Only the engine's hold on the stream ends here; the voice keeps the sound and plays what is
    // left of it.
    musicStream_.reset();
    streamedMusic_.reset();
    musicBytes_.reset();
}

void AudioEngine::dropPlayedMusicLocked() {
    // The noted position may still belong to the previous track, and would then cut unplayed
    // samples from this one.
    if (mixedMusic_.lock() != streamedMusic_) return;
    Sound& sound = *streamedMusic_;
    // Dropping in larger pieces saves moving the remaining samples each time. With nothing dropped
    // yet, a mix at frame 4000 changes nothing; at 4410 it removes 4410 frames, 8820 samples in
    // stereo.
    if (mixedMusicFrame_ < sound.dropped + kMusicDropFrames) return;
    const size_t played = std::min(mixedMusicFrame_, sound.frames()) - sound.dropped;
    sound.samples.erase(
        sound.samples.begin(),
        sound.samples.begin() + static_cast<std::ptrdiff_t>(played * static_cast<size_t>(sound.channels)));
    sound.dropped += played;
}

void AudioEngine::noteMusicMixedLocked(std::span<const Voice> voices) {
    for (const Voice& voice : voices) {
        if (!voice.music) continue;
        // Taken from the voices that were mixed, which may be a block's copies. The engine's own
        // voices run ahead of the mix thread, and dropping by their position would remove samples
        // still to be mixed.
        mixedMusic_ = voice.sound;
        mixedMusicFrame_ = static_cast<size_t>(voice.position);
    }
}

void AudioEngine::mixLocked(std::span<float> out) {
    mixVoices(voices_, levels_, out, limiter_);
    noteMusicMixedLocked(voices_);
    for (const Voice& voice : voices_) {
        // Only noted here, because this runs on the device's thread; takeMixEvents traces it on
        // the caller's.
        if (voice.finished) ended_.push_back({voice.id, voice.music});
    }
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
    if (capture_) captured_.insert(captured_.end(), out.begin(), out.end());
}

// Works in blocks of at most 1024 frames, so 2500 become 1024, 1024 and 452. Each block is mixed
// here, handed to the mix thread, or, when nobody hears it, only counted.
void AudioEngine::mixHeadless(size_t frames) {
    while (frames > 0) {
        const size_t n = std::min(frames, kBlockFrames);
        feedMusic(n, SIZE_MAX);
        std::vector<Ended> ended;
        if (!mixThread_ && !unheard_) mixCopy(voices_, levels_, n, capture_);
        // Outside the lock: taking a block may wait for the mix thread, which mixes under it.
        MixBlock* block = mixThread_ && !unheard_ ? &mixThread_->next() : nullptr;
        {
            std::lock_guard lock(mutex_);
            if (block) {
                // The mix thread gets copies of the voices and levels, so later stops and volume
                // changes apply from the next block and not to this one.
                block->voices.assign(voices_.begin(), voices_.end());
                block->levels = levels_;
                block->frames = n;
                block->capture = capture_;
                mixThread_->post();
            }
            // The mixing of this block happens elsewhere or not at all, so the engine's own voices
            // are moved on here; mixCopy above has already moved them.
            if (mixThread_ || unheard_) advanceVoices(voices_, n);
            if (unheard_) noteMusicMixedLocked(voices_);  // so a track that ends lets go of what it played
            for (const Voice& voice : voices_) {
                if (voice.finished) ended.push_back({voice.id, voice.music});
            }
            std::erase_if(voices_, [](const Voice& v) { return v.finished; });
        }
        traceEnded(ended);
        frames -= n;
    }
}

void AudioEngine::mixCopy(std::vector<Voice>& voices, MixLevels levels, size_t frames, bool capture) {
    // Under the lock: the streamed music grows while this reads it.
    std::lock_guard lock(mutex_);
    const std::span<float> out(mixBlock_.data(), frames * 2);
    mixVoices(voices, levels, out, limiter_);
    noteMusicMixedLocked(voices);
    if (capture) captured_.insert(captured_.end(), out.begin(), out.end());
    // Blocks pass through here one after the other, which keeps the file in the order of the mix.
    if (wav_) wav_->write(out);
}

void AudioEngine::finishMixing() const {
    if (mixThread_) mixThread_->flush();
}

void AudioEngine::setMixThread(bool on) {
    if (on == (mixThread_ != nullptr)) return;
    // Blocks already handed over are mixed before the thread goes, so none is lost and the limiter
    // is used by one thread at a time.
    finishMixing();
    mixThread_ = on ? std::make_unique<MixThread>([this](MixBlock& block) {
        mixCopy(block.voices, block.levels, block.frames, block.capture);
    })
                    : nullptr;
}

void AudioEngine::pullFromDevice(std::span<float> out) {
    std::lock_guard lock(mutex_);
    mixLocked(out);
    // Queued for takeMixEvents to write, so the device's thread does no file work.
    if (wav_) forWav_.insert(forWav_.end(), out.begin(), out.end());
}

void AudioEngine::drainDeviceEvents() {
    if (device_) takeMixEvents();
}

void AudioEngine::takeMixEvents() {
    std::vector<Ended> ended;
    std::vector<float> forWav;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the queues in a moment; writing and tracing then happen without holding
        // up the device.
        ended.swap(ended_);
        forWav.swap(forWav_);
    }
    if (wav_) wav_->write(forWav);
    traceEnded(ended);
}

void AudioEngine::traceEnded(const std::vector<Ended>& ended) {
    for (const Ended& end : ended) {
        if (end.music) {
            traceAudio([&] { return musicStop(musicFile_, "end"); });
        } else {
            traceAudio([&] { return effectStop(end.id, "end"); });
        }
    }
}

void AudioEngine::advance(double seconds) {
    // With a device its own pulls set the pace, so the seconds passed in are not used. This only
    // keeps the music decoded half a second ahead, 22050 frames at 44.1 kHz, by about one slice a
    // call.
    if (device_) {
        drainDeviceEvents();
        feedMusic(static_cast<size_t>(sampleRate_) / 2, kMusicSliceFrames);
    } else if (seconds > 0) {
        // The fraction of a frame is carried over: 0.0001 s at 44.1 kHz is 4.41 frames, so 4 are
        // mixed now and 0.41 waits for the next call.
        pendingFrames_ += seconds * sampleRate_;
        // The small allowance keeps 1/60 s at 44.1 kHz at 735 frames a frame despite rounding.
        const double whole = std::floor(pendingFrames_ + 1e-6);
        // When the allowance has rounded up, as from 734.9999999 to 735, the remainder would be
        // slightly negative; it is cut to zero.
        pendingFrames_ = std::max(0.0, pendingFrames_ - whole);
        mixHeadless(static_cast<size_t>(whole));
    }
    // Comes after the mix, so without a device an effect whose decode has just ended is first
    // heard in the next call's blocks.
    startLateEffects();
}

void AudioEngine::advanceFrames(size_t frames) {
    if (device_) {
        drainDeviceEvents();
        feedMusic(static_cast<size_t>(sampleRate_) / 2, kMusicSliceFrames);
    } else {
        mixHeadless(frames);
    }
    startLateEffects();
}

bool AudioEngine::openDevice() {
    if (device_) return true;
    finishMixing();  // the device's thread takes over the limiter
    if (!openDeviceAt_) logError("audio: this platform has no audio output");
    // The device may start pulling before device_ is assigned, so the callback relies on the mutex
    // and not on that member.
    auto device = openDeviceAt_
                      ? openDeviceAt_(sampleRate_, [this](std::span<float> out) { pullFromDevice(out); })
                      : nullptr;
    if (!device) {
        logError("audio: no audio output; the mix goes on by the frame clock");
        return false;
    }
    device_ = std::move(device);
    return true;
}

void AudioEngine::closeDevice() {
    if (!device_) return;
    device_.reset();
    // Called directly, since drainDeviceEvents does nothing once device_ is null.
    takeMixEvents();  // what the device mixed up to its last pull
}

void AudioEngine::setCapture(bool capture) {
    // One way only: turning the capture off does not make the engine unheard again.
    if (capture) unheard_ = false;
    std::lock_guard lock(mutex_);
    capture_ = capture;
}

std::vector<float> AudioEngine::capturedSamples() const {
    // Flushed before the lock is taken: the mix thread needs the same mutex to finish its blocks,
    // and waiting for it while holding the mutex would never end.
    finishMixing();
    std::lock_guard lock(mutex_);
    return captured_;
}

void AudioEngine::clearCapture() {
    finishMixing();
    std::lock_guard lock(mutex_);
    captured_.clear();
}

bool AudioEngine::openWavOutput(const std::string& path) {
    // The earlier file is closed first, and stays closed if the new one cannot be created.
    closeWavOutput();
    auto wav = std::make_unique<WavWriter>(path, sampleRate_);
    if (!wav->isOpen()) {
        logError("audio: cannot create the WAV file \"%s\"", path.c_str());
        return false;
    }
    unheard_ = false;
    std::lock_guard lock(mutex_);
    wav_ = std::move(wav);
    return true;
}

bool AudioEngine::closeWavOutput() {
    drainDeviceEvents();
    // Together with the drain above, this brings what was mixed so far into the file before the
    // writer is taken away.
    finishMixing();
    std::unique_ptr<WavWriter> wav;
    {
        std::lock_guard lock(mutex_);
        wav.swap(wav_);
    }
    // Closed outside the lock, as the mix can no longer reach the writer. With no file open the
    // result is true.
    if (wav && !wav->close()) {
        logError("audio: the WAV file could not be written completely");
        return false;
    }
    return true;
}

}  // namespace engine
