// The render command of marevelle-skel: one pose of a skeleton drawn headless into a PNG.
// Depends on: the pose command's posing, render.
#pragma once

#include <string>

#include "engine/skeleton/tool/Pose.h"

namespace marevelle_skel {

struct RenderRequest : PoseRequest {
    std::string out;
};

// Loads the pair, poses it at the time and writes the picture; 0 on success, 1 after a logged failure.
int render(const RenderRequest& request);

}  // namespace marevelle_skel
