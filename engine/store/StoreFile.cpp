// Depends on: store/StoreFile, POSIX.
#include "engine/store/StoreFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace engine {

namespace {

// Reads errno, so it must still hold the failed call's value; cleanup done in between has to save
// and restore it.
bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        // A signal before any byte was written is no failure. A short write is handled below by
        // dropping the written part and going round again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        content.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "a.plist" gives ".", "/a.plist" gives "/", and "data/a.plist" gives "data".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool exists(const std::string& path) {
    struct stat info {};
    // lstat makes a dangling symbolic link count as existing. So does any error but ENOENT, so a
    // name that cannot be checked is not renamed over.
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

}  // namespace

ReadOutcome readWholeFile(const std::string& path, std::string& content, std::string* error) {
    return readRegularFile(path, kMaxStoreFileBytes, content, error);
}

StoreFileLock::StoreFileLock(const std::string& path, int patienceMs) {
    // The lock lives in a file of its own because each replace puts a new file at the path, and a
    // lock on the old one would no longer exclude anybody.
    const std::string lockPath = path + ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        reason_ = "cannot open its lock file \"" + lockPath + "\": " + std::strerror(errno);
        return;
    }
    // Polled rather than blocking, so that a process that holds it for ever cannot stall this one.
    constexpr int kPollMs = 2;
    // The lock is tried before the time is checked, so a patience of 0 still makes one attempt.
    // With 5 ms it tries at 0, 2, 4 and 6 and then gives up. Only the sleeps are counted.
    for (int waited = 0;; waited += kPollMs) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            reason_ = "cannot lock \"" + lockPath + "\": " + std::strerror(errno);
            return;
        }
        if (waited >= patienceMs) {
            reason_ =
                "another process has held \"" + lockPath + "\" for " + std::to_string(patienceMs) + " ms";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
}

StoreFileLock::~StoreFileLock() {
    // The lock file itself stays: if it were deleted, one process could hold the deleted file
    // while another locks a fresh one.
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

bool replaceFileAtomically(const std::string& path, std::string_view content, std::string* error) {
    // flock treats each open separately, so a caller that already holds a StoreFileLock on this
    // path would wait out the patience here and fail.
    const StoreFileLock lock(path, kStoreLockPatienceMs);
    if (!lock.held()) {
        if (error) *error = lock.reason();
        return false;
    }
    const std::string temporary = path + ".tmp";
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    ::unlink(temporary.c_str());  // a leftover may be read-only
    {
        FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (file.get() < 0) return fail(error, "cannot create \"" + temporary + "\"");
        // The mode is set before any content is written. fchmod is not subject to the umask, so an
        // old 0600 file stays 0600; a new file gets 0644 less the umask.
        const bool moded = !replacing || ::fchmod(file.get(), old.st_mode & 07777) == 0;
        // The sync must come before the rename, or a crash could leave the path naming a file
        // whose content never reached the disk.
        const bool written = moded && writeAll(file.get(), content) && ::fsync(file.get()) == 0;
        if (!written || !file.close()) {
            // unlink may change errno, which fail() is about to report.
            const int reason = errno;
            ::unlink(temporary.c_str());
            errno = reason;
            return fail(error, "cannot write \"" + temporary + "\"");
        }
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int reason = errno;
        ::unlink(temporary.c_str());
        errno = reason;
        return fail(error, "cannot rename \"" + temporary + "\" over it");
    }
    // The rename itself is durable only once the folder is synced (EINVAL: the file system has no such
    // sync, and the rename is as durable as it gets there).
    FileDescriptor folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return fail(error, "cannot open its folder to sync it");
    if (::fsync(folder.get()) != 0 && errno != EINVAL) return fail(error, "cannot sync its folder");
    return true;
}

std::optional<std::string> moveFileAside(const std::string& path, std::string* error) {
    // Nothing is locked here: between the check and the rename only the caller's StoreFileLock
    // keeps another process from taking the same name. The last name tried is ".corrupt.1000".
    for (int n = 1; n <= 1000; ++n) {
        std::string aside = path + ".corrupt";
        if (n > 1) aside.append(".").append(std::to_string(n));
        if (exists(aside)) continue;
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            fail(error, "cannot rename it");
            return std::nullopt;
        }
        return aside;
    }
    if (error) *error = "too many files already moved aside";
    return std::nullopt;
}

}  // namespace engine
