// Depends on: files and log (through the context), skeleton readers.
#include "engine/skeleton/SkeletonLoader.h"
#include "engine/files/FileUtils.h"

#include "engine/context/Context.h"
#include "engine/log/Log.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {

namespace {

std::string folderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile,
                                                     const std::string& atlasFile, float scale) {
    FileUtils& files = context().files();
    const auto jsonText = files.readFile(jsonFile);
    if (!jsonText) {
        logError("%s: cannot be read", jsonFile.c_str());
        return nullptr;
    }
    // A damaged or missing atlas costs the pictures only: the bones and clips still play, and the
    // parts show the missing picture's checkerboard in their own shape.
    std::optional<Atlas> atlas;
    if (const auto atlasText = files.readFile(atlasFile)) {
        atlas = readAtlas(*atlasText, atlasFile);
        if (atlas) atlas->prefixPictures(folderOf(atlasFile));
    } else {
        logError("%s: cannot be read; the parts of %s show the placeholder", atlasFile.c_str(),
                 jsonFile.c_str());
    }
    std::vector<std::string> missingRegions;
    auto data =
        readSkeletonJson(*jsonText, jsonFile, atlas ? &*atlas : nullptr, scale, nullptr, &missingRegions);
    if (data && atlas && !missingRegions.empty()) {
        logError("%s: %zu of the regions %s uses are missing (the first '%s'); they show the placeholder",
                 atlasFile.c_str(), missingRegions.size(), jsonFile.c_str(), missingRegions.front().c_str());
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::load(const std::string& jsonFile,
                                                            const std::string& atlasFile, float scale) {
    const FileUtils& files = context().files();
    std::string jsonPath = files.fullPathForFilename(jsonFile);
    std::string atlasPath = files.fullPathForFilename(atlasFile);
    // Unresolvable names still get a key of their own, so that the failure is reported by the loader.
    Key key{jsonPath.empty() ? jsonFile : jsonPath, atlasPath.empty() ? atlasFile : atlasPath, scale};
    for (auto it = entries_.begin(); it != entries_.end();) {
        it = it->second.expired() ? entries_.erase(it) : std::next(it);
    }
    if (auto found = entries_.find(key); found != entries_.end()) return found->second.lock();
    auto data = loadSkeletonData(jsonFile, atlasFile, scale);
    if (data) entries_[key] = data;
    return data;
}

size_t SkeletonDataCache::liveCount() const {
    size_t live = 0;
    for (const auto& [key, data] : entries_) live += data.expired() ? 0 : 1;
    return live;
}

SkeletonDataCache& skeletonDataCache() {
    return context().skeletonDataCache();
}

}  // namespace engine
