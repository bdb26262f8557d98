// Reading outside data: only regular files, never over the stated limit, never waiting on a FIFO; and
// the data folder's check.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/context/Context.h"
#include "engine/files/FileRead.h"
#include "engine/files/FileUtils.h"
#include "engine/store/tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::ReadOutcome;

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class FileReadTest : public ::testing::Test {
protected:
    FileReadTest() {
        context_.log().setEcho(false);
        context_.log().setCapture(true);
        writeText(folder_.file("ten"), "0123456789");
        fs::create_directory(folder_.file("folder"));
        ::mkfifo(folder_.file("fifo").c_str(), 0644);
    }

    engine::Context context_;
    engine::testing::TempFolder folder_;
};

TEST_F(FileReadTest, OnlyARegularFileWithinTheLimitIsRead) {
    struct Case {
        const char* name;
        uint64_t limit;
        ReadOutcome outcome;
        const char* reason;  // a fragment of the error
    };
    const Case cases[] = {
        {"ten", 10, ReadOutcome::Read, ""},
        {"ten", 9, ReadOutcome::Failed, "larger than the limit of 9 bytes"},
        {"missing", 10, ReadOutcome::Missing, ""},
        {"ten/below", 10, ReadOutcome::Missing, ""},
        {"folder", 10, ReadOutcome::Failed, "a folder, not a regular file"},
        // Opening a FIFO for reading waits for a writer unless asked not to: this would hang.
        {"fifo", 10, ReadOutcome::Failed, "not a regular file"},
    };
    for (const Case& c : cases) {
        std::string content = "old";
        std::string error;
        EXPECT_EQ(engine::readRegularFile(folder_.file(c.name), c.limit, content, &error), c.outcome)
            << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        if (c.outcome == ReadOutcome::Read) {
            EXPECT_EQ(content, "0123456789");
        }
    }
    std::string device;
    EXPECT_EQ(engine::readRegularFile("/dev/zero", 1 << 20, device, nullptr), ReadOutcome::Failed);
}

TEST_F(FileReadTest, LimitsAreNamedInWholeUnits) {
    EXPECT_EQ(engine::describeBytes(32u << 20), "32 MiB");
    EXPECT_EQ(engine::describeBytes(512u << 10), "512 KiB");
    EXPECT_EQ(engine::describeBytes(1000), "1000 bytes");
}

// An asset that is a FIFO, a folder or a sparse file past the limit is refused with one line naming it
// and the limit, where before a FIFO hung the start and a huge file was read whole.
TEST_F(FileReadTest, AnAssetThatIsNotARegularFileOrTooLargeIsRefusedWithOneLine) {
    engine::FileUtils files;
    files.setSearchPaths({folder_.path()});
    {
        std::ofstream huge(folder_.file("huge.mp3"), std::ios::binary);
        huge.seekp(static_cast<std::streamoff>(engine::FileUtils::kMaxAssetBytes));
        huge << 'x';
    }
    for (const char* name : {"fifo", "folder", "huge.mp3"}) {
        context_.log().clear();
        EXPECT_FALSE(files.readFile(name)) << name;
        ASSERT_EQ(context_.log().lines().size(), 1u) << name;
        const std::string& line = context_.log().lines().front().message;
        EXPECT_NE(line.find(folder_.file(name)), std::string::npos) << line;
        if (std::string(name) == "huge.mp3") {
            EXPECT_NE(line.find("32 MiB"), std::string::npos) << line;
        }
    }
    context_.log().clear();
    EXPECT_EQ(files.readFile("ten"), "0123456789");
    EXPECT_FALSE(files.readFile("missing"));
    EXPECT_TRUE(context_.log().lines().empty());
}

TEST_F(FileReadTest, TheDataFolderCheckNamesAFolderThatCannotHoldFiles) {
    engine::FileUtils files;
    files.setWritablePath(folder_.file("made/on/demand"));
    EXPECT_EQ(files.writablePathProblem(), "");
    EXPECT_TRUE(fs::is_empty(folder_.file("made/on/demand")));
    files.setWritablePath(folder_.file("ten"));
    EXPECT_EQ(files.writablePathProblem(), "the data folder \"" + folder_.file("ten") + "\" is not a folder");
    files.setWritablePath("/proc/1");
    EXPECT_NE(files.writablePathProblem().find("the data folder \"/proc/1\" cannot be written"),
              std::string::npos);
}

}  // namespace
