// Depends on: audio/WavWriter.
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Writes a stereo 16-bit WAV in one pass. The constructor puts down a 44-byte header with a data
// size of zero, write() appends converted samples and counts their bytes, and close() seeks back
// to overwrite the header with the final sizes. A failed file operation sets failed_, which stays
// set until close() reports it.
constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;

// Low byte first on any host, as RIFF wants: 0x1234 is stored as 34 12.
void put16(unsigned char* out, uint32_t value) {
    out[0] = static_cast<unsigned char>(value & 0xff);
    out[1] = static_cast<unsigned char>((value >> 8) & 0xff);
}

void put32(unsigned char* out, uint32_t value) {
    put16(out, value & 0xffff);
    put16(out + 2, value >> 16);
}

std::array<unsigned char, 44> header(int sampleRate, uint32_t dataBytes) {
    std::array<unsigned char, 44> h{};
    const auto rate = static_cast<uint32_t>(sampleRate);
    std::copy_n("RIFF", 4, h.begin());
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    put32(&h[4], 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h.begin() + 8);
    put32(&h[16], 16);  // size of the format chunk
    put16(&h[20], 1);   // PCM
    put16(&h[22], kChannels);
    put32(&h[24], rate);
    put32(&h[28], rate * kChannels * kBytesPerSample);
    put16(&h[32], kChannels * kBytesPerSample);
    put16(&h[34], 8 * kBytesPerSample);
    std::copy_n("data", 4, h.begin() + 36);
    put32(&h[40], dataBytes);
    return h;
}

}  // namespace

WavWriter::WavWriter(const std::string& path, int sampleRate)
    : file_(std::fopen(path.c_str(), "wb")), sampleRate_(sampleRate) {
    if (!file_) return;
    const auto h = header(sampleRate_, 0);
    failed_ = std::fwrite(h.data(), 1, h.size(), file_.get()) != h.size();
}

void WavWriter::write(std::span<const float> samples) {
    if (!file_ || samples.empty()) return;
    std::vector<unsigned char> bytes(samples.size() * kBytesPerSample);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Clamped first, since 1.5 would scale to about 49151 and wrap in int16_t; 1.0 gives 32767
        // and -1.0 gives -32767.
        const long value = std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
        put16(&bytes[i * kBytesPerSample], static_cast<uint32_t>(static_cast<int16_t>(value)) & 0xffff);
    }
    failed_ |= std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size();
    dataBytes_ += bytes.size();
}

bool WavWriter::close() {
    if (!file_) return !failed_;
    // The sizes are 32-bit: past 4 GiB (about 6.7 hours of 44.1 kHz stereo) the header says the maximum.
    const auto dataBytes = static_cast<uint32_t>(std::min<uint64_t>(dataBytes_, 0xffffffffu - 36));
    const auto h = header(sampleRate_, dataBytes);
    failed_ |= std::fseek(file_.get(), 0, SEEK_SET) != 0;
    failed_ |= std::fwrite(h.data(), 1, h.size(), file_.get()) != h.size();
    // release() empties file_, so the deleter cannot close the file twice and the destructor's
    // close() returns early.
    failed_ |= std::fclose(file_.release()) != 0;
    return !failed_;
}

}  // namespace engine
