// The event trace: one line per event seen from outside (scenes, transitions, the input switch,
// touches, sounds, volumes, store writes, message boxes, skeleton clips, shell and analytics calls, and
// the game's own milestones), stamped with frame number and game time. Each line is a kind and named
// fields (TraceEvent.h); every kind is named in log/TraceKinds.h or the game's list, and described in
// docs/trace.md. The harness keeps the lines in memory and queries them; the launcher writes
// them with --trace FILE, one a line: "<frame> <seconds> <event>", e.g. "   31    0.5167 input on".
// Costs nothing when off: callers test enabled() before they build an event.
// Depends on: log/TraceEvent.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/TraceEvent.h"

namespace engine {

// One recorded event with the frame and game time (seconds) it happened at.
struct TraceLine : TraceEvent {
    uint64_t frame = 0;
    double time = 0;
};

class Trace {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    Trace();
    ~Trace();
    // True when something listens: callers skip building events otherwise.
    bool enabled() const { return capture_ || file_ != nullptr; }
    // Keeps lines in memory (the harness).
    void setCapture(bool capture) { capture_ = capture; }
    // Writes lines to a file as they come; returns false (and logs) when it cannot be opened.
    bool openFile(const std::string& path);
    // True once a line could not be written to the file (logged the first time).
    bool fileWriteFailed() const { return fileWriteFailed_; }
    // Records one event at the current frame and time of the scene manager.
    void record(const TraceEvent& event);
    // Records an event of the kind with these fields; does nothing when no one listens, e.g.
    // record(trace::kSceneReplaced, {{"scene", "Main_Screen"}}).
    void record(std::string_view kind, std::initializer_list<TraceArg> fields);
    // The game's own events: "game <event> key=value ...", e.g. game("step", {{"n", 3}}) records
    // "game step n=3"; an empty event gives "game" and the fields. Does nothing when no one listens.
    void game(std::string_view event, std::initializer_list<TraceArg> fields = {});
    void setClock(uint64_t frame, double time) {
        frame_ = frame;
        time_ = time;
    }
    // The clock that stamps the next line.
    uint64_t frame() const { return frame_; }
    double time() const { return time_; }

    // The captured lines, oldest first.
    const std::vector<TraceLine>& lines() const { return lines_; }
    // Number of captured lines from index `from` on that match the pattern.
    size_t count(const TracePattern& pattern, size_t from = 0) const;
    // Index of the first captured line from `from` on that matches, or npos.
    size_t find(const TracePattern& pattern, size_t from = 0) const;
    // The first captured line that matches, or null (valid until the next record or clear).
    const TraceLine* first(const TracePattern& pattern) const;
    // Every captured line that matches, oldest first, and the same as text.
    std::vector<TraceLine> all(const TracePattern& pattern) const;
    std::vector<std::string> texts(const TracePattern& pattern) const;
    void clear() { lines_.clear(); }

    // One line of a trace file in its written form ("<frame> <seconds> <event>").
    static std::string fileLine(const TraceLine& line);
    // Reads one line of a trace file; empty (and the reason in *error when given) when malformed.
    static std::optional<TraceLine> parseFileLine(std::string_view text, std::string* error = nullptr);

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
