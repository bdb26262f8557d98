// File utilities: the asset search path (the app package folder), full paths of assets, reading whole
// files, and the writable directory (the data directory, created on demand).
// Depends on: the log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    // Folders searched for assets, first match wins.
    void setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }
    void addSearchPath(const std::string& path) { searchPaths_.push_back(path); }
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // The full path of an asset name: absolute names as they are, else the first search path that holds
    // it; empty when no folder holds it.
    std::string fullPathForFilename(const std::string& name) const;
    // True when the name resolves to a readable file.
    bool isFileExist(const std::string& name) const;
    // Assets larger than this are refused (the largest of the package is well under 1 MiB).
    static constexpr uint64_t kMaxAssetBytes = uint64_t{32} << 20;
    // The whole file (asset name or path), or nothing when it cannot be read. A name that resolves to
    // something other than a regular file, or to a file over kMaxAssetBytes, is refused with one log
    // line naming it and the limit; opening never waits on a FIFO.
    std::optional<std::string> readFile(const std::string& name) const;

    // The data directory, where the store and saved files live; set by the launcher or the harness
    // (unset: the default data directory of "engine").
    void setWritablePath(const std::string& path) { writablePath_ = path; }
    // The writable directory with a trailing '/', created on demand; empty when it cannot be made.
    std::string getWritablePath() const;
    // The data directory as set (or the default), without a trailing '/'.
    std::string writablePathSetting() const;
    // Why files cannot be written in the data directory, naming it ("\"DIR\" is not a folder", ...); empty
    // when a file can be made there (checked by making and removing one).
    std::string writablePathProblem() const;

private:
    // The first search path entry of that name, whatever it is (a folder, a FIFO...).
    std::string anyEntryForFilename(const std::string& name) const;

    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

// The user's XDG data directory for an app ($XDG_DATA_HOME/<app> or ~/.local/share/<app>; "<app>-data"
// when neither is set); `app` is one folder name.
std::string defaultDataDirectory(std::string_view app);

}  // namespace engine
