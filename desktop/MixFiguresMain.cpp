// `mix-figures FILE.wav`: the peak, the samples at full scale and the loudness of a 16-bit PCM WAV file
// (what --audio-out writes), one line each. Exit 1 when the file cannot be read as one.
// Depends on: audio/MixFigures.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/MixFigures.h"

namespace {

// Reads a whole WAV file into memory, turns its samples into interleaved left and right floats and
// prints the figures measured from them. readWav walks the chunks and returns either a Wav or
// nothing with the reason in its error text, which main prints. Wrong usage exits with 2, apart
// from the 1 of an unreadable file.
struct Wav {
    int rate = 0;
    std::vector<float> stereo;
};

// Builds a little-endian number from its highest byte down: bytes 44 AC (hex) give 0xAC44, 44100.
// The cast to unsigned char keeps bytes from 0x80 up from sign-extending over the rest. There is
// no bounds check, so the caller must know that at + size lies within bytes.
uint32_t little(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The chunks in order: "fmt " (PCM, 16 bits, 1 or 2 channels) before "data"; mono is played on both sides.
std::optional<Wav> readWav(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // An existing but empty file passes this test and is refused by the next one.
    if (!file && bytes.empty()) return error = "cannot read it", std::nullopt;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return error = "not a WAV file", std::nullopt;
    Wav wav;
    uint32_t channels = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        // A chunk that claims more than the file holds is cut to what is there, so a truncated
        // file is still measured. The loop condition keeps the subtraction from wrapping below
        // zero.
        const size_t size = std::min<size_t>(little(bytes, at + 4, 4), bytes.size() - at - 8);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 16) {
            channels = little(bytes, body + 2, 2);
            wav.rate = static_cast<int>(little(bytes, body + 4, 4));
            if (little(bytes, body, 2) != 1 || little(bytes, body + 14, 2) != 16 || channels < 1 ||
                channels > 2 || wav.rate <= 0)
                return error = "not 16-bit PCM in one or two channels", std::nullopt;
        } else if (id == "data") {
            if (channels == 0) return error = "its data comes before its format", std::nullopt;
            // One step is one sample for each channel, 4 bytes in stereo; an incomplete last step
            // is dropped, so 10 bytes of stereo give two.
            for (size_t i = 0; i + 2 * channels <= size; i += 2 * channels) {
                const auto left = static_cast<int16_t>(little(bytes, body + i, 2));
                const auto right =
                    channels == 2 ? static_cast<int16_t>(little(bytes, body + i + 2, 2)) : left;
                // Dividing by 32768 maps -32768 to exactly -1.0, while 32767 stays just below 1.0.
                wav.stereo.push_back(static_cast<float>(left) / 32768.0f);
                wav.stereo.push_back(static_cast<float>(right) / 32768.0f);
            }
            return wav;
        }
        // Chunks are padded to an even length that their size does not count: after a size of 5
        // the next header is 6 bytes on.
        at = body + size + (size & 1);
    }
    return error = "it has no sound data", std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        // With two arguments here the second was --help, which is a success on stdout; otherwise
        // the count was wrong.
        std::fputs("usage: mix-figures FILE.wav\n", argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 2;
    }
    std::string error;
    const std::optional<Wav> wav = readWav(argv[1], error);
    if (!wav) {
        std::fprintf(stderr, "mix-figures: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const engine::MixFigures figures = engine::measureMix(wav->stereo, wav->rate);
    std::printf("length: %.2f s\npeak: %.2f dBFS\nclipped samples: %zu\nloudness: %.1f LUFS\n",
                figures.seconds, figures.peakDbfs, figures.clippedSamples, figures.loudnessLufs);
    return 0;
}
