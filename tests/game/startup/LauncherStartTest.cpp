// The desktop launcher's start path with the library's start hook: headless, the game launches and
// runs its frames, and the launcher finishes cleanly; outputs that cannot be written and signals end
// the run with the store flushed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GameTraceKinds.h"
#include "Launcher.h"
#include "MarevelleMain.h"
#include "engine/log/Trace.h"
#include "engine/log/TraceKinds.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace trace = engine::trace;

namespace fs = std::filesystem;
using marevelle::desktop::LauncherOptions;

// Runs the launcher in this process and returns its exit code. The launcher calls the hook itself
// when it is ready to start the game, so the call blocks until the run is over.
int runGame(const LauncherOptions& options) {
    return marevelle::desktop::runLauncher(options, [] { return marevelle_app_init(nullptr); });
}

// A fresh data folder for one run, removed at the end.
class LauncherRun : public ::testing::Test {
protected:
    // The folder is emptied first because its name depends only on the process id, which an
    // earlier run that died before its clean-up may have used too.
    LauncherRun() {
        fs::remove_all(data_);
        fs::create_directories(data_);
        options_.headless = true;
        // A frame limit keeps a run from going on for ever; tests that need another limit change a
        // copy of the options.
        options_.frames = 120;
        options_.dataDirectory = data_.string();
        options_.seed = 1;
    }
    ~LauncherRun() override { fs::remove_all(data_); }

    // Launch stored its keys in the launcher's data directory, so the store was flushed.
    void expectLaunchKeysStored() {
        // A second store object reads the file back from disk, so values that the game held only
        // in memory would not be found.
        engine::KeyValueStore stored((data_ / kGameStoreFileName).string());
        EXPECT_EQ(stored.getIntegerForKey("SpineResetData"), 1000);
        EXPECT_TRUE(stored.getBoolForKey("Ad_Gravity_Bottom"));
    }

    // The process id keeps test binaries running at the same time apart. Tests within one process
    // share the path, one after another.
    const fs::path data_ = fs::temp_directory_path() / ("marevelle-launcher-" + std::to_string(getpid()));
    LauncherOptions options_;
};

TEST_F(LauncherRun, TheLauncherStartsTheGameThroughTheStartHook) {
    EXPECT_EQ(runGame(options_), 0);
    expectLaunchKeysStored();
}

// One way to make an output or input unusable. The launches field says whether the run gets as far
// as launching the game before it fails, and so whether the launch keys must be in the store.
struct FailedOutputCase {
    const char* name;
    std::function<void(LauncherOptions&, const fs::path& data)> ask;
    bool launches;
};

TEST_F(LauncherRun, AnOutputThatCannotBeWrittenEndsTheRunWithAFailureAfterTheStoreIsFlushed) {
    // Linux's /dev/full can be opened but refuses each write as if the disk were full, so these
    // failures show up while writing and not on opening.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    const std::vector<FailedOutputCase> cases = {
        {"the last frame", [](LauncherOptions& o, const fs::path&) { o.screenshot = "/dev/full"; }, true},
        {"the trace", [](LauncherOptions& o, const fs::path&) { o.traceFile = "/dev/full"; }, true},
        {"the sound mix", [](LauncherOptions& o, const fs::path&) { o.audioOut = "/dev/full"; }, true},
        {"frames into a plain file",
         [](LauncherOptions& o, const fs::path& data) {
             // The temporary stream closes at the end of the statement, so the plain file exists
             // before the launcher is told to use it as a folder.
             std::ofstream(data / "plain") << "a file";
             o.shotsDirectory = (data / "plain").string();
         },
         false},
        {"a missing assets folder",
         [](LauncherOptions& o, const fs::path& data) { o.assetsDirectory = (data / "no assets").string(); },
         false},
    };
    for (const FailedOutputCase& row : cases) {
        SCOPED_TRACE(row.name);
        LauncherOptions options = options_;
        options.frames = 3;
        row.ask(options, data_);
        EXPECT_EQ(runGame(options), 1);
        if (row.launches) expectLaunchKeysStored();
        // Without this, the store left by one row could satisfy the key check of the next.
        // Removing a file that is not there is no error.
        fs::remove(data_ / kGameStoreFileName);
    }
}

// Sends the signal once launch has flushed the store, and gives up on the whole test binary if the
// launcher does not return soon after.
class SignalOnceLaunched {
public:
    // The thread starts inside the initialiser list and reads returned_ at once, which works
    // because returned_ is declared before thread_ and so is initialised first.
    SignalOnceLaunched(fs::path store, int signal)
        : thread_([this, store = std::move(store), signal] {
              // The store file appears with the first flush, which marks the launch. The flag also
              // ends the wait if the launcher returns without writing a store.
              while (!fs::exists(store) && !returned_)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              ::kill(::getpid(), signal);
              // 6000 waits of 10 ms make the minute named in the message.
              for (int i = 0; i < 6000 && !returned_; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              // The test's own thread is still stuck inside the launcher and cannot report a
              // failure, so the process is ended from here, without destructors or exit handlers.
              if (!returned_) {
                  std::fprintf(stderr, "the launcher went on for a minute after the signal\n");
                  std::_Exit(1);
              }
          }) {}
    // The flag must be set before the join; otherwise the thread would wait out its minute and end
    // the process although the launcher had returned.
    ~SignalOnceLaunched() {
        returned_ = true;
        thread_.join();
    }
    // The thread holds this object's address, so a copy would have no thread of its own to steer.
    SignalOnceLaunched(const SignalOnceLaunched&) = delete;
    SignalOnceLaunched& operator=(const SignalOnceLaunched&) = delete;

private:
    std::atomic<bool> returned_{false};
    std::thread thread_;
};

// Reads four bytes, lowest first: 24 08 00 00 in hex gives 0x0824, or 2084. The cast to unsigned
// char keeps bytes above 0x7F from being sign-extended into the higher bits. The caller must make
// sure that at + 4 is within the string.
uint32_t littleEndianAt(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

TEST_F(LauncherRun, SigtermSigintAndSighupEndAnEndlessRunWithTheStoreFlushedAndTheFilesComplete) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        LauncherOptions options = options_;
        options.frames = 0;
        options.seconds = 0;  // no limit: only the signal ends it
        options.traceFile = (data_ / "trace").string();
        options.audioOut = (data_ / "mix.wav").string();
        // Starts at a value that is neither success nor failure, so the check below cannot pass by
        // default.
        int exitCode = -1;
        {
            // The sender has to exist before the launcher runs, since runGame blocks this thread.
            // The inner block then joins it before the files are checked and the folder is
            // removed.
            SignalOnceLaunched sender(data_ / kGameStoreFileName, signal);
            exitCode = runGame(options);
        }
        EXPECT_EQ(exitCode, 0);
        expectLaunchKeysStored();
        std::ifstream in(options.audioOut, std::ios::binary);
        const std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A plain WAV header takes 44 bytes, so from here both size fields can be read. The one at
        // 4 leaves out the first 8 bytes and the one at 40 counts the samples only: a file of 1044
        // bytes holds 1036 and 1000.
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(littleEndianAt(wav, 4), wav.size() - 8);  // the header was completed on close
        EXPECT_EQ(littleEndianAt(wav, 40), wav.size() - 44);
        // The trace is whole: every line reads back, the launch's flushes among them.
        std::ifstream trace(options.traceFile);
        size_t flushes = 0;
        for (std::string line; std::getline(trace, line);) {
            const std::optional<engine::TraceLine> read = engine::Trace::parseFileLine(line);
            ASSERT_TRUE(read.has_value()) << line;
            // The local stream called trace does not get in the way, because a name before :: is
            // never looked up as a variable. A match adds 1.
            flushes += trace::kStoreFlush().matches(*read);
        }
        EXPECT_GT(flushes, 0u);
        // A store left from this round would make the next sender fire before its game had
        // launched.
        fs::remove_all(data_);
        fs::create_directories(data_);
    }
}

// Plays twelve seconds of game time and checks the trace file as a timetable of the title screen.
// It uses a folder name of its own and clears it at the start as well, since a failed ASSERT
// leaves before the removal at the end.
TEST(LauncherStart, TwelveHeadlessSecondsWriteATraceOfTheTitleScreenOneReadableLineAnEvent) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("marevelle-startup-trace-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    marevelle::desktop::LauncherOptions options;
    options.headless = true;
    options.seconds = 12;
    options.dataDirectory = data.string();
    options.traceFile = (data / "trace.txt").string();
    options.seed = 1;
    ASSERT_EQ(marevelle::desktop::runLauncher(options, [] { return marevelle_app_init(nullptr); }), 0);

    std::vector<engine::TraceLine> lines;
    std::ifstream file(options.traceFile);
    for (std::string text; std::getline(file, text);) {
        std::string error;
        const std::optional<engine::TraceLine> line = engine::Trace::parseFileLine(text, &error);
        ASSERT_TRUE(line.has_value()) << text << ": " << error;
        lines.push_back(*line);
    }
    // Gives the time of the first matching line, or -1 if there is none, which is far enough from
    // each expected time to fail its check.
    auto timeOf = [&](const engine::TracePattern& pattern) {
        for (const engine::TraceLine& line : lines) {
            if (pattern.matches(line)) return line.time;
        }
        return -1.0;
    };
    // The scene change, its screen report and the first walk clip all belong to the same moment,
    // 1.5 seconds in; the popup call follows 0.8 seconds later.
    EXPECT_NEAR(timeOf(trace::kSceneReplaced("scene=Main_Screen")), 1.5, 0.02);
    EXPECT_NEAR(timeOf(R"(analytics screen name="Marevelle : Main_Screen")"), 1.5, 0.02);
    EXPECT_NEAR(timeOf(trace::kSkeletonSet("clip=Walk_Back loop=true")), 1.5, 0.02);
    EXPECT_NEAR(timeOf(game_trace::kShellCall(
                    "op=ZELKPromotion_ShowHomeScreenPopup show=true java=MainActivity.mainScreenTrue")),
                2.3, 0.02);
    EXPECT_NEAR(timeOf(trace::kSkeletonSet("clip=Walk_Idle_EB")), 7.7, 0.02);
    EXPECT_NEAR(timeOf(trace::kEffectStart("file=Marevelle.mp3")), 8.7167, 0.02);
    EXPECT_LE(lines.back().time, 12.0);
    std::filesystem::remove_all(data);
}

}  // namespace
