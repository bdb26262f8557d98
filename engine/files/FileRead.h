// Reading a whole file of outside data: only a regular file (a folder, a FIFO or a device is refused,
// and opening never waits on one) and never more than a stated number of bytes.
// Depends on: POSIX file calls.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class ReadOutcome { Read, Missing, Failed };

// An open file descriptor, closed on scope exit; close() reports the error of a late write.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool close();

private:
    int fd_;
};

// Reads the file at `path` into `content`. Missing when nothing is at the path; Failed, with the reason
// in `error` (naming the limit when the file is over it), when what is there is not a regular file,
// holds more than `limit` bytes, or cannot be opened or read.
ReadOutcome readRegularFile(const std::string& path, uint64_t limit, std::string& content,
                            std::string* error);

// "16 MiB", "512 KiB" or "100 bytes", for messages naming a limit.
std::string describeBytes(uint64_t bytes);

}  // namespace engine
