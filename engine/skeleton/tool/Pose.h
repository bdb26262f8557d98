// The pose command of marevelle-skel, and the posing that render shares: a skeleton file pair loaded
// and put in one pose of one animation.
// Depends on: skeleton runtime (the node), the engine context (the caller keeps one alive).
#pragma once

#include <cstdio>
#include <string>

#include "engine/base/Ref.h"
#include "engine/skeleton/SkeletonNode.h"

namespace marevelle_skel {

struct PoseRequest {
    std::string json, atlas, animation, skin;
    float time = 0;  // seconds into the animation; past its end the last frame holds
};

// The pair loaded into a node, the skin put on and the animation applied over the setup pose at the
// time, world transforms up to date; null after one logged error line (`command` starts it).
engine::RefPtr<engine::SkeletonNode> posedNode(const PoseRequest& request, const char* command);

// Writes that pose to `out`, one line per bone and per attachment vertex, tab-separated:
//   bone NAME X Y ROTATION SCALE_X SCALE_Y     world position, x axis direction (degrees), axis lengths
//   vertex SLOT ATTACHMENT INDEX X Y            skeleton space, slots in draw order, every attachment
//                                               that has vertices (region corners from bottom left)
// Numbers with 6 decimals. 0 on success, 1 after a logged failure.
int pose(const PoseRequest& request, std::FILE* out);

}  // namespace marevelle_skel
