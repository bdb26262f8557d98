// Loading a skeleton file with its atlas through the engine's asset files, and the cache that shares
// the loaded data between every node made from the same (skeleton, atlas, scale). The cache holds
// weak references: data lives as long as a node (or another holder) uses it.
// Depends on: skeleton/SkeletonJson, skeleton/Atlas, files and log (through the context).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

// Reads both files through context().files(); atlas page pictures are taken relative to the atlas
// file's folder (a missing one is the texture cache's business: the pages show its placeholder). A
// missing or damaged atlas, or one that lacks regions, leaves those attachments without a page (one
// error line names the atlas). Returns null after one error line naming the file and the place when
// the skeleton file cannot be read.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile,
                                                     const std::string& atlasFile, float scale);

class SkeletonDataCache {
public:
    // The shared data of the pair at that scale, loaded on first use; null when loading fails (a
    // failure is not cached, so a fixed file loads on the next try).
    std::shared_ptr<const SkeletonData> load(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale);
    // Number of entries whose data is still alive.
    size_t liveCount() const;
    void clear() { entries_.clear(); }

private:
    using Key = std::tuple<std::string, std::string, float>;
    std::map<Key, std::weak_ptr<const SkeletonData>> entries_;
};

// The cache the skeleton nodes use: the current engine context's.
SkeletonDataCache& skeletonDataCache();

}  // namespace engine
