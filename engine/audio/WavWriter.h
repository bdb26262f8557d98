// A 16-bit PCM stereo WAV file written as the mix goes (the launcher's --audio-out); the header's sizes
// are filled in when the writer closes.
// Depends on: nothing but the standard library.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace engine {

class WavWriter {
public:
    // Creates or truncates the file; isOpen() tells whether that worked.
    WavWriter(const std::string& path, int sampleRate);
    ~WavWriter() { close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // Appends interleaved stereo samples in -1..1.
    void write(std::span<const float> samples);
    // Fills in the header and closes; returns false when any write failed.
    bool close();

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
    int sampleRate_ = 0;
    uint64_t dataBytes_ = 0;
    bool failed_ = false;
};

}  // namespace engine
