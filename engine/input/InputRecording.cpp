// Depends on: files (FileRead).
#include "engine/input/InputRecording.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/files/FileRead.h"

namespace engine {

namespace {

constexpr std::string_view kMagic = "marevelle-replay";
// The trailing space belongs to the tag, so skipping its size lands on the first hex digit.
constexpr std::string_view kChecksumTag = "checksum ";

struct KindName {
    InputKind kind;
    std::string_view name;
};
// Used for both writing and reading, so the two can't disagree on a name. The size is explicit: a
// tenth entry won't compile until it is raised.
constexpr std::array<KindName, 9> kKindNames{{
    {InputKind::TouchBegan, "touch-began"},
    {InputKind::TouchMoved, "touch-moved"},
    {InputKind::TouchEnded, "touch-ended"},
    {InputKind::TouchCancelled, "touch-cancelled"},
    {InputKind::KeyPressed, "key-pressed"},
    {InputKind::KeyReleased, "key-released"},
    {InputKind::Background, "background"},
    {InputKind::Foreground, "foreground"},
    {InputKind::ShellCallback, "shell"},
}};

std::string_view kindName(InputKind kind) {
    for (const KindName& entry : kKindNames) {
        if (entry.kind == kind) return entry.name;
    }
    // A kind missing from the table is written as "?", which kindNamed() does not know, so such a
    // line is refused when read back.
    return "?";
}

std::optional<InputKind> kindNamed(std::string_view name) {
    for (const KindName& entry : kKindNames) {
        if (entry.name == name) return entry.kind;
    }
    return std::nullopt;
}

// Kinds that carry a point (a cancelled touch's is where the finger was; the reader also takes one
// written without it).
bool isTouch(InputKind kind) {
    return kind == InputKind::TouchBegan || kind == InputKind::TouchMoved || kind == InputKind::TouchEnded ||
           kind == InputKind::TouchCancelled;
}
bool isKey(InputKind kind) {
    return kind == InputKind::KeyPressed || kind == InputKind::KeyReleased;
}

// The result never contains a raw newline, so a quoted value stays on its line. For example, the
// letter a, a newline and the byte e9 become "a\n\xe9", all in printable ASCII. Words::string()
// reverses this, and the escapes here must stay within those it accepts.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative; the cast keeps the range test and
        // the two-digit hex output right.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte >= 0x7f) {
            // Backslash, x, two digits and the terminating null make five.
            char escape[5];
            std::snprintf(escape, sizeof(escape), "\\x%02x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Shortest text that reads back as exactly the same float.
std::string number(float value) {
    // to_chars writes no terminating null, so the string is cut at the returned pointer.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Reads the text line by line and word by word; every failure names the line.
class Reader {
public:
    // Holds only a view, so the text must outlive the reader and every line taken from it. Copying
    // a Reader is a cheap way to save the position, which parseRecording() uses to look ahead by
    // one line.
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    // The number of the last line read, 0 before the first. A failed nextLine() leaves it alone,
    // so callers that report a missing line add 1.
    int lineNumber() const { return line_; }

    // The next line without its newline; false at the end of the text or on a line with no newline.
    bool nextLine(std::string_view& line) {
        if (atEnd()) return false;
        const size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) return false;
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        ++line_;
        return true;
    }
    // Exactly `size` raw bytes followed by a newline.
    bool rawBlock(size_t size, std::string& out) {
        // The length test comes first so that the index stays inside the text. The caller must
        // bound size, since size + 1 would wrap to 0 at the largest value; parseRecording() checks
        // its limit before calling.
        if (text_.size() - pos_ < size + 1 || text_[pos_ + size] != '\n') return false;
        out.assign(text_.substr(pos_, size));
        // Newlines inside the block count too, so later errors name the right line. A block of 5
        // bytes "ab\ncd" moves the position by 6 and the line number by 2.
        for (const char c : out) line_ += c == '\n';
        pos_ += size + 1;
        ++line_;
        return true;
    }
    size_t position() const { return pos_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 0;
};

// Words of one line: bare words, numbers and quoted strings.
class Words {
public:
    // Each read method skips leading spaces and moves on past what it took. A failed read may
    // already have consumed its word, so callers give up on the line rather than try another type.
    explicit Words(std::string_view line) : line_(line) {}

    // Only a space ends a word; a newline would be kept as part of it. A word can't start with a
    // quote, so a quoted string is not taken for a bare word.
    bool word(std::string_view& out) {
        skipSpaces();
        if (pos_ >= line_.size() || line_[pos_] == '"') return false;
        const size_t start = pos_;
        while (pos_ < line_.size() && line_[pos_] != ' ') ++pos_;
        out = line_.substr(start, pos_ - start);
        return true;
    }
    bool literal(std::string_view expected) {
        std::string_view got;
        return word(got) && got == expected;
    }
    // The whole word must be the number: "12x" fails because parsing stops before the x. Values
    // too large for T fail through the error code, and a minus sign fails for unsigned types.
    template <class T>
    bool integer(T& out) {
        std::string_view text;
        if (!word(text)) return false;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
        return result.ec == std::errc() && result.ptr == text.data() + text.size();
    }
    bool real(float& out) {
        std::string_view text;
        if (!word(text)) return false;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
        // from_chars also accepts "inf" and "nan", so finiteness has to be tested separately.
        return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(out);
    }
    // Succeeds only at a closing quote. A string cut off at the end of the line, or an escape that
    // quoted() doesn't write, returns false and leaves out partly filled.
    bool string(std::string& out) {
        skipSpaces();
        if (pos_ >= line_.size() || line_[pos_] != '"') return false;
        out.clear();
        for (++pos_; pos_ < line_.size(); ++pos_) {
            const char c = line_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (++pos_ >= line_.size()) return false;
            const char escaped = line_[pos_];
            if (escaped == '\\' || escaped == '"') {
                out += escaped;
            } else if (escaped == 'n') {
                out += '\n';
            } else if (escaped == 'x' && pos_ + 2 < line_.size()) {
                // For \x41, pos_ is on the x and first on the 4. The value becomes 0x41, pos_
                // moves by two onto the 1, and the loop's own increment steps past it.
                unsigned value = 0;
                const char* first = line_.data() + pos_ + 1;
                const auto result = std::from_chars(first, first + 2, value, 16);
                // Both digits must be consumed, so \x4g is refused instead of being read as 4.
                if (result.ec != std::errc() || result.ptr != first + 2) return false;
                out += static_cast<char>(value);
                pos_ += 2;
            } else {
                return false;
            }
        }
        return false;
    }
    // Trailing spaces are tolerated, anything else is not; parsers call this last to refuse extra
    // words.
    bool done() {
        skipSpaces();
        return pos_ == line_.size();
    }

private:
    void skipSpaces() {
        while (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
    }
    std::string_view line_;
    size_t pos_ = 0;
};

RecordingParse failure(int line, const std::string& what) {
    return {std::nullopt, "line " + std::to_string(line) + ": " + what};
}

// Reads what serializeEventLine() writes: the frame, the kind, then what that kind carries. On
// failure the event may be half filled and must be dropped, as parseRecording() does.
bool parseEvent(std::string_view line, InputEvent& event) {
    Words words(line);
    std::string_view kindText;
    if (!words.integer(event.frame) || !words.word(kindText)) return false;
    const std::optional<InputKind> kind = kindNamed(kindText);
    if (!kind) return false;
    event.kind = *kind;
    // A cancelled touch with no point is complete here and keeps the view that the event was
    // constructed with.
    if (event.kind == InputKind::TouchCancelled && words.done()) return true;
    if (isTouch(event.kind)) {
        if (!words.real(event.view.x) || !words.real(event.view.y)) return false;
    } else if (isKey(event.kind)) {
        int code = 0;
        if (!words.integer(code)) return false;
        event.key = static_cast<KeyCode>(code);
    } else if (event.kind == InputKind::ShellCallback) {
        // The callback name must not be empty, but its argument may be.
        if (!words.string(event.name) || !words.string(event.argument) || event.name.empty()) return false;
    }
    // Background and foreground reach this with nothing read after the kind, so any extra word
    // makes the line invalid.
    return words.done();
}

bool withinFrameLimits(Size size) {
    constexpr auto kMax = static_cast<float>(InputRecording::kMaxFrameSide);
    return size.width >= 1 && size.height >= 1 && size.width <= kMax && size.height <= kMax;
}

}  // namespace

// The lines must come in this order, because parseRecording() reads them by position and not by
// searching for names. A new or moved line needs the same change there.
std::string serializeRecordingHead(const InputRecording& recording) {
    std::ostringstream out;
    out << kMagic << ' ' << InputRecording::kVersion << '\n';
    out << "seed " << recording.seed << '\n';
    out << "frame " << number(recording.frameSize.width) << ' ' << number(recording.frameSize.height) << '\n';
    out << "language " << quoted(recording.language) << '\n';
    // An empty scene is left out, since the parser treats a start line with an empty name as an
    // error.
    if (!recording.startScene.empty())
        out << "start " << quoted(recording.startScene) << ' ' << recording.startStep << '\n';
    // The store is written raw and may contain newlines, so its byte count goes ahead of it; the
    // newline after it is not counted.
    out << "store " << recording.startingStore.size() << '\n' << recording.startingStore << '\n';
    return out.str();
}

// A touch at frame 12 gives "12 touch-began 100 50.5", and a background event at frame 30 gives
// just "30 background".
std::string serializeEventLine(const InputEvent& event) {
    std::ostringstream out;
    out << event.frame << ' ' << kindName(event.kind);
    if (isTouch(event.kind)) {
        out << ' ' << number(event.view.x) << ' ' << number(event.view.y);
    } else if (isKey(event.kind)) {
        out << ' ' << static_cast<int>(event.key);
    } else if (event.kind == InputKind::ShellCallback) {
        out << ' ' << quoted(event.name) << ' ' << quoted(event.argument);
    }
    out << '\n';
    return out.str();
}

// The calls follow the order in which parseRecording() reads: head, length and event count, then
// the events. The sink returns true each time because appending to a string has no failure to
// report.
std::string serializeRecording(const InputRecording& recording) {
    std::string text;
    RecordingWriter writer([&text](std::string_view piece) {
        text += piece;
        return true;
    });
    writer.write(serializeRecordingHead(recording));
    writer.counts(recording.length, recording.events.size());
    for (const InputEvent& event : recording.events) writer.write(serializeEventLine(event));
    writer.finish();
    return text;
}

// This is the 64-bit FNV-1a step: xor in a byte, then multiply by the prime, wrapping modulo 2^64.
// The hash argument carries the state, so hashing one piece and passing the result in with the
// next equals hashing both at once.
uint64_t recordingChecksum(std::string_view bytes, uint64_t hash) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string sealRecording(std::string_view body) {
    std::string text;
    RecordingWriter writer([&text](std::string_view piece) {
        text += piece;
        return true;
    });
    writer.write(body);
    writer.finish();
    return text;
}

// Returns either a recording or an error text, stopping at the first problem. It checks the
// header, then the checksum, and only then reads the fields in their fixed order.
RecordingParse parseRecording(std::string_view text) {
    Reader reader(text);
    std::string_view line;
    InputRecording recording;

    // The header is judged before the checksum, so that a file in another format version is
    // reported as such.
    if (!reader.nextLine(line)) return failure(1, "not a replay file (no header line)");
    {
        Words words(line);
        int version = 0;
        if (!words.literal(kMagic))
            return failure(1, "not a replay file (it does not start with \"marevelle-replay\")");
        if (!words.integer(version) || !words.done()) return failure(1, "the header has no version number");
        if (version != InputRecording::kVersion) {
            return failure(1, "replay format version " + std::to_string(version) +
                                  " is not supported (this build reads " +
                                  std::to_string(InputRecording::kVersion) + ")");
        }
    }
    // The checksum first: a damaged file is reported as damaged, not by the first field it breaks.
    const size_t tag = text.rfind(kChecksumTag);
    // rfind takes the last occurrence, so the same word inside the store or an event doesn't
    // mislead it. The tag must also start a line; testing tag > 0 first avoids reading before the
    // text.
    if (tag == std::string_view::npos || (tag > 0 && text[tag - 1] != '\n')) {
        return {std::nullopt, "the file is truncated (no checksum line)"};
    }
    {
        Words words(text.substr(tag + kChecksumTag.size()));
        std::string_view hex;
        uint64_t stored = 0;
        // Words ends a word only at a space, so the newline is part of this one: 16 hex digits and
        // the newline make 17.
        const bool wellFormed = words.word(hex) && hex.size() == 17 && hex.back() == '\n';
        if (wellFormed) std::from_chars(hex.data(), hex.data() + 16, stored, 16);
        // The checksum covers every byte before the tag, header included.
        if (!wellFormed || stored != recordingChecksum(text.substr(0, tag))) {
            return {std::nullopt, "the file is damaged (its checksum does not match)"};
        }
    }
    const std::string_view body = text.substr(0, tag);
    // Starts over on the text without its checksum line, then skips the header already checked.
    // Beginning at the top keeps the line numbers those of the file.
    reader = Reader(body);
    reader.nextLine(line);

    // Takes the next line and returns its words positioned after the expected name. The line is
    // consumed even when the name differs, so lineNumber() then points at the offending line. The
    // returned Words views the text itself, so reusing line does not disturb it.
    auto field = [&](std::string_view name) -> std::optional<Words> {
        if (!reader.nextLine(line)) return std::nullopt;
        Words words(line);
        if (!words.literal(name)) return std::nullopt;
        return words;
    };
    std::optional<Words> words = field("seed");
    if (!words || !words->integer(recording.seed) || !words->done())
        return failure(reader.lineNumber(), "expected \"seed N\"");
    words = field("frame");
    if (!words || !words->real(recording.frameSize.width) || !words->real(recording.frameSize.height) ||
        !words->done() || !withinFrameLimits(recording.frameSize)) {
        return failure(reader.lineNumber(), "expected \"frame W H\" with a size from 1 x 1 to " +
                                                std::to_string(InputRecording::kMaxFrameSide) + " x " +
                                                std::to_string(InputRecording::kMaxFrameSide));
    }
    words = field("language");
    if (!words || !words->string(recording.language) || !words->done()) {
        return failure(reader.lineNumber(), "expected \"language \\\"CODE\\\"\"");
    }
    // The start line is there only for a run started in a scene of its choosing.
    if (const Reader beforeStart = reader; (words = field("start"))) {
        if (!words->string(recording.startScene) || !words->integer(recording.startStep) || !words->done() ||
            recording.startScene.empty())
            return failure(reader.lineNumber(), "expected \"start \\\"SCENE\\\" N\"");
    } else {
        // The line just consumed belongs to the next field, so the saved reader puts it back for
        // "store".
        reader = beforeStart;
    }
    uint64_t storeBytes = 0;
    words = field("store");
    // The order of these tests matters: the size is held to its limit before rawBlock() copies
    // that many bytes.
    if (!words || !words->integer(storeBytes) || !words->done() ||
        storeBytes > InputRecording::kMaxStoreBytes ||
        !reader.rawBlock(storeBytes, recording.startingStore)) {
        return failure(reader.lineNumber(), "expected \"store N\" followed by N bytes");
    }
    words = field("length");
    if (!words || !words->integer(recording.length) || !words->done() ||
        recording.length > InputRecording::kMaxLength) {
        return failure(reader.lineNumber(), "expected \"length N\" with N at most " +
                                                std::to_string(InputRecording::kMaxLength) + " frames");
    }
    uint64_t count = 0;
    words = field("events");
    if (!words || !words->integer(count) || !words->done() || count > InputRecording::kMaxEvents) {
        return failure(reader.lineNumber(),
                       "expected \"events N\" with N at most " + std::to_string(InputRecording::kMaxEvents));
    }
    // Room for every event at once (a vector grown by doubling would hold up to twice as much), but never
    // for more than the lines the text has left.
    const auto linesLeft = static_cast<uint64_t>(
        std::count(body.begin() + static_cast<std::ptrdiff_t>(reader.position()), body.end(), '\n'));
    // With "events 1000" and only 3 lines left this reserves 3, so a wrong count can't cause a
    // large allocation; the loop then fails on the missing line.
    recording.events.reserve(static_cast<size_t>(std::min(count, linesLeft)));
    for (uint64_t i = 0; i < count; ++i) {
        InputEvent event;
        if (!reader.nextLine(line))
            return failure(reader.lineNumber() + 1, "the file ends before its events do");
        if (!parseEvent(line, event))
            return failure(reader.lineNumber(), "not an event: \"" + std::string(line) + "\"");
        // Equal frames are allowed, and events that share a frame keep their order in the file.
        if (!recording.events.empty() && event.frame < recording.events.back().frame) {
            return failure(reader.lineNumber(), "event frames go backwards");
        }
        // An event on the frame equal to length is still accepted.
        if (event.frame > recording.length)
            return failure(reader.lineNumber(), "an event after the run's end");
        recording.events.push_back(std::move(event));
    }
    // body ends where the checksum line starts, so after the last counted event nothing may
    // remain.
    if (!reader.atEnd()) return failure(reader.lineNumber() + 1, "more lines than the events it counts");
    return {std::move(recording), {}};
}

// Overwrites an existing file. Binary mode keeps newlines as single bytes; translating them would
// break the store's byte count and the checksum.
bool saveRecording(const InputRecording& recording, const std::string& path, std::string* error) {
    const std::string text = serializeRecording(recording);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing brings out write errors that would otherwise stay hidden in the buffer until the
    // file closes, after the result was decided.
    if (file) file.flush();
    if (!file) {
        if (error) *error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

// Each failure message names the path, whether the file is missing, can't be read within the size
// limit, or doesn't parse.
RecordingParse loadRecording(const std::string& path) {
    std::string text;
    std::string error;
    switch (readRegularFile(path, InputRecording::kMaxFileBytes, text, &error)) {
        case ReadOutcome::Missing:
            return {std::nullopt, "\"" + path + "\": there is no such file"};
        case ReadOutcome::Failed:
            return {std::nullopt, "\"" + path + "\": " + error};
        case ReadOutcome::Read:
            break;
    }
    RecordingParse parse = parseRecording(text);
    // Only a failed parse gets the prefix; on success the error stays empty.
    if (!parse.recording) parse.error = path + ": " + parse.error;
    return parse;
}

}  // namespace engine
