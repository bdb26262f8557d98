/*
 * Stamps events with the clock last set and passes them to memory, to a file, or to both. The
 * record overload that takes a kind and game() stop early when neither is on; otherwise they build
 * a TraceEvent and end in the record that stores it. The queries see just the lines kept in
 * memory, so a trace that goes to a file alone leaves them empty. fileLine and parseFileLine are
 * the two directions of the file format.
 */
#include "engine/log/Trace.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/log/Log.h"

namespace engine {

Trace::Trace() = default;
Trace::~Trace() = default;

bool Trace::openFile(const std::string& path) {
    // The new file is opened before reset closes the old one. Mode "w" empties an existing file,
    // and a failed open leaves no file at all, not the earlier one.
    file_.reset(std::fopen(path.c_str(), "w"));
    path_ = path;
    fileWriteFailed_ = false;
    if (!file_) logError("trace: cannot open \"%s\" for writing", path.c_str());
    return file_ != nullptr;
}

void Trace::record(const TraceEvent& event) {
    TraceLine line;
    // Assigns the base part alone, so the kind and fields are copied and the stamp is filled in
    // separately.
    static_cast<TraceEvent&>(line) = event;
    line.frame = frame_;
    line.time = time_;
    if (file_) {
        const bool written = std::fputs((fileLine(line) + "\n").c_str(), file_.get()) >= 0;
        // fflush stands first so that it runs for every line, even after a failed write; lines
        // then reach the file before a possible crash. The flag limits the report to one per
        // opened file.
        if ((std::fflush(file_.get()) != 0 || !written) && !fileWriteFailed_) {
            fileWriteFailed_ = true;
            logError("trace: cannot write to \"%s\": %s", path_.c_str(), std::strerror(errno));
        }
    }
    if (capture_) lines_.push_back(std::move(line));
}

void Trace::record(std::string_view kind, std::initializer_list<TraceArg> fields) {
    if (enabled()) record(TraceEvent(kind).add(fields));
}

void Trace::game(std::string_view event, std::initializer_list<TraceArg> fields) {
    if (!enabled()) return;
    std::string kind = "game";
    if (!event.empty()) kind.append(" ").append(event);
    record(TraceEvent(kind).add(fields));
}

size_t Trace::count(const TracePattern& pattern, size_t from) const {
    size_t n = 0;
    for (size_t i = from; i < lines_.size(); ++i) n += pattern.matches(lines_[i]) ? 1 : 0;
    return n;
}

// A from at or past the end finds nothing, so a caller may pass the line count taken earlier to
// look at newer lines alone.
size_t Trace::find(const TracePattern& pattern, size_t from) const {
    for (size_t i = from; i < lines_.size(); ++i) {
        if (pattern.matches(lines_[i])) return i;
    }
    return npos;
}

const TraceLine* Trace::first(const TracePattern& pattern) const {
    const size_t i = find(pattern);
    return i == npos ? nullptr : &lines_[i];
}

std::vector<TraceLine> Trace::all(const TracePattern& pattern) const {
    std::vector<TraceLine> found;
    for (const TraceLine& line : lines_) {
        if (pattern.matches(line)) found.push_back(line);
    }
    return found;
}

std::vector<std::string> Trace::texts(const TracePattern& pattern) const {
    std::vector<std::string> found;
    for (const TraceLine& line : lines_) {
        if (pattern.matches(line)) found.push_back(line.text());
    }
    return found;
}

// The widths are minimums: a frame number of seven digits makes the line longer and is not cut.
// The time keeps four decimals, so reading it back gives the rounded value.
std::string Trace::fileLine(const TraceLine& line) {
    return formatString("%6llu %9.4f ", static_cast<unsigned long long>(line.frame), line.time) + line.text();
}

namespace {

// Reads a number after leading spaces that a space follows; moves the text past it.
template <class T>
bool readNumberThenSpace(std::string_view& text, T& number) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [after, error] = std::from_chars(text.data(), end, number);
    // The end is tested before the next character is read. "31x" is refused, and so is a number
    // that ends the text, because something must follow it.
    if (error != std::errc() || after == end || *after != ' ') return false;
    // The space stays in the text; the next reader skips it.
    text.remove_prefix(static_cast<size_t>(after - text.data()));
    return true;
}

}  // namespace

std::optional<TraceLine> Trace::parseFileLine(std::string_view text, std::string* error) {
    TraceLine line;
    if (!readNumberThenSpace(text, line.frame)) {
        if (error) *error = "no frame number at the start";
        return std::nullopt;
    }
    if (!readNumberThenSpace(text, line.time)) {
        if (error) *error = "no time after the frame number";
        return std::nullopt;
    }
    std::optional<TraceEvent> event = TraceEvent::parse(text, error);
    if (!event) return std::nullopt;
    // Replaces the event part and leaves the frame and time read above.
    static_cast<TraceEvent&>(line) = std::move(*event);
    return line;
}

}  // namespace engine
