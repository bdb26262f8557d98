// The launcher's --video FILE.mp4: every frame of the run and the mix of the same frames, made into
// H.264 video and AAC audio in an MP4 file by Debian's ffmpeg program (no codec code of ours). The
// frames go to ffmpeg through a pipe as raw RGBA at 60 frames a second, one video frame a game frame;
// the mix, taken from the audio engine frame by frame, goes to a WAV file beside it; at the end a second
// ffmpeg puts the two together. Frame k of the video is the picture the run drew at frame k, and its
// sound is the mix of that frame, so picture and sound agree to the frame (headless; with a sound
// device the device's buffer adds its own latency). Every part is written beside the output as
// "FILE.mp4.*.part" and only the finished file takes its name: a failure (no ffmpeg, a folder that
// cannot be written, a full disk) leaves nothing behind.
// Depends on: the engine's audio engine and pictures, WavWriter, POSIX processes.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/WavWriter.h"

namespace engine {
class AudioEngine;
struct Image;
}  // namespace engine

namespace marevelle::desktop {

class VideoWriter {
public:
    static constexpr int kFramesPerSecond = 60;

    // Starts the encoder for frames of width x height pixels and captures the mix from now on; null
    // (the reason logged) when it cannot. `audio` must outlive the writer.
    static std::unique_ptr<VideoWriter> open(const std::string& path, int width, int height,
                                             engine::AudioEngine& audio);
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // The frame just drawn and the mix of it; false (logged) once the encoder cannot take more, and then
    // the writer takes nothing more and finish() fails.
    bool addFrame(const engine::Image& frame);
    // Completes the file; false (logged, and nothing left at the path) when it could not be made.
    bool finish();
    uint64_t frames() const { return frames_; }

private:
    VideoWriter(std::string path, int width, int height, engine::AudioEngine& audio);
    bool start(std::string* error);
    bool complete(std::string* error);
    void takeAudio();
    // The encoder's own words about what went wrong (the last line it logged), or `fallback`.
    std::string encoderSays(const std::string& fallback) const;
    void removeParts() const;

    std::string path_;
    std::string videoPart_, audioPart_, outputPart_, logPart_;
    int width_, height_;
    engine::AudioEngine& audio_;
    std::unique_ptr<engine::WavWriter> wav_;
    pid_t encoder_ = -1;
    int pipe_ = -1;
    uint64_t frames_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    struct sigaction previousPipeAction_ {};
};

}  // namespace marevelle::desktop
