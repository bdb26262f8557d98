// Depends on: files/FileRead, POSIX.
#include "engine/files/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// The error pointer may be null when the caller does not want the reason; the outcome is the same
// either way.
ReadOutcome failed(std::string* error, const std::string& what) {
    if (error) *error = what;
    return ReadOutcome::Failed;
}

std::string tooLarge(uint64_t limit) {
    return "it is larger than the limit of " + describeBytes(limit);
}

}  // namespace

// A negative number means that the open failed or that close() has already run, so there is
// nothing to close.
FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

// The member is cleared before the call, so the destructor cannot close the same number again,
// even when this close reports an error. By then the number could belong to another file.
bool FileDescriptor::close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

// Uses the largest unit that divides the count exactly, so no figure is rounded: 2048 gives "2
// KiB", but 1536 gives "1536 bytes".
std::string describeBytes(uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

ReadOutcome readRegularFile(const std::string& path, uint64_t limit, std::string& content,
                            std::string* error) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. It does not change how
    // a regular file reads.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        // ENOTDIR means that a part of the path which should be a folder is something else, so
        // nothing can be at the path.
        if (errno == ENOENT || errno == ENOTDIR) return ReadOutcome::Missing;
        return failed(error, std::string("cannot open it: ") + std::strerror(errno));
    }
    struct stat info {};
    // Asks about the open descriptor and not the path, so the checks hold for the very file that
    // is read, even if the path is replaced meanwhile.
    if (::fstat(file.get(), &info) != 0)
        return failed(error, std::string("cannot open it: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) {
        return failed(
            error, S_ISDIR(info.st_mode) ? "it is a folder, not a regular file" : "it is not a regular file");
    }
    // Checked before the reserve, so a huge file is refused without asking for memory to match.
    if (static_cast<uint64_t>(info.st_size) > limit) return failed(error, tooLarge(limit));
    content.clear();
    content.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        // A signal interrupted the read before it gave any data; it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(error, std::string("cannot read it: ") + std::strerror(errno));
        // A read may give fewer bytes than asked, so only zero marks the end. An empty file
        // arrives here at once and counts as Read with empty content.
        if (n == 0) return ReadOutcome::Read;
        // A file that grows while it is read is held to the same limit.
        if (content.size() + static_cast<size_t>(n) > limit) {
            content.clear();
            return failed(error, tooLarge(limit));
        }
        content.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace engine
