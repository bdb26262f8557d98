// Depends on: the engine's audio engine, pictures and WAV writer; POSIX spawn, pipes and signals.
#include "VideoWriter.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/log/Log.h"
#include "engine/platform/Image.h"

// Makes an MP4 from drawn frames and the captured sound in two encoder runs. The first reads raw
// RGBA frames from a pipe and writes a silent video, while each addFrame() also moves the captured
// sound into a WAV file. finish() ends that run, then a second one copies the picture and adds the
// sound as AAC. Only a complete result is renamed to the final path; until then everything lives
// in part files beside it, which the destructor removes if the video was not finished.
extern char** environ;

namespace marevelle::desktop {

namespace {

constexpr const char* kEncoder = "ffmpeg";

// Starts `arguments` (the program first, found on PATH) with stdin from `input` (or /dev/null when -1)
// and stdout and stderr into the log file; the process id, or -1 with `error` set from errno.
pid_t spawn(const std::vector<std::string>& arguments, int input, const std::string& log, int& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Both encoder runs share this log, so it is opened for appending and the second run keeps the
    // first one's messages.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // File actions run in the order they were added, so stderr follows stdout into the log only
    // because the open comes first.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // The pointers borrow from `arguments`, which outlives the spawn call. The cast is needed
    // because the POSIX signature takes non-const char pointers.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // A group of its own, so that Ctrl-C at the terminal ends the run (which then completes the file)
    // and not the encoder halfway.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own process id.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    // posix_spawnp returns the error number instead of setting errno.
    error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// Waits for the process; true when it exited with status 0.
bool succeeded(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait, which is then simply resumed.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    // A process ended by a signal has no exit status and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A pipe may take only part of a frame at a time: 1280 x 720 RGBA is 3,686,400 bytes. The loop
// goes on from where the last write stopped, and blocks while the encoder is behind.
bool writeAll(int file, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(file, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

std::string missingEncoder() {
    return std::string("the \"") + kEncoder +
           "\" program is not installed (tools/setup installs Debian's ffmpeg)";
}

}  // namespace

VideoWriter::VideoWriter(std::string path, int width, int height, engine::AudioEngine& audio)
    : path_(std::move(path)),
      videoPart_(path_ + ".video.part"),
      audioPart_(path_ + ".audio.part"),
      outputPart_(path_ + ".part"),
      logPart_(path_ + ".log.part"),
      width_(width),
      height_(height),
      audio_(audio) {
    // A pipe whose reader has gone reports a failed write instead of ending the process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The setting holds for the whole process, so the previous action is kept for the destructor
    // to restore.
    sigaction(SIGPIPE, &ignore, &previousPipeAction_);
}

// An encoder still running here means the video was abandoned, so it is killed, then waited for so
// that no zombie remains. After complete() has closed the pipe and reaped the encoder, both
// members are -1 and these steps are skipped.
VideoWriter::~VideoWriter() {
    if (pipe_ >= 0) ::close(pipe_);
    if (encoder_ > 0) {
        kill(encoder_, SIGKILL);
        waitpid(encoder_, nullptr, 0);
    }
    if (!finished_) {
        audio_.setCapture(false);
        // Lets go of the WAV file before removeParts() deletes it.
        wav_.reset();
        removeParts();
    }
    sigaction(SIGPIPE, &previousPipeAction_, nullptr);
}

std::unique_ptr<VideoWriter> VideoWriter::open(const std::string& path, int width, int height,
                                               engine::AudioEngine& audio) {
    std::unique_ptr<VideoWriter> writer(new VideoWriter(path, width, height, audio));
    // When start() fails, the writer is destroyed on return, which cleans up whatever had been
    // opened by then.
    if (std::string error; !writer->start(&error)) {
        engine::logError("launcher: %s", error.c_str());
        return nullptr;
    }
    return writer;
}

bool VideoWriter::start(std::string* error) {
    wav_ = std::make_unique<engine::WavWriter>(audioPart_, audio_.sampleRate());
    if (!wav_->isOpen()) {
        *error = "cannot write the video \"" + path_ + "\": " + std::strerror(errno);
        return false;
    }
    int ends[2];
    // Close-on-exec keeps the write end out of the encoder. If it inherited one, it would never
    // see the end of its own input. The copy that spawn() makes as stdin does not carry the flag.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        *error = std::string("cannot make a pipe to the encoder: ") + std::strerror(errno);
        return false;
    }
    const std::string size = std::to_string(width_) + "x" + std::to_string(height_);
    int spawnError = 0;
    encoder_ =
        spawn({kEncoder, "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgba",
               "-video_size", size, "-framerate", std::to_string(kFramesPerSecond), "-i", "pipe:0",
               // yuv420p wants even sides
               "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v", "libx264", "-preset", "veryfast", "-crf", "20",
               "-pix_fmt", "yuv420p", "-f", "matroska", videoPart_},
              ends[0], logPart_, spawnError);
    ::close(ends[0]);
    // Stored before the check for a failed start, so the destructor closes it in that case too.
    // With the read end closed on this side, a dead encoder shows up as a failed write.
    pipe_ = ends[1];
    if (encoder_ < 0) {
        *error = spawnError == ENOENT
                     ? missingEncoder()
                     : std::string("cannot start ") + kEncoder + ": " + std::strerror(spawnError);
        return false;
    }
    // Sound captured earlier is dropped, so that the track starts with the video.
    audio_.clearCapture();
    audio_.setCapture(true);
    return true;
}

void VideoWriter::takeAudio() {
    const std::vector<float> mix = audio_.capturedSamples();
    audio_.clearCapture();
    wav_->write(mix);
}

// After one failure each later call returns false at once, so the error is logged only once.
bool VideoWriter::addFrame(const engine::Image& frame) {
    if (failed_) return false;
    takeAudio();
    std::string error;
    // Raw video has no frame boundaries: the encoder cuts the stream by the size it was started
    // with, so a frame of another size would shift everything after it.
    if (frame.width != width_ || frame.height != height_) {
        error = "the frame size changed during the video (" + std::to_string(frame.width) + " x " +
                std::to_string(frame.height) + ")";
    } else if (!writeAll(pipe_, frame.pixels.data(), frame.pixels.size())) {
        error = encoderSays(std::string("the encoder stopped taking frames: ") + std::strerror(errno));
    } else {
        ++frames_;
        return true;
    }
    engine::logError("launcher: %s", error.c_str());
    failed_ = true;
    return false;
}

bool VideoWriter::finish() {
    if (failed_) return false;
    std::string error;
    if (!complete(&error)) {
        engine::logError("launcher: %s", error.c_str());
        failed_ = true;
        return false;
    }
    engine::log("launcher: wrote the video %s (%llu frames)", path_.c_str(),
                static_cast<unsigned long long>(frames_));
    return true;
}

bool VideoWriter::complete(std::string* error) {
    // Collects the sound mixed since the last frame before capture goes off.
    takeAudio();
    audio_.setCapture(false);
    ::close(pipe_);
    pipe_ = -1;
    // The encoder finishes its file when it sees the end of its input, so the pipe has to be
    // closed before this wait, or neither side would go on.
    const bool encoded = succeeded(encoder_);
    // The process has been waited for; clearing the id keeps the destructor from signalling a
    // process that is no longer ours.
    encoder_ = -1;
    const bool mixed = wav_->close();
    if (!encoded || !mixed) {
        *error = encoded ? "cannot write the sound of the video \"" + path_ + "\""
                         : encoderSays("the encoder failed on the video \"" + path_ + "\"");
        return false;
    }
    int spawnError = 0;
    const pid_t muxer =
        spawn({kEncoder,     "-hide_banner", "-loglevel", "error",    "-nostdin", "-y",   "-i",
               videoPart_,   "-i",           audioPart_,  "-map",     "0:v:0",    "-map", "1:a:0",
               "-c:v",       "copy",         "-c:a",      "aac",      "-b:a",     "160k", "-movflags",
               "+faststart", "-f",           "mp4",       outputPart_},
              -1, logPart_, spawnError);
    if (muxer < 0 || !succeeded(muxer)) {
        *error =
            muxer < 0 ? missingEncoder() : encoderSays("the encoder could not put the sound to the video");
        return false;
    }
    std::error_code renamed;
    // The part file lies in the same directory as the final path, so this is a plain rename that
    // replaces an existing video in one step.
    std::filesystem::rename(outputPart_, path_, renamed);
    if (renamed) {
        *error = "cannot name the video \"" + path_ + "\": " + renamed.message();
        return false;
    }
    // From here on the destructor leaves audio capture and files alone.
    finished_ = true;
    removeParts();
    return true;
}

// Adds the last non-empty line of the log to the message, so it has to run before removeParts()
// deletes the log.
std::string VideoWriter::encoderSays(const std::string& fallback) const {
    std::ifstream log(logPart_);
    std::string line, last;
    while (std::getline(log, line)) {
        if (!line.empty()) last = line;
    }
    return last.empty() ? fallback : fallback + " (" + kEncoder + ": " + last + ")";
}

// Parts that don't exist, such as the output just renamed, only make std::remove fail, and that
// result is ignored.
void VideoWriter::removeParts() const {
    for (const std::string* part : {&videoPart_, &audioPart_, &outputPart_, &logPart_})
        std::remove(part->c_str());
}

}  // namespace marevelle::desktop
