#include "engine/log/Trace.h"

#include <charconv>

#include "engine/log/Log.h"

namespace engine {

Trace::Trace() = default;
Trace::~Trace() = default;

bool Trace::openFile(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "w"));
    if (!file_) logError("trace: cannot open \"%s\" for writing", path.c_str());
    return file_ != nullptr;
}

void Trace::record(const TraceEvent& event) {
    TraceLine line;
    static_cast<TraceEvent&>(line) = event;
    line.frame = frame_;
    line.time = time_;
    if (file_) {
        std::fputs((fileLine(line) + "\n").c_str(), file_.get());
        std::fflush(file_.get());
    }
    if (capture_) lines_.push_back(std::move(line));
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

std::string Trace::fileLine(const TraceLine& line) {
    return formatString("%6llu %9.4f ", static_cast<unsigned long long>(line.frame), line.time) + line.text();
}

std::optional<TraceLine> Trace::parseFileLine(std::string_view text, std::string* error) {
    auto skipSpaces = [&text] {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    };
    TraceLine line;
    skipSpaces();
    auto [afterFrame, frameError] = std::from_chars(text.data(), text.data() + text.size(), line.frame);
    if (frameError != std::errc() || afterFrame == text.data() + text.size() || *afterFrame != ' ') {
        if (error) *error = "no frame number at the start";
        return std::nullopt;
    }
    text.remove_prefix(static_cast<size_t>(afterFrame - text.data()));
    skipSpaces();
    auto [afterTime, timeError] = std::from_chars(text.data(), text.data() + text.size(), line.time);
    if (timeError != std::errc() || afterTime == text.data() + text.size() || *afterTime != ' ') {
        if (error) *error = "no time after the frame number";
        return std::nullopt;
    }
    text.remove_prefix(static_cast<size_t>(afterTime - text.data()));
    std::optional<TraceEvent> event = TraceEvent::parse(text, error);
    if (!event) return std::nullopt;
    static_cast<TraceEvent&>(line) = std::move(*event);
    return line;
}

}  // namespace engine
