// The fuzz target stands alone, without the rest of the engine: this file stands in for the engine's
// log, formatting as it does but printing nothing (a rejected input is the normal case here).
#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/log/Log.h"

namespace engine {

std::string formatStringV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0) return {};
    std::string text(static_cast<size_t>(size), '\0');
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
    (void)formatStringV(format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    (void)formatStringV(format, args);
    va_end(args);
}

}  // namespace engine
