// File utilities: the asset search path (the app package folder), full paths of assets, reading whole
// files, and the writable directory (the data directory, created on demand).
// Depends on: the log.
#pragma once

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
    // The whole file (asset name or path), or nothing when it cannot be read.
    std::optional<std::string> readFile(const std::string& name) const;

    // The data directory, where the store and saved files live; set by the launcher or the harness
    // (unset: the default data directory of "engine").
    void setWritablePath(const std::string& path) { writablePath_ = path; }
    // The writable directory with a trailing '/', created on demand; empty when it cannot be made.
    std::string getWritablePath() const;

private:
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

// The user's XDG data directory for an app ($XDG_DATA_HOME/<app> or ~/.local/share/<app>; "<app>-data"
// when neither is set); `app` is one folder name.
std::string defaultDataDirectory(std::string_view app);

}  // namespace engine
