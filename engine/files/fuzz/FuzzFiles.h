// For fuzz entries that read their input the way the game reads the file: through a file in a scratch
// folder of the process's own (in /dev/shm when there is one, so that a run stays quick), removed at
// exit. Also the odd things a reader must refuse without waiting or reading them whole: a folder, a
// FIFO and a sparse file one byte past a limit, made once. Header only, so that any entry can use it.
// Depends on: the engine context and its files (for the quiet context), POSIX.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/context/Context.h"
#include "engine/files/FileUtils.h"

namespace engine::testing {

class FuzzFiles {
public:
    static FuzzFiles& instance() {
        static FuzzFiles files;
        return files;
    }
    const std::string& folder() const { return folder_; }
    std::string path(std::string_view name) const { return folder_ + "/" + std::string(name); }

    // Writes the bytes to the named file (replacing it) and gives its path.
    std::string write(std::string_view name, std::string_view bytes) const {
        const std::string file = path(name);
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
        return file;
    }
    // A folder, a FIFO and a file of `limit + 1` bytes that holds no data, each under its own name.
    std::string folderEntry() const { return path("odd-folder"); }
    std::string fifoEntry() const { return path("odd-fifo"); }
    std::string oversized(uint64_t limit) const {
        const std::string file = path("odd-oversized-" + std::to_string(limit));
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.seekp(static_cast<std::streamoff>(limit));
        out.put(' ');
        return file;
    }

    ~FuzzFiles() {
        std::error_code error;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
    }
    FuzzFiles(const FuzzFiles&) = delete;
    FuzzFiles& operator=(const FuzzFiles&) = delete;

private:
    FuzzFiles() {
        std::error_code error;
        const std::string base = std::filesystem::is_directory("/dev/shm", error)
                                     ? "/dev/shm"
                                     : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/marevelle-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        std::filesystem::create_directory(folderEntry(), error);
        ::mkfifo(fifoEntry().c_str(), 0644);
    }
    std::string folder_;
};

// The engine context of a fuzz entry that loads through the engine's services: its log neither printed
// nor kept, its random source seeded, its data folder the scratch folder (made first, so that it is
// removed after the context has gone).
inline Context& quietFuzzContext() {
    FuzzFiles::instance();
    static Context context;
    static const bool quiet = [] {
        context.log().setEcho(false);
        context.log().setCapture(false);
        context.random().seed(1);
        context.files().setWritablePath(FuzzFiles::instance().folder());
        return true;
    }();
    (void)quiet;
    return context;
}

}  // namespace engine::testing
