// Fuzz entry for the replay file reader: a text is a recording or an error, never a crash; a recording
// that parses writes back to a text that parses to the same recording, and writing that is stable.
// The input is read as it is and, so that mutations reach past the checksum, also as the body of a file
// with its right checksum line appended. A broken rule aborts, which libFuzzer reports with the input.
// Depends on: input/InputRecording.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/InputRecording.h"

namespace {

[[noreturn]] void broken(const char* rule, const std::string& detail) {
    std::fprintf(stderr, "replay file: %s\n%s\n", rule, detail.c_str());
    std::abort();
}

// The file's checksum: FNV-1a 64 of every byte before the checksum line.
std::string withChecksum(std::string_view body) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : body) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    char line[40];
    std::snprintf(line, sizeof line, "checksum %016llx\n", static_cast<unsigned long long>(hash));
    return std::string(body) + line;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    check(input);
    check(withChecksum(input));
    return 0;
}
