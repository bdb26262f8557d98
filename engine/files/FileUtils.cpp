/*
 * Finds asset files by name along an ordered list of folders, reads them whole, and settles where
 * the program may write. Reading first looks for a regular file and then for an entry of any kind,
 * and leaves the size limit and the type check to readRegularFile. The writable folder comes from
 * one setting, with a default from the environment; one method creates it and gives its path,
 * another tests it by making a file and says what is wrong.
 */
#include "engine/files/FileUtils.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/files/FileRead.h"
#include "engine/log/Log.h"

namespace engine {

namespace fs = std::filesystem;

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code error;
    // An absolute name skips the search folders. The error code overload makes a failed lookup
    // count as not found instead of throwing.
    if (name.front() == '/') return fs::is_regular_file(name, error) ? name : std::string();
    for (const auto& folder : searchPaths_) {
        fs::path candidate = fs::path(folder) / name;
        if (fs::is_regular_file(candidate, error)) return candidate.string();
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::anyEntryForFilename(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code error;
    // symlink_status looks at the entry itself without following it, so even a link that leads
    // nowhere counts as present.
    if (name.front() == '/') return fs::exists(fs::symlink_status(name, error)) ? name : std::string();
    for (const auto& folder : searchPaths_) {
        fs::path candidate = fs::path(folder) / name;
        if (fs::exists(fs::symlink_status(candidate, error))) return candidate.string();
    }
    return {};
}

std::optional<std::string> FileUtils::readFile(const std::string& name) const {
    // A regular file anywhere on the search path wins; otherwise the first entry of that name is
    // opened, so that a folder or a FIFO in place of an asset is named in the log, not taken as missing.
    std::string path = fullPathForFilename(name);
    if (path.empty()) path = anyEntryForFilename(name);
    if (path.empty()) return std::nullopt;
    std::string content;
    std::string error;
    const ReadOutcome outcome = readRegularFile(path, kMaxAssetBytes, content, &error);
    // Only Failed is logged. Missing, as when the file vanished after the lookup, gives nothing
    // without a log line.
    if (outcome == ReadOutcome::Failed)
        logError("files: cannot read \"%s\": %s", path.c_str(), error.c_str());
    if (outcome != ReadOutcome::Read) return std::nullopt;
    return content;
}

std::string FileUtils::writablePathSetting() const {
    // Trailing slashes are dropped but a lone "/" is kept: "/data//" becomes "/data", while "/"
    // stays as it is.
    std::string folder = writablePath_.empty() ? defaultDataDirectory("engine") : writablePath_;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string FileUtils::writablePathProblem() const {
    const std::string folder = writablePathSetting();
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder)) {
        if (fs::exists(fs::symlink_status(folder, error)))
            return "the data folder \"" + folder + "\" is not a folder";
        return "the data folder \"" + folder + "\" cannot be made" + (error ? ": " + error.message() : "");
    }
    // mkstemp writes the name it chose over the X characters, so the string must be modifiable,
    // and it then holds the path to remove.
    std::string probe = folder + "/.write-check-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return "the data folder \"" + folder + "\" cannot be written: " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

std::string FileUtils::getWritablePath() const {
    std::string folder = writablePathSetting();
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) return {};
    // The root folder already ends in a slash, and a second one is not added.
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string defaultDataDirectory(std::string_view app) {
    const std::string name(app);
    // A variable that is set but empty counts as unset. The last fallback is a relative path, so
    // it depends on the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/" + name;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/" + name;
    return name + "-data";
}

}  // namespace engine
