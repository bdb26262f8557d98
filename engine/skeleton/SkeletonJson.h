// Reads a skeleton JSON file as the animation editor exports it (3.7 and 3.8 layouts, and most of the
// 4.x layout) into SkeletonData: bones, slots, skins, region and mesh attachments, events and
// animations. IK, transform and path constraints and clipping are read past and named once in the log.
// Depends on: skeleton/SkeletonData, skeleton/Atlas, the log; RapidJSON inside.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// Parses the JSON text. `atlas` places the attachments' pictures (null: attachments keep no page, and
// a skeleton node shows the missing picture's checkerboard in their shape). Lengths are multiplied by
// `scale` (finite, > 0). A region the atlas lacks fails the read, unless `missingRegions` is given:
// then its name is listed there (once) and its attachment keeps no page.
// On failure returns null, writes one error line naming the file and the place to the log, and puts
// the same text in *error when given. Never throws; allocation stays proportional to the text.
std::shared_ptr<const SkeletonData> readSkeletonJson(std::string_view json, std::string_view fileName,
                                                     const Atlas* atlas, float scale,
                                                     std::string* error = nullptr,
                                                     std::vector<std::string>* missingRegions = nullptr);

}  // namespace engine
