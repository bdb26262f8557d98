// A private copy of the app package with one file removed or cut short, removed again at the end.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace story_e2e {

enum class Damage { Removed, Truncated };

class DamagedPackage {
public:
    DamagedPackage(const std::string& file, Damage damage) {
        std::string pattern = (std::filesystem::temp_directory_path() / "marevelle-package-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        std::filesystem::copy(MAREVELLE_ASSETS_DIR, folder_, std::filesystem::copy_options::recursive);
        const std::filesystem::path target = folder_ / file;
        if (damage == Damage::Removed) {
            std::filesystem::remove(target);
            return;
        }
        // The first half: a download or a copy that stopped part way.
        std::filesystem::resize_file(target, std::filesystem::file_size(target) / 2);
    }
    ~DamagedPackage() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    DamagedPackage(const DamagedPackage&) = delete;
    DamagedPackage& operator=(const DamagedPackage&) = delete;

    bool ready() const { return !folder_.empty(); }
    std::string folder() const { return folder_.string(); }

    // The files of the package the game reads (not the package's own notes and licences), sorted.
    static std::vector<std::string> everyFile() {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(MAREVELLE_ASSETS_DIR)) {
            if (!entry.is_regular_file()) continue;
            const std::string name =
                std::filesystem::relative(entry.path(), MAREVELLE_ASSETS_DIR).generic_string();
            if (name == "MANIFEST" || name.ends_with(".LICENSE")) continue;
            files.push_back(name);
        }
        std::sort(files.begin(), files.end());
        return files;
    }

private:
    std::filesystem::path folder_;
};

}  // namespace story_e2e
