// Depends on: the engine (context, scene manager, files, input recording and playback), the
// standard library's files.
#include "InputSession.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <filesystem>
#include <fstream>

#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/store/StoreFile.h"

namespace marevelle::desktop {

namespace {

// One mebibyte, 1,048,576 bytes: the room each block of recordedLines_ reserves when it is opened.
constexpr size_t kRecordedBlock = size_t{1} << 20;

// Joins folder and name with no separator between them, so the writable path has to end in one;
// prepare adds the "/" to the replay's folder for this.
std::string storeFilePath(engine::Context& context) {
    return context.files().getWritablePath() + context.storeFileName();
}

// The store file as the recording starts from it ("" when there is none or it cannot be read; the
// store itself says why).
std::string startingStoreOf(const std::string& path) {
    std::string content;
    return engine::readWholeFile(path, content, nullptr) == engine::ReadOutcome::Read ? content
                                                                                      : std::string();
}

}  // namespace

InputSession::InputSession(const LauncherOptions& options, ShellHooks hooks)
    : options_(options), hooks_(std::move(hooks)) {}

InputSession::~InputSession() {
    // The observer installed by start holds this object's address, so it has to go before the
    // object does.
    if (hooks_.observe) hooks_.observe({});
    std::error_code error;
    // Set only when prepare made the folder, so a folder the user named is left alone. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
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
    // The recorded values win over the command line's. The launcher reads seed, size, language and
    // data folder from these same options afterwards, so this has to run before any of them is
    // used.
    options.seed = replay_->seed;
    options.width = static_cast<int>(replay_->frameSize.width);
    options.height = static_cast<int>(replay_->frameSize.height);
    options.language = replay_->language;
    options.scene = replay_->startScene;
    options.sceneAt = replay_->startStep;
    // The replay starts from the recorded store, never from the player's own saved game.
    std::string pattern = (std::filesystem::temp_directory_path() / "marevelle-replay-XXXXXX").string();
    // mkdtemp writes the six X's over in place, so from here on the pattern holds the real
    // folder's name.
    if (!mkdtemp(pattern.data())) {
        *error = "cannot make a data folder for the replay";
        return false;
    }
    replayDataDirectory_ = pattern;
    options.dataDirectory = pattern + "/";
    // From here replay_->events is moved from and must not be read; the length and the starting
    // store stay valid for replayLength and start.
    player_ = engine::InputPlayer(std::move(replay_->events));  // one copy of a long recording, not two
    return true;
}

void InputSession::start(engine::Context& context, uint64_t seed) {
    // Set ahead of the early return below: feed and beforeFrame do nothing without a context, and
    // a run that records nothing needs them too.
    context_ = &context;
    if (replay_ && !replay_->startingStore.empty()) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the launch reads it. An empty recorded store writes no file at all.
        std::ofstream(storeFilePath(context), std::ios::binary) << replay_->startingStore;
    }
    if (options_.recordFile.empty() && options_.monkeyEvents == 0) return;
    // Only the recording's text is kept, as the events come: a long monkey run holds millions.
    engine::InputRecording head;
    head.seed = seed;
    head.frameSize = {static_cast<float>(options_.width), static_cast<float>(options_.height)};
    head.language = context.deviceLanguage().code();
    head.startScene = options_.scene;
    head.startStep = options_.sceneAt;
    head.startingStore = startingStoreOf(storeFilePath(context));
    // Turned into text now, before the first event, so that a crash has it ready. The counts are
    // still unknown and are added by writeRecorded.
    recordedHead_ = engine::serializeRecordingHead(head);
    recording_ = true;
    if (hooks_.observe) {
        // Only records: the shell has already made this callback, so delivering it here would run
        // it twice.
        hooks_.observe([this](const std::string& name, const std::string& argument) {
            engine::InputEvent event;
            event.kind = engine::InputKind::ShellCallback;
            event.name = name;
            event.argument = argument;
            event.frame = context_->sceneManager().getTotalFrames();
            record(event);
        });
    }
}

void InputSession::feed(engine::InputEvent event) {
    if (replaying() || !context_) return;
    // Whatever frame the caller set is replaced by the counter that beforeFrame hands to the
    // player, so a replay delivers the event at the same count.
    event.frame = context_->sceneManager().getTotalFrames();
    // Recorded before it is delivered, so that an input that crashes the game is already in the
    // text saveSoFarOnCrash writes.
    if (recording_) record(event);
    engine::deliverInput(event, hooks_.deliver);
}

void InputSession::beforeFrame() {
    if (replay_ && context_) player_.deliverDue(context_->sceneManager().getTotalFrames(), hooks_.deliver);
}

void InputSession::record(const engine::InputEvent& event) {
    const std::string line = engine::serializeEventLine(event);
    // In blocks of a fixed size, so that a long run never copies all it holds to grow.
    if (recordedLines_.empty() || recordedLines_.back().size() + line.size() > kRecordedBlock) {
        recordedLines_.emplace_back().reserve(std::max(kRecordedBlock, line.size()));
    }
    recordedLines_.back() += line;
    ++recordedEvents_;
}

bool InputSession::writeRecorded(int file, uint64_t length) const {
    engine::RecordingWriter writer([file](std::string_view text) {
        const char* bytes = text.data();
        size_t size = text.size();
        while (size > 0) {
            // write may take fewer bytes than it was given, so the loop goes on from the first
            // byte not yet taken. A count of zero ends it as a failure, or it could turn forever.
            const ssize_t count = ::write(file, bytes, size);
            if (count <= 0) return false;
            bytes += count;
            size -= static_cast<size_t>(count);
        }
        return true;
    });
    writer.write(recordedHead_);
    writer.counts(length, recordedEvents_);
    for (const std::string& block : recordedLines_) writer.write(block);
    return writer.finish();
}

bool InputSession::writeRecordedFile(const char* path, uint64_t length) const {
    const int file = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0) return false;
    const bool written = writeRecorded(file, length);
    // close comes first in the condition so that the file is closed after a failed write too; an
    // error from close itself also counts as a failure.
    return ::close(file) == 0 && written;
}

void InputSession::saveSoFarOnCrash(const char* path) const {
    if (!recording_ || !context_) return;
    // Events of the running frame carry the present count, so the length must be one more: at
    // count 41 the recording is 42 frames long and includes them.
    writeRecordedFile(path, context_->sceneManager().getTotalFrames() + 1);
}

bool InputSession::saveSoFar(const std::string& path, std::string* error) {
    if (!recording_ || !context_) {
        if (error) *error = "nothing was recorded";
        return false;
    }
    // Through the frame now running, so that a replay reaches the moment this one stopped at.
    if (writeRecordedFile(path.c_str(), context_->sceneManager().getTotalFrames() + 1)) return true;
    if (error) *error = "cannot write \"" + path + "\"";
    return false;
}

bool InputSession::finish(std::string* error) {
    // A monkey run without --record has recorded text but no file to put it in; that is a success
    // here, and saveSoFar can still write it to a path it is given.
    if (!recording_ || !context_ || options_.recordFile.empty()) return true;
    const uint64_t length = context_->sceneManager().getTotalFrames();
    if (!writeRecordedFile(options_.recordFile.c_str(), length)) {
        if (error) *error = "cannot write \"" + options_.recordFile + "\"";
        return false;
    }
    engine::log("launcher: recorded %zu input events over %llu frames in %s", recordedEvents_,
                static_cast<unsigned long long>(length), options_.recordFile.c_str());
    return true;
}

}  // namespace marevelle::desktop
