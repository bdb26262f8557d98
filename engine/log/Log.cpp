/*
 * Formats printf-style messages and hands them to the current context's log, or straight to stderr
 * when none is set. log, logError and logSystem expand their arguments with formatStringV and pass
 * the text to writeCurrent, which looks at the pointer setCurrentLog stored. Log::write then
 * shortens the line, echoes it and keeps it, as its switches say. That pointer is neither owned
 * nor locked, so it has to be cleared before its Log is destroyed.
 */
#include "engine/log/Log.h"

#include <cstdio>

#include "engine/log/CurrentLog.h"

namespace engine {

namespace {

Log* currentLog = nullptr;

char priorityLetter(LogPriority priority) {
    switch (priority) {
        case LogPriority::Verbose:
            return 'V';
        case LogPriority::Debug:
            return 'D';
        case LogPriority::Info:
            return 'I';
        case LogPriority::Warn:
            return 'W';
        case LogPriority::Error:
            return 'E';
    }
    // Reached when a number outside the enum was cast to a priority; the line is still printed.
    return '?';
}

// The debug log's tag: the current log's, else the default.
std::string_view debugTag() {
    return currentLog ? std::string_view(currentLog->tag()) : kDefaultLogTag;
}

void writeCurrent(LogPriority priority, std::string_view tag, const std::string& message) {
    if (currentLog) {
        currentLog->write(priority, tag, message);
        return;
    }
    // Has to outlive line, which may be a view into it.
    std::string storage;
    const std::string_view line = shortenedForLog(message, storage);
    // A string_view need not end in a null byte, so the length goes along as the precision, which
    // printf takes as an int.
    std::fprintf(stderr, "%c/%.*s: %.*s\n", priorityLetter(priority), static_cast<int>(tag.size()),
                 tag.data(), static_cast<int>(line.size()), line.data());
}

}  // namespace

void setCurrentLog(Log* log) {
    currentLog = log;
}

// The result views either message or storage, so both must stay alive and unchanged while it is
// used. A message of 5000 bytes keeps its first 4096 and gains "... (904 more bytes)", so a cut
// line ends up slightly longer than the limit.
std::string_view shortenedForLog(std::string_view message, std::string& storage) {
    if (message.size() <= kMaxLogLineBytes) return message;
    storage.assign(message.substr(0, kMaxLogLineBytes));
    storage += "... (" + std::to_string(message.size() - kMaxLogLineBytes) + " more bytes)";
    return storage;
}

void Log::write(LogPriority priority, std::string_view tag, std::string_view whole) {
    std::string storage;
    const std::string_view message = shortenedForLog(whole, storage);
    if (echo_) {
        std::fprintf(stderr, "%c/%.*s: %.*s\n", priorityLetter(priority), static_cast<int>(tag.size()),
                     tag.data(), static_cast<int>(message.size()), message.data());
    }
    // The shortened text is what is kept, so contains() does not find an overlong message by its
    // full text.
    if (capture_) lines_.push_back({priority, std::string(tag), std::string(message)});
}

bool Log::contains(std::string_view message) const {
    for (const auto& line : lines_) {
        if (line.message == message) return true;
    }
    return false;
}

// Counts lines, not occurrences: a fragment found twice in one message adds one, and an empty
// fragment counts every line.
size_t Log::count(std::string_view fragment) const {
    size_t n = 0;
    for (const auto& line : lines_) {
        if (line.message.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

std::string formatStringV(const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
    // pass that writes.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative size is a formatting error; it gives an empty string, just as an empty result
    // does.
    if (size <= 0) return {};
    std::string text(static_cast<size_t>(size), '\0');
    // The extra byte is for the terminating null, which lands on the string's own terminator.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    return text;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatStringV(format, args);
    va_end(args);
    writeCurrent(LogPriority::Debug, debugTag(), text);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatStringV(format, args);
    va_end(args);
    writeCurrent(LogPriority::Error, debugTag(), text);
}

void logSystem(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatStringV(format, args);
    va_end(args);
    // A string_view must not be built from a null pointer, so a null tag becomes an empty one.
    writeCurrent(priority, tag ? tag : "", text);
}

}  // namespace engine
