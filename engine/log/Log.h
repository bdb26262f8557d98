// The engine's logs: the debug log and an Android-style system log with priority and tag.
// Both print to stderr in a logcat-like form ("D/GoogleAnalyticsJni: called") and can be captured.
// Depends on: nothing but the standard library (its .cpp: the context's face, to find the current log).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

// One logged line as tests see it.
struct LogLine {
    LogPriority priority;
    std::string tag;
    std::string message;
};

// The tag of the debug log until the game names its own (Log::setTag).
inline constexpr std::string_view kDefaultLogTag = "engine";

// A line longer than this is cut there, with the count of the bytes left out, so that outside text
// (a command-line argument, a callback's argument) cannot fill the log.
inline constexpr size_t kMaxLogLineBytes = 4096;
// The message as a line holds it: whole up to kMaxLogLineBytes, else cut with "... (N more bytes)".
std::string_view shortenedForLog(std::string_view message, std::string& storage);

// A log owned by the engine context. Prints each line unless echo is off; keeps lines while capturing.
class Log {
public:
    // Writes one line with the given priority and tag.
    void write(LogPriority priority, std::string_view tag, std::string_view message);
    // Turns stderr printing on or off (on by default).
    void setEcho(bool echo) { echo_ = echo; }
    // Starts or stops keeping lines in memory (tests and the harness capture).
    void setCapture(bool capture) { capture_ = capture; }
    // The captured lines, oldest first.
    const std::vector<LogLine>& lines() const { return lines_; }
    // True when a captured line's message equals the text exactly.
    bool contains(std::string_view message) const;
    // Number of captured lines whose message contains the fragment.
    size_t count(std::string_view fragment) const;
    void clear() { lines_.clear(); }
    // The tag of the debug log's lines (log and logError); the game hands its own at start.
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& tag() const { return tag_; }

private:
    std::string tag_{kDefaultLogTag};
    bool echo_ = true;
    bool capture_ = false;
    std::vector<LogLine> lines_;
};

// printf-style formatting into a std::string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);

// The debug log of the current engine context (stderr when there is none).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An error-priority line in the debug log: failures and assertion messages; the program goes on.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A system-log line with priority and tag.
void logSystem(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace engine
