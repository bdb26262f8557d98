// Fuzz entry for the replay file reader: a text is a recording or an error, never a crash; a recording
// that parses writes back to a text that parses to the same recording, and writing that is stable.
// The input is read as it is and, so that mutations reach past the checksum, also as the body of a file
// with its right checksum line appended. The whole load path too: the input as a file read by
// loadRecording (the same outcome as the text), a recording saved by saveRecording and loaded again (the
// same recording); a folder, a FIFO and a file over the limit are refused with their reason.
// A broken rule aborts, which libFuzzer reports with the input.
// Depends on: input/InputRecording.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/files/fuzz/FuzzFiles.h"
#include "engine/input/InputRecording.h"

namespace {

[[noreturn]] void broken(const char* rule, const std::string& detail) {
    std::fprintf(stderr, "replay file: %s\n%s\n", rule, detail.c_str());
    std::abort();
}

void check(std::string_view text) {
    const engine::RecordingParse parse = engine::parseRecording(text);
    if (!parse.recording) {
        if (parse.error.empty()) broken("a refused text without a reason", std::string(text));
        return;
    }
    const std::string written = engine::serializeRecording(*parse.recording);
    const engine::RecordingParse again = engine::parseRecording(written);
    if (!again.recording) broken("what parsed does not parse after writing", again.error + "\n" + written);
    if (!(*again.recording == *parse.recording)) broken("what parsed changed through writing", written);
    if (engine::serializeRecording(*again.recording) != written) broken("writing is not stable", written);
}

void checkFile(std::string_view text) {
    const engine::testing::FuzzFiles& files = engine::testing::FuzzFiles::instance();
    const engine::RecordingParse fromText = engine::parseRecording(text);
    const engine::RecordingParse fromFile = engine::loadRecording(files.write("input.replay", text));
    if (fromText.recording != fromFile.recording)
        broken("the file reads other than its text", std::string(text));
    if (!fromFile.recording) return;
    std::string error;
    const std::string saved = files.path("saved.replay");
    if (!engine::saveRecording(*fromFile.recording, saved, &error))
        broken("a recording cannot be saved", error);
    const engine::RecordingParse again = engine::loadRecording(saved);
    if (again.recording != fromFile.recording) broken("a saved recording loads other", again.error);
}

void checkOddFiles() {
    const engine::testing::FuzzFiles& files = engine::testing::FuzzFiles::instance();
    for (const std::string& odd :
         {files.folderEntry(), files.fifoEntry(), files.oversized(engine::InputRecording::kMaxFileBytes),
          files.path("none")}) {
        const engine::RecordingParse parse = engine::loadRecording(odd);
        if (parse.recording || parse.error.find(odd) == std::string::npos)
            broken("what is not a recording file was read, or refused without naming it", odd);
    }
    std::string error;
    if (engine::saveRecording(engine::InputRecording{}, "/dev/full", &error) || error.empty())
        broken("a recording saved to a full disk", error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool oddFilesChecked = (checkOddFiles(), true);
    (void)oddFilesChecked;
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    check(input);
    check(engine::sealRecording(input));
    checkFile(engine::sealRecording(input));
    return 0;
}
