/*
 * Checks that a replay recording survives being written and read back, and that a text breaking
 * the format is refused with a telling reason. The tests build on one sample recording or an empty
 * one, and the refusal cases plant a fault by replacing a piece of the serialized text. A changed
 * body no longer matches its checksum, so such a text is sealed again where the parser has to get
 * as far as the fault itself. The file tests at the end add a folder, a FIFO and a device that
 * takes no bytes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/input/InputRecording.h"

namespace engine {
namespace {

// Every event kind, with values that are hard to carry through text: the largest 64-bit seed,
// fractions such as 0.1 that a float holds inexactly, and an argument whose quote, backslash,
// newline and control byte need escapes. Frames 3, 9 and 41 hold two events each, so equal frames
// must be accepted. Tests below replace exact pieces of the resulting text, such as "events 10"
// and "store 41", so a change here has to be matched there.
InputRecording sampleRecording() {
    InputRecording recording;
    recording.seed = 18446744073709551615ull;
    recording.frameSize = {2048, 1536};
    recording.language = "fr";
    static constexpr char kStore[] = "<?xml version=\"1.0\"?>\n<plist>\n</plist>\n\0\xff";
    // sizeof counts the literal's closing NUL, so 42 - 1 gives the 41 bytes; built from the
    // pointer alone, the string would stop at the embedded NUL after 39.
    recording.startingStore = std::string(kStore, sizeof(kStore) - 1);  // the NUL and 0xff included
    recording.length = 600;
    recording.events = {
        {0, InputKind::TouchBegan, {396.5f, 288.25f}, KeyCode::None, "", ""},
        {3, InputKind::TouchMoved, {0.1f, 767.9f}, KeyCode::None, "", ""},
        {3, InputKind::TouchEnded, {1e-3f, 1e6f}, KeyCode::None, "", ""},
        {4, InputKind::TouchCancelled, {}, KeyCode::None, "", ""},
        {9, InputKind::KeyPressed, {}, KeyCode::Back, "", ""},
        {9, InputKind::KeyReleased, {}, KeyCode::Back, "", ""},
        {12, InputKind::Background, {}, KeyCode::None, "", ""},
        {40, InputKind::Foreground, {}, KeyCode::None, "", ""},
        {41, InputKind::ShellCallback, {}, KeyCode::None, "ScaleMyView", "8\"9\\\n\x01 x"},
        {41, InputKind::ShellCallback, {}, KeyCode::None, "saveShareCallback", ""},
    };
    return recording;
}

// The text with its checksum line made anew, so a test can plant a fault the checksum does not catch.
std::string resealed(std::string text) {
    // Cuts from the last match, as the checksum line ends the file. The text must hold one: erase
    // throws on npos.
    text.erase(text.rfind("checksum "));
    return sealRecording(text);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // A pattern that is not found fails the test, since the case would otherwise go on with an
    // unchanged text. Only the first match is replaced.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(InputRecording, EveryKindOfEventAndEveryByteOfTheStoreReadBackTheSame) {
    const InputRecording original = sampleRecording();
    const std::string text = serializeRecording(original);
    const RecordingParse parse = parseRecording(text);
    ASSERT_TRUE(parse.recording) << parse.error;
    EXPECT_EQ(*parse.recording, original);
    EXPECT_EQ(serializeRecording(*parse.recording), text);
}

TEST(InputRecording, AFileWrittenPieceByPieceIsTheSerializedTextAndAFailedPieceIsReported) {
    const InputRecording original = sampleRecording();
    std::string pieces;
    int refuseAt = -1;  // the piece the output does not take (-1: none)
    int piece = 0;
    auto writeOut = [&] {
        pieces.clear();
        piece = 0;
        RecordingWriter writer([&](std::string_view text) {
            // Piece 0 is the head, 1 the two counts, 2 to 11 the ten events and 12 the checksum
            // line.
            if (piece++ == refuseAt) return false;
            pieces += text;
            return true;
        });
        writer.write(serializeRecordingHead(original));
        writer.counts(original.length, original.events.size());
        for (const InputEvent& event : original.events) writer.write(serializeEventLine(event));
        return writer.finish();
    };
    EXPECT_TRUE(writeOut());
    EXPECT_EQ(pieces, serializeRecording(original));
    // Piece 3 is the second event's line. The writer offers its output nothing more after a
    // refusal, but finish must still return false.
    refuseAt = 3;
    EXPECT_FALSE(writeOut());
}

TEST(InputRecording, AStartSceneReadsBackAndARunWithoutOneHasNoStartLine) {
    InputRecording started = sampleRecording();
    started.startScene = "birth-care";
    started.startStep = 5;
    const std::string text = serializeRecording(started);
    EXPECT_NE(text.find("\nstart \"birth-care\" 5\nstore "), std::string::npos);
    const RecordingParse parse = parseRecording(text);
    ASSERT_TRUE(parse.recording) << parse.error;
    EXPECT_EQ(*parse.recording, started);
    EXPECT_EQ(serializeRecording(sampleRecording()).find("\nstart "), std::string::npos);
    // An empty name, a missing step, a negative step and an unquoted name. The text is resealed so
    // that the error is about the start line and not the checksum.
    for (const char* bad : {"start \"\" 5", "start \"title\"", "start \"title\" -1", "start title 2"}) {
        const RecordingParse refused =
            parseRecording(resealed(replaced(text, "start \"birth-care\" 5", bad)));
        EXPECT_FALSE(refused.recording) << bad;
        EXPECT_NE(refused.error.find("start"), std::string::npos) << bad << ": " << refused.error;
    }
}

TEST(InputRecording, AnEmptyRecordingReadsBack) {
    const RecordingParse parse = parseRecording(serializeRecording(InputRecording{}));
    ASSERT_TRUE(parse.recording) << parse.error;
    EXPECT_EQ(*parse.recording, InputRecording{});
}

TEST(InputRecording, ForeignDamagedAndTruncatedFilesAreRefusedWithTheReason) {
    const std::string good = serializeRecording(sampleRecording());
    std::string flipped = good;
    // Turns the "u" of "touch" into "U" (0x75 ^ 0x20 = 0x55): still readable text, so the checksum
    // is what gives it away.
    flipped[flipped.find("touch-moved") + 2] ^= 0x20;
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Each reason is a part of the expected error. The newer version is not resealed, so the
    // parser has to report the version ahead of the checksum mismatch. With "store 42" the store
    // takes in the newline that should follow its 41 bytes, and with "length 40" the events at
    // frame 41 lie past the end. The count of 20000001 is refused for its size, although only ten
    // event lines follow.
    const Case cases[] = {
        {"empty", "", "not a replay file"},
        {"foreign", "PNG\r\n\x1a\n...", "not a replay file"},
        {"newer version", replaced(good, "marevelle-replay 1", "marevelle-replay 2"),
         "version 2 is not supported"},
        {"truncated", good.substr(0, good.size() / 2), "truncated"},
        {"one byte changed", flipped, "damaged"},
        {"checksum removed", good.substr(0, good.rfind("checksum")), "truncated"},
        {"frames backwards", resealed(replaced(good, "9 key-pressed", "2 key-pressed")), "go backwards"},
        {"unknown event", resealed(replaced(good, "12 background", "12 explode")), "not an event"},
        {"fewer events than counted", resealed(replaced(good, "events 10", "events 11")),
         "ends before its events"},
        {"more events than counted", resealed(replaced(good, "events 10", "events 9")), "more lines"},
        {"store shorter than said", resealed(replaced(good, "store 41", "store 42")), "store N"},
        {"nan point", resealed(replaced(good, "396.5 288.25", "nan 288.25")), "not an event"},
        {"bad escape", resealed(replaced(good, "\\x01", "\\q1")), "not an event"},
        {"event after the end", resealed(replaced(good, "length 600", "length 40")), "after the run's end"},
        {"zero frame size", resealed(replaced(good, "frame 2048 1536", "frame 0 1536")), "frame W H"},
        // Sizes and counts past what a run can have: before, the frame reached an int conversion and the
        // length ran for ever.
        {"huge frame size", resealed(replaced(good, "frame 2048 1536", "frame 1e30 1e30")), "16384 x 16384"},
        {"frame past int", resealed(replaced(good, "frame 2048 1536", "frame 3000000000 768")), "16384"},
        {"frame one past", resealed(replaced(good, "frame 2048 1536", "frame 16385 768")), "16384"},
        {"endless length", resealed(replaced(good, "length 600", "length 18446744073709551615")), "at most"},
        {"length one past", resealed(replaced(good, "length 600", "length 67108865")), "at most 67108864"},
        {"too many events", resealed(replaced(good, "events 10", "events 20000001")), "at most 20000000"},
    };
    for (const Case& c : cases) {
        const RecordingParse parse = parseRecording(c.text);
        EXPECT_FALSE(parse.recording) << c.what;
        EXPECT_NE(parse.error.find(c.reason), std::string::npos) << c.what << ": " << parse.error;
    }
}

// The limits are inclusive: a side of 16384 and a length of 67108864 (2^26) pass here, while 16385
// and 67108865 are refused above.
TEST(InputRecording, TheLargestFrameAndLengthAreTaken) {
    InputRecording recording = sampleRecording();
    recording.frameSize = {16384, 16384};
    recording.length = InputRecording::kMaxLength;
    const RecordingParse parse = parseRecording(serializeRecording(recording));
    ASSERT_TRUE(parse.recording) << parse.error;
    EXPECT_EQ(*parse.recording, recording);
}

// The format gives a cancelled touch its point; files written before it was written carry none.
TEST(InputRecording, ACancelledTouchReadsWithOrWithoutItsPoint) {
    const std::string good = serializeRecording(sampleRecording());
    // Makes sure that the piece replaced below is there, as written for the sample's default
    // point.
    ASSERT_NE(good.find("4 touch-cancelled 0 0\n"), std::string::npos) << good;
    for (const char* line : {"4 touch-cancelled 12.5 700", "4 touch-cancelled"}) {
        const RecordingParse parse = parseRecording(resealed(replaced(good, "4 touch-cancelled 0 0", line)));
        ASSERT_TRUE(parse.recording) << line << ": " << parse.error;
        EXPECT_EQ(parse.recording->events[3].kind, InputKind::TouchCancelled);
    }
    // A point is both coordinates or none, so a single number is refused.
    EXPECT_EQ(
        parseRecording(resealed(replaced(good, "4 touch-cancelled 0 0", "4 touch-cancelled 1"))).recording,
        std::nullopt);
}

// A folder or a FIFO given as the recording: before, a folder threw out of the reader (abort) and a
// FIFO waited for a writer for ever.
TEST(InputRecording, AFolderOrAFifoIsRefusedWithTheReasonAndWithoutWaiting) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("marevelle-replay-odd-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "a folder");
    // Nothing opens the FIFO for writing, so a plain blocking open for reading would hang the test
    // here.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
    const RecordingParse fromFolder = loadRecording((folder / "a folder").string());
    const RecordingParse fromFifo = loadRecording((folder / "fifo").string());
    // Removed before the checks, which need only the two results, so a failing one leaves no files
    // behind.
    std::filesystem::remove_all(folder);
    EXPECT_FALSE(fromFolder.recording);
    EXPECT_NE(fromFolder.error.find("a folder, not a regular file"), std::string::npos) << fromFolder.error;
    EXPECT_FALSE(fromFifo.recording);
    EXPECT_NE(fromFifo.error.find("not a regular file"), std::string::npos) << fromFifo.error;
}

TEST(InputRecording, FilesRoundTripAndUnwritablePlacesFail) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("marevelle-replay-" + std::to_string(::getpid())))
            .string();
    std::string error;
    ASSERT_TRUE(saveRecording(sampleRecording(), path, &error)) << error;
    const RecordingParse parse = loadRecording(path);
    // Removed before the assertion, which leaves the test at once when it fails.
    std::filesystem::remove(path);
    ASSERT_TRUE(parse.recording) << parse.error;
    EXPECT_EQ(*parse.recording, sampleRecording());

    // On Linux this device opens normally but fails writes as a full disk does, so the error has
    // to be caught at writing or flushing and not at opening.
    EXPECT_FALSE(saveRecording(sampleRecording(), "/dev/full", &error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos);
    // A file that cannot be opened must also give an error naming its path, with no recording.
    const RecordingParse missing = loadRecording("/nonexistent/file.replay");
    EXPECT_FALSE(missing.recording);
    EXPECT_NE(missing.error.find("/nonexistent/file.replay"), std::string::npos);
}

}  // namespace
}  // namespace engine
