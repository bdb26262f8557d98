// The store's file operations: read, replace atomically, and move a bad file aside.
// Depends on: files (FileRead), POSIX file calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/files/FileRead.h"

namespace engine {

// A store file larger than this is not one the game wrote (its keys take a few kilobytes).
constexpr uint64_t kMaxStoreFileBytes = uint64_t{16} << 20;

// Reads the whole file into `content`; Missing when there is no file at the path, Failed (with the reason)
// when there is one that cannot be opened or read, is not a regular file or is over kMaxStoreFileBytes.
ReadOutcome readWholeFile(const std::string& path, std::string& content, std::string* error);

// The advisory lock ("<path>.lock", flock) that every process reading or replacing the file holds, so
// that two games over one data folder never write the same temporary file or move aside a file the
// other is replacing. Waits up to `patienceMs` for a holder to let go; held until destroyed.
class StoreFileLock {
public:
    StoreFileLock(const std::string& path, int patienceMs);
    ~StoreFileLock();
    StoreFileLock(const StoreFileLock&) = delete;
    StoreFileLock& operator=(const StoreFileLock&) = delete;
    // False when the lock file could not be made (a folder that cannot be written) or the wait ran out.
    bool held() const { return held_; }
    // Why it is not held.
    const std::string& reason() const { return reason_; }

private:
    int fd_ = -1;
    bool held_ = false;
    std::string reason_;
};

// How long a reader or writer waits for the lock: a flush holds it for two syncs.
constexpr int kStoreLockPatienceMs = 5000;

// Replaces the file so that a crash at any moment leaves either the old or the new content: under the
// file's lock, writes "<path>.tmp" (with the old file's permission bits, if there is one), syncs it,
// renames it over the path and syncs the folder. False (with the reason) on failure, and then the old
// file is as it was.
bool replaceFileAtomically(const std::string& path, std::string_view content, std::string* error);

// Renames the file to "<path>.corrupt" (or ".corrupt.2", ".corrupt.3", ...: never over an existing file);
// the new path, or nothing (with the reason) when it cannot be moved.
std::optional<std::string> moveFileAside(const std::string& path, std::string* error);

}  // namespace engine
