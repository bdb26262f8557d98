// A recording of every input a run received, so that a replay reproduces the run exactly: the seed, the
// device frame, the language, the store file as it was at start, and each event with the frame it came
// before. The file format is text, versioned, and ends with a checksum over everything before it:
//
//   marevelle-replay 1
//   seed 42
//   frame 1024 768
//   language "fr"
//   start "birth-care" 5             <- only when the run started in a scene of its choosing: its name
//                                       and step, as the launcher names them
//   store 117                        <- the store file's length in bytes, then exactly those bytes
//   <?xml ... (117 bytes) ...
//   length 600                       <- frames the run lasted
//   events 3
//   0 touch-began 396 288            <- frame, kind, view point in device pixels
//   4 key-pressed 6                  <- frame, kind, key code
//   9 shell "ScaleMyView" "89"       <- frame, kind, callback name, text argument
//   checksum 5c0f1e2a9b3d4c71        <- FNV-1a 64 of every byte before this line
//
// Strings are quoted with \\, \", \n and \xHH escapes. An event's frame is the number of frames already
// stepped when it arrives: it is delivered before that frame runs. Frames never go backwards.
// Depends on: base (Math), input/Touch (key codes), store (its file limit), files (reading the file).
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/input/Touch.h"
#include "engine/store/StoreFile.h"

namespace engine {

enum class InputKind {
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCancelled,
    KeyPressed,
    KeyReleased,
    Background,
    Foreground,
    ShellCallback,  // a native callback of the Java shell, by name, with its text argument
};

struct InputEvent {
    uint64_t frame = 0;
    InputKind kind = InputKind::TouchBegan;
    Vec2 view;                    // touches: view point in device pixels
    KeyCode key = KeyCode::None;  // keys
    std::string name;             // shell callbacks: the callback's name
    std::string argument;         // shell callbacks: its argument ("" when it takes none)

    bool operator==(const InputEvent&) const = default;
};

struct InputRecording {
    static constexpr int kVersion = 1;
    // What a reader takes, at most; anything larger is not a recording of ours. A 10-million-event
    // monkey run lasts about 19 million frames and writes about 380 MB.
    static constexpr int kMaxFrameSide = 16384;                // as the launcher's --size
    static constexpr uint64_t kMaxLength = uint64_t{1} << 26;  // frames: over 12 days at 60 a second
    static constexpr uint64_t kMaxEvents = 20'000'000;
    static constexpr uint64_t kMaxStoreBytes = kMaxStoreFileBytes;
    static constexpr uint64_t kMaxFileBytes = uint64_t{1} << 30;
    uint64_t seed = 0;
    Size frameSize{1024, 768};
    std::string language;       // the device language the run had ("" = the machine's own)
    std::string startScene;     // the scene the run started in ("" = the game's own first scene)
    uint32_t startStep = 0;     // and how far into it (0: its start)
    std::string startingStore;  // the store file's bytes at start ("" = there was none)
    uint64_t length = 0;        // frames the run lasted; a replay runs as long
    std::vector<InputEvent> events;

    bool operator==(const InputRecording&) const = default;
};

// A parse's outcome: the recording, or the reason the text is not one ("line 7: ..." and the like).
struct RecordingParse {
    std::optional<InputRecording> recording;
    std::string error;
};

// The file's text for the recording.
std::string serializeRecording(const InputRecording& recording);
// Its parts, for a writer that builds the file as events come (RecordingWriter below): the lines up to the
// store's bytes, and one event's line with its newline.
std::string serializeRecordingHead(const InputRecording& recording);
std::string serializeEventLine(const InputEvent& event);
// The checksum, FNV-1a 64, of `bytes`, going on from `hash` so that a text can be summed piece by piece.
constexpr uint64_t kRecordingChecksumStart = 0xcbf29ce484222325ull;
uint64_t recordingChecksum(std::string_view bytes, uint64_t hash = kRecordingChecksumStart);

// Writes a recording's text piece by piece as it is built, summing the checksum on the way, and ends it
// with the checksum line. `Out` is a callable taking a std::string_view that returns false when it could
// not take it all. Nothing is allocated here, so that a crash's last words can write through it.
template <typename Out>
class RecordingWriter {
public:
    explicit RecordingWriter(Out out) : out_(std::move(out)) {}

    // Any run of the text: the head (serializeRecordingHead), event lines (serializeEventLine).
    void write(std::string_view text) {
        checksum_ = recordingChecksum(text, checksum_);
        if (written_) written_ = out_(text);
    }
    // The "length N" and "events N" lines, between the head and the event lines.
    void counts(uint64_t length, uint64_t events) {
        char lines[96];
        const int size =
            std::snprintf(lines, sizeof lines, "length %llu\nevents %llu\n",
                          static_cast<unsigned long long>(length), static_cast<unsigned long long>(events));
        write(std::string_view(lines, static_cast<size_t>(size)));
    }
    // The checksum line; false when any of the text could not be written.
    bool finish() {
        char line[48];
        const int size = std::snprintf(line, sizeof line, "checksum %016llx\n",
                                       static_cast<unsigned long long>(checksum_));
        write(std::string_view(line, static_cast<size_t>(size)));
        return written_;
    }

private:
    Out out_;
    uint64_t checksum_ = kRecordingChecksumStart;
    bool written_ = true;
};

// A file's text from its body (everything before the checksum line) and the checksum line.
std::string sealRecording(std::string_view body);

// Reads a recording; a foreign, damaged, truncated or newer-version text gives an error, never a
// partial recording.
RecordingParse parseRecording(std::string_view text);

// Writes the recording to the file; false with the reason in `error` when it cannot be written whole.
bool saveRecording(const InputRecording& recording, const std::string& path, std::string* error);
// Reads and parses the file; the error names the file. Only a regular file of at most kMaxFileBytes is
// read (a folder or a FIFO is refused without waiting on it).
RecordingParse loadRecording(const std::string& path);

}  // namespace engine
