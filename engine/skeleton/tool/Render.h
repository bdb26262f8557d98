// The render command of marevelle-skel: one pose of a skeleton drawn headless into a PNG.
// Depends on: skeleton runtime, render.
#pragma once

#include <string>

namespace marevelle_skel {

struct RenderRequest {
    std::string json, atlas, animation, skin, out;
    float time = 0;  // seconds into the animation
};

// Loads the pair, poses it at the time and writes the picture; 0 on success, 1 after a logged failure.
int render(const RenderRequest& request);

}  // namespace marevelle_skel
