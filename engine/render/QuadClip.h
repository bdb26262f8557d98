// Cuts the parts of axis-aligned textured quads that lie outside the frame, before they reach SDL's
// software renderer: that renderer blits a scaled quad through a scratch picture the size of the whole
// quad, so a sprite scaled far past the frame (the round fade's mask at 17 times) would take gigabytes.
// A quad is the draw list's four vertices with indices (0, 1, 2, 2, 1, 3); it is cut only when its sides
// are parallel to the frame and its texture coordinates follow them, so the picture on screen is exact.
// Anything else (rotated quads, meshes) is left as it is.
// Depends on: nothing but the standard library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Positions and uvs: two floats per vertex (frame pixels; texture coordinates). Indices of one batch.
// Quads wholly outside the frame shrink to nothing. Returns the number of quads cut.
size_t clipQuadsToFrame(float* positions, float* uvs, const uint32_t* indices, size_t indexCount, float width,
                        float height);

}  // namespace engine
