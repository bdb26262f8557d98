// The text texture atlas that goes with a skeleton file: pages (picture file name, size, format,
// filter, repeat) and the named regions packed into them (position, packed and original size,
// whitespace offset, 90-degree rotation, frame index). Pages keep only their picture's file name;
// the skeleton node loads the pictures through the texture cache.
// Depends on: skeleton/SkeletonData (RegionPlacement).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct AtlasPage {
    std::string picture;        // file name as written in the atlas, relative to the atlas file's folder
    int width = 0, height = 0;  // pixels; 0 when the atlas does not say
    std::string format = "RGBA8888";
    std::string minFilter = "Nearest", magFilter = "Nearest";
    std::string repeat = "none";
    bool premultipliedAlpha = false;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0;           // top-left corner in the page, pixels, y down
    int width = 0, height = 0;  // packed size in the image's own orientation
    bool rotated = false;  // stored turned 90 degrees counter-clockwise: covers height x width page pixels
    int originalWidth = 0, originalHeight = 0;
    int offsetX = 0, offsetY = 0;  // whitespace stripped from the left and bottom
    int index = -1;                // frame number, -1 when none

    // Page uv rectangle and whitespace data for attachments, given the page.
    RegionPlacement placement(const AtlasPage& page) const;
};

class Atlas {
public:
    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    // The first region of that exact name, or null.
    const AtlasRegion* findRegion(std::string_view name) const;

    // Construction (the reader).
    void addPage(AtlasPage page) { pages_.push_back(std::move(page)); }
    void addRegion(AtlasRegion region) { regions_.push_back(std::move(region)); }
    // Puts a folder ("skeletons/", may be empty) in front of every page's picture name.
    void prefixPictures(const std::string& folder) {
        for (AtlasPage& page : pages_) page.picture = folder + page.picture;
    }

private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

// Reads atlas text (3.x and 4.x layouts). On malformed text returns nothing, writes one error line
// naming the file and the line to the log, and puts the same text in *error when given.
std::optional<Atlas> readAtlas(std::string_view text, std::string_view fileName,
                               std::string* error = nullptr);

}  // namespace engine
