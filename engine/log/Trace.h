// The event trace: one line per observable event (scene replaced, transition, input switch, sounds,
// volumes, store writes, message boxes), stamped with frame number and game time.
// The harness keeps it in memory; the launcher writes it with --trace FILE. Costs nothing when off.
// Depends on: nothing but the standard library.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TraceLine {
    uint64_t frame;
    double time;  // game seconds
    std::string text;
};

class Trace {
public:
    Trace();
    ~Trace();
    // True when something listens: callers skip formatting otherwise.
    bool enabled() const { return capture_ || file_ != nullptr; }
    // Keeps lines in memory (the harness).
    void setCapture(bool capture) { capture_ = capture; }
    // Writes lines to a file as they come; returns false (and logs) when it cannot be opened.
    bool openFile(const std::string& path);
    // True once a line could not be written to the file (logged the first time).
    bool fileWriteFailed() const { return fileWriteFailed_; }
    // Records one event at the current frame and time of the scene manager.
    void record(std::string_view text);
    void setClock(uint64_t frame, double time) {
        frame_ = frame;
        time_ = time;
    }
    const std::vector<TraceLine>& lines() const { return lines_; }
    // Number of recorded lines that start with the prefix.
    size_t count(std::string_view prefix) const;
    void clear() { lines_.clear(); }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    bool capture_ = false;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::string path_;
    bool fileWriteFailed_ = false;
    uint64_t frame_ = 0;
    double time_ = 0;
    std::vector<TraceLine> lines_;
};

}  // namespace engine
