// The launcher's --video: the MP4 it makes, decoded by ffmpeg, has a picture for every frame of the run
// at 60 a second and the run's sound in step with it (a tap's sound starts on the video frame of the
// tap); without the encoder or with nowhere to write, the run fails after the store is flushed and leaves
// no file behind. Skipped where ffmpeg is not installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Launcher.h"
#include "MarevelleMain.h"
#include "engine/log/Trace.h"
#include "engine/log/TraceKinds.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using marevelle::desktop::LauncherOptions;

constexpr int kFps = 60;
constexpr int kRate = 44100;
constexpr int kWidth = 512;
constexpr int kHeight = 384;

// The program's whole standard output.
std::string output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string bytes;
    if (!pipe) return bytes;
    char buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) bytes.append(buffer, n);
    return bytes;
}

bool haveFfmpeg() {
    return std::system("ffmpeg -version >/dev/null 2>&1") == 0 &&
           std::system("ffprobe -version >/dev/null 2>&1") == 0;
}

class LauncherVideo : public ::testing::Test {
protected:
    LauncherVideo() {
        fs::remove_all(data_);
        fs::create_directories(data_);
        options_.headless = true;
        options_.dataDirectory = (data_ / "data").string() + "/";
        options_.seed = 3;
        options_.width = kWidth;
        options_.height = kHeight;
        options_.videoFile = (data_ / "run.mp4").string();
    }
    ~LauncherVideo() override { fs::remove_all(data_); }

    int run() {
        return marevelle::desktop::runLauncher(options_, [] { return marevelle_app_init(nullptr); });
    }
    // Nothing but the data folder (and what the test put there itself) is left beside the video.
    std::vector<std::string> leftBeside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(data_)) {
            const std::string name = entry.path().filename().string();
            if (name != "data" && name != "plain") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    void expectStoreFlushed() {
        engine::KeyValueStore stored(options_.dataDirectory + kGameStoreFileName);
        EXPECT_EQ(stored.getIntegerForKey("SpineResetData"), 1000);
    }

    const fs::path data_ = fs::temp_directory_path() / ("marevelle-video-" + std::to_string(getpid()));
    LauncherOptions options_;
};

// The language popup over the title: its own button sound ends by frame 10, the tap on French at 0.25 s
// sounds the button again in the silence, and the popup closes 0.1 s later (the title comes back: the
// largest change of picture). The trace's frame of that change and the video's give the frames' match.
TEST_F(LauncherVideo, ATapsSoundStartsOnTheVideoFrameOfTheTap) {
    if (!haveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    options_.scene = "language";
    options_.seconds = 1;
    options_.taps = {{0.25, 440, 600}};
    options_.traceFile = (data_ / "trace").string();
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(leftBeside(), std::vector<std::string>({"run.mp4", "trace"}));

    const std::string video = options_.videoFile;
    const std::string streams =
        output("ffprobe -v error -show_entries stream=codec_name,width,height,r_frame_rate -of csv=p=0 '" +
               video + "'");
    EXPECT_EQ(streams, "h264," + std::to_string(kWidth) + "," + std::to_string(kHeight) + ",60/1\naac,0/0\n");

    const std::string gray =
        output("ffmpeg -v error -i '" + video + "' -map 0:v -f rawvideo -pix_fmt gray -");
    const size_t pixels = size_t{kWidth} * kHeight;
    const size_t frames = gray.size() / pixels;
    EXPECT_EQ(frames, size_t{kFps});  // one picture a frame of the run
    size_t changed = 0;
    double largest = 0;
    for (size_t f = 1; f < frames; ++f) {
        double difference = 0;
        for (size_t i = 0; i < pixels; ++i)
            difference += std::abs(static_cast<int>(static_cast<unsigned char>(gray[f * pixels + i])) -
                                   static_cast<unsigned char>(gray[(f - 1) * pixels + i]));
        if (difference > largest) largest = difference, changed = f;
    }

    std::ifstream file(options_.traceFile);
    std::vector<uint64_t> tapFrames, sceneFrames;
    for (std::string line; std::getline(file, line);) {
        const std::optional<engine::TraceLine> read = engine::Trace::parseFileLine(line);
        if (!read) continue;
        if (engine::trace::kTouchBegan().matches(*read)) tapFrames.push_back(read->frame);
        if (engine::trace::kSceneReplaced("scene=Main_Screen").matches(*read))
            sceneFrames.push_back(read->frame);
    }
    ASSERT_EQ(tapFrames.size(), 1u);
    ASSERT_EQ(sceneFrames.size(), 2u);  // the title at the start, then again once French is picked
    // The picture of a frame of the run, in the video; a tap is delivered before the frame after its own.
    const auto pictureOf = [&](uint64_t traceFrame) {
        return static_cast<long>(traceFrame) - static_cast<long>(sceneFrames[1]) + static_cast<long>(changed);
    };
    const long tapPicture = pictureOf(tapFrames[0] + 1);

    const std::string pcm = output("ffmpeg -v error -i '" + video + "' -map 0:a -ac 1 -ar 44100 -f s16le -");
    const auto sample = [&](size_t i) {
        return std::abs(static_cast<int>(
            static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(pcm[2 * i])) |
                                 static_cast<uint16_t>(static_cast<unsigned char>(pcm[2 * i + 1])) << 8)));
    };
    const size_t samples = pcm.size() / 2;
    EXPECT_NEAR(static_cast<double>(samples) / kRate, static_cast<double>(frames) / kFps, 1.5 / kFps);
    // The first sound after a twentieth of a second of silence.
    constexpr int kSilent = 200;
    size_t onset = 0, quiet = 0;
    for (size_t i = 0; i < samples && onset == 0; ++i) {
        if (sample(i) < kSilent) {
            ++quiet;
        } else {
            if (quiet > kRate / 20) onset = i;
            quiet = 0;
        }
    }
    ASSERT_GT(onset, 0u) << "no sound after a silence";
    const double onsetPicture = static_cast<double>(onset) * kFps / kRate;
    EXPECT_NEAR(onsetPicture, static_cast<double>(tapPicture), 1.0)
        << "the tap's first picture is " << tapPicture << ", its sound starts at picture " << onsetPicture;
}

TEST_F(LauncherVideo, NoEncoderOrNowhereToWriteFailsAfterTheStoreIsFlushedLeavingNothing) {
    if (!haveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    options_.frames = 3;
    {
        SCOPED_TRACE("no encoder on the machine");
        const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (data_ / "nothing here").c_str(), 1);
        const int code = run();
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(code, 1);
        expectStoreFlushed();
        EXPECT_EQ(leftBeside(), std::vector<std::string>());
    }
    {
        SCOPED_TRACE("a folder that is a file");
        std::ofstream(data_ / "plain") << "a file";
        options_.videoFile = (data_ / "plain" / "run.mp4").string();
        EXPECT_EQ(run(), 1);
        expectStoreFlushed();
        EXPECT_EQ(leftBeside(), std::vector<std::string>());
    }
    {
        SCOPED_TRACE("an encoder that fails");
        options_.videoFile = (data_ / "run.mp4").string();
        fs::create_directories(data_ / "run.mp4.video.part");  // where the encoder would write
        EXPECT_EQ(run(), 1);
        expectStoreFlushed();
        fs::remove_all(data_ / "run.mp4.video.part");
        EXPECT_EQ(leftBeside(), std::vector<std::string>());
    }
}

}  // namespace
