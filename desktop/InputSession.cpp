// Depends on: the engine (context, scene manager, files, input recording and playback), the
// standard library's files.
#include "InputSession.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceLanguage.h"

namespace marevelle::desktop {

namespace {

std::string storeFilePath(engine::Context& context) {
    return context.files().getWritablePath() + context.storeFileName();
}

std::string readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return file ? std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>())
                : std::string();
}

}  // namespace

InputSession::InputSession(const LauncherOptions& options, ShellHooks hooks)
    : options_(options), hooks_(std::move(hooks)) {}

InputSession::~InputSession() {
    if (hooks_.observe) hooks_.observe({});
    std::error_code error;
    if (!replayDataDirectory_.empty()) std::filesystem::remove_all(replayDataDirectory_, error);
}

bool InputSession::prepare(LauncherOptions& options, std::string* error) {
    if (options.replayFile.empty()) return true;
    engine::RecordingParse parse = engine::loadRecording(options.replayFile);
    if (!parse.recording) {
        *error = "cannot replay " + parse.error;
        return false;
    }
    replay_ = std::move(parse.recording);
    options.seed = replay_->seed;
    options.width = static_cast<int>(replay_->frameSize.width);
    options.height = static_cast<int>(replay_->frameSize.height);
    options.language = replay_->language;
    // The replay starts from the recorded store, never from the player's own saved game.
    std::string pattern = (std::filesystem::temp_directory_path() / "marevelle-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        *error = "cannot make a data folder for the replay";
        return false;
    }
    replayDataDirectory_ = pattern;
    options.dataDirectory = pattern + "/";
    player_ = engine::InputPlayer(replay_->events);
    return true;
}

void InputSession::start(engine::Context& context, uint64_t seed) {
    context_ = &context;
    if (replay_ && !replay_->startingStore.empty()) {
        std::ofstream(storeFilePath(context), std::ios::binary) << replay_->startingStore;
    }
    if (options_.recordFile.empty() && options_.monkeyEvents == 0) return;
    recording_.emplace();
    recording_->seed = seed;
    recording_->frameSize = {static_cast<float>(options_.width), static_cast<float>(options_.height)};
    recording_->language = context.deviceLanguage().code();
    recording_->startingStore = readWholeFile(storeFilePath(context));
    recordedHead_ = engine::serializeRecordingHead(*recording_);
    if (hooks_.observe) {
        hooks_.observe([this](const std::string& name, const std::string& argument) {
            engine::InputEvent event;
            event.kind = engine::InputKind::ShellCallback;
            event.name = name;
            event.argument = argument;
            if (recording_) {
                event.frame = context_->sceneManager().getTotalFrames();
                record(event);
            }
        });
    }
}

void InputSession::feed(engine::InputEvent event) {
    if (replaying() || !context_) return;
    event.frame = context_->sceneManager().getTotalFrames();
    if (recording_) record(event);
    engine::deliverInput(event, hooks_.deliver);
}

void InputSession::beforeFrame() {
    if (replay_ && context_) player_.deliverDue(context_->sceneManager().getTotalFrames(), hooks_.deliver);
}

void InputSession::record(const engine::InputEvent& event) {
    recording_->events.push_back(event);
    recordedLines_ += engine::serializeEventLine(event);
}

void InputSession::saveSoFarOnCrash(const char* path) const {
    if (!recording_ || !context_) return;
    const int file = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0) return;
    uint64_t hash = 0xcbf29ce484222325ull;
    auto put = [&](const char* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            hash ^= static_cast<unsigned char>(bytes[i]);
            hash *= 0x100000001b3ull;
        }
        while (size > 0) {
            const ssize_t written = ::write(file, bytes, size);
            if (written <= 0) return;
            bytes += written;
            size -= static_cast<size_t>(written);
        }
    };
    char counts[96];
    const int countsSize =
        std::snprintf(counts, sizeof counts, "length %llu\nevents %zu\n",
                      static_cast<unsigned long long>(context_->sceneManager().getTotalFrames() + 1),
                      recording_->events.size());
    put(recordedHead_.data(), recordedHead_.size());
    put(counts, static_cast<size_t>(countsSize));
    put(recordedLines_.data(), recordedLines_.size());
    char checksum[48];
    const int checksumSize =
        std::snprintf(checksum, sizeof checksum, "checksum %016llx\n", static_cast<unsigned long long>(hash));
    put(checksum, static_cast<size_t>(checksumSize));
    ::close(file);
}

bool InputSession::saveSoFar(const std::string& path, std::string* error) {
    if (!recording_ || !context_) {
        if (error) *error = "nothing was recorded";
        return false;
    }
    // Through the frame now running, so that a replay reaches the moment this one stopped at.
    recording_->length = context_->sceneManager().getTotalFrames() + 1;
    return engine::saveRecording(*recording_, path, error);
}

bool InputSession::finish(std::string* error) {
    if (!recording_ || !context_ || options_.recordFile.empty()) return true;
    recording_->length = context_->sceneManager().getTotalFrames();
    if (!engine::saveRecording(*recording_, options_.recordFile, error)) return false;
    engine::log("launcher: recorded %zu input events over %llu frames in %s", recording_->events.size(),
                static_cast<unsigned long long>(recording_->length), options_.recordFile.c_str());
    return true;
}

}  // namespace marevelle::desktop
