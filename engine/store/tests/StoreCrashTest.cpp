// The store killed mid-flush. A child process opens the store and, in a loop, writes a new generation
// of 20 keys and flushes; the parent kills it with SIGKILL at a random moment, then checks that the file
// parses and holds one whole generation: the last one the child reported flushed, or the one after it.
// CI runs 40 kills. A longer soak:
//   MAREVELLE_STORE_CRASH_KILLS=5000 ctest --test-dir build -R StoreCrash --output-on-failure
// MAREVELLE_STORE_CRASH_SEED=n replays the kill moments of one run (the seed is printed on failure).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFile.h"
#include "engine/store/StorePlist.h"
#include "engine/store/tests/TempFolder.h"

namespace {

constexpr int kKeys = 20;

long fromEnvironment(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

// Generation g of every key, in all four types.
void writeGeneration(engine::KeyValueStore& store, int generation) {
    store.setIntegerForKey("generation", generation);
    for (int i = 0; i < kKeys / 4; ++i) {
        const std::string n = std::to_string(i);
        store.setIntegerForKey("int " + n, generation * 100 + i);
        store.setFloatForKey("real " + n, static_cast<float>(generation) + 0.5f);
        store.setBoolForKey("flag " + n, (generation + i) % 2 == 0);
        store.setStringForKey("text " + n,
                              "generation " + std::to_string(generation) + std::string(200, 'x'));
    }
}

// The generation the file holds, after checking that every key holds that same one.
int checkedGeneration(const engine::StoreEntries& entries) {
    const int generation = std::get<int>(entries.at("generation"));
    EXPECT_EQ(entries.size(), static_cast<size_t>(kKeys + 1));
    for (int i = 0; i < kKeys / 4; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(std::get<int>(entries.at("int " + n)), generation * 100 + i);
        EXPECT_EQ(std::get<float>(entries.at("real " + n)), static_cast<float>(generation) + 0.5f);
        EXPECT_EQ(std::get<bool>(entries.at("flag " + n)), (generation + i) % 2 == 0);
        EXPECT_EQ(std::get<std::string>(entries.at("text " + n)),
                  "generation " + std::to_string(generation) + std::string(200, 'x'));
    }
    return generation;
}

[[noreturn]] void writeUntilKilled(const std::string& path, int reportFd) {
    engine::KeyValueStore store(path);
    int generation = store.getIntegerForKey("generation");
    while (true) {
        writeGeneration(store, ++generation);
        if (store.flush()) {
            if (::write(reportFd, &generation, sizeof generation) != sizeof generation) ::_exit(2);
        }
    }
}

TEST(StoreCrash, KillsAtRandomMomentsLeaveTheOldOrTheNewValueOfEveryKey) {
    const long kills = fromEnvironment("MAREVELLE_STORE_CRASH_KILLS", 40);
    const auto seed = static_cast<unsigned>(fromEnvironment("MAREVELLE_STORE_CRASH_SEED", 20240611));
    SCOPED_TRACE("MAREVELLE_STORE_CRASH_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 6000);

    engine::testing::TempFolder folder;
    const std::string path = folder.file("marevelle.plist");
    {
        engine::KeyValueStore store(path);
        writeGeneration(store, 0);
        ASSERT_TRUE(store.flush());
    }
    int lastGeneration = 0;
    for (long kill = 0; kill < kills; ++kill) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            writeUntilKilled(path, report[1]);
        }
        ::close(report[1]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        int reported = lastGeneration;
        for (int generation = 0; ::read(report[0], &generation, sizeof generation) == sizeof generation;) {
            reported = generation;
        }
        ::close(report[0]);

        std::string content;
        std::string error;
        ASSERT_EQ(engine::readWholeFile(path, content, &error), engine::ReadOutcome::Read) << error;
        const auto entries = engine::parseStorePlist(content, &error);
        ASSERT_TRUE(entries.has_value()) << "kill " << kill << ": " << error;
        const int generation = checkedGeneration(*entries);
        ASSERT_TRUE(generation == reported || generation == reported + 1)
            << "kill " << kill << ": the file holds generation " << generation << ", the writer reported "
            << reported;
        lastGeneration = generation;
    }
    // Some kills landed while the writer was busy, not all before it started.
    EXPECT_GT(lastGeneration, 0);
}

}  // namespace
