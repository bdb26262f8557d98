#include "engine/log/Trace.h"

#include <cerrno>
#include <cstring>

#include "engine/log/Log.h"

namespace engine {

Trace::Trace() = default;
Trace::~Trace() = default;

bool Trace::openFile(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "w"));
    path_ = path;
    fileWriteFailed_ = false;
    if (!file_) logError("trace: cannot open \"%s\" for writing", path.c_str());
    return file_ != nullptr;
}

void Trace::record(std::string_view text) {
    if (file_) {
        const bool written =
            std::fprintf(file_.get(), "%llu %.4f %.*s\n", static_cast<unsigned long long>(frame_), time_,
                         static_cast<int>(text.size()), text.data()) >= 0;
        if ((std::fflush(file_.get()) != 0 || !written) && !fileWriteFailed_) {
            fileWriteFailed_ = true;
            logError("trace: cannot write to \"%s\": %s", path_.c_str(), std::strerror(errno));
        }
    }
    if (capture_) lines_.push_back({frame_, time_, std::string(text)});
}

size_t Trace::count(std::string_view prefix) const {
    size_t n = 0;
    for (const auto& line : lines_) {
        if (line.text.starts_with(prefix)) ++n;
    }
    return n;
}

}  // namespace engine
