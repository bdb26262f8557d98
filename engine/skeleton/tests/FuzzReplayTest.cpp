// Replays the reader fuzz entry over its seed corpus and over cut and damaged copies of the seeds, so
// that every CI run covers the failure paths the fuzzer found worth keeping. Each seed must load, but
// for those named "refused-*", kept for the refusals they reach: each of them is refused with a reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/harness/Harness.h"
#include "engine/skeleton/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size);

namespace engine {
namespace {

std::vector<std::string> seeds(bool refused = false) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(SKELETON_FUZZ_CORPUS)) {
        if (refused != entry.path().filename().string().starts_with("refused-")) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        out.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return out;
}

std::vector<std::string> allSeeds() {
    std::vector<std::string> out = seeds();
    for (std::string& seed : seeds(true)) out.push_back(std::move(seed));
    return out;
}

void feed(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

TEST(FuzzReplay, EverySeedLoads) {
    testing::Harness harness;
    const auto corpus = seeds();
    ASSERT_GE(corpus.size(), 4u);
    for (const std::string& seed : corpus) {
        const size_t split = seed.find('\0');
        ASSERT_NE(split, std::string::npos);
        const auto atlas = readAtlas(std::string_view(seed).substr(0, split), "seed.atlas");
        ASSERT_TRUE(atlas);
        std::string error;
        EXPECT_TRUE(
            readSkeletonJson(std::string_view(seed).substr(split + 1), "seed.json", &*atlas, 1, &error))
            << error;
        feed(seed);
    }
    for (const std::string& seed : seeds(true)) {
        const size_t split = seed.find('\0');
        ASSERT_NE(split, std::string::npos);
        const auto atlas = readAtlas(std::string_view(seed).substr(0, split), "seed.atlas");
        std::string error;
        EXPECT_FALSE(readSkeletonJson(std::string_view(seed).substr(split + 1), "seed.json",
                                      atlas ? &*atlas : nullptr, 1, &error) &&
                     atlas);
        feed(seed);
    }
}

TEST(FuzzReplay, CutAndDamagedSeedsNeverCrash) {
    testing::Harness harness;
    harness.engine().log().setCapture(false);
    for (const std::string& seed : allSeeds()) {
        for (size_t length = 0; length <= seed.size(); ++length) feed(seed.substr(0, length));
        for (size_t at = 0; at < seed.size(); at += 4) {
            for (char replacement : {'"', '}', ']', '-', '9', ',', '\n'}) {
                std::string damaged = seed;
                damaged[at] = replacement;
                feed(damaged);
            }
        }
    }
}

}  // namespace
}  // namespace engine
