// The touches a child makes for each care task of the birth care scene: a tap, or a press, a drag along
// a path, one point a frame, and a release at its end. Where a drag goes is the target's middle less
// the offset at which the tool hangs under the finger. The scene tests and the launcher's --scene
// birth-care --at N do the tasks with these.
// Depends on: the birth care scene, engine maths.
#pragma once

#include <vector>

#include "Brith_care.h"
#include "engine/base/Math.h"

namespace care_touches {

using engine::Vec2;

inline constexpr Vec2 kCutFinger{391, 119};      // scissors 160 above, cut mark (366, 254, 50, 50)
inline constexpr Vec2 kWipeFinger{306, 165};     // duster 160 above the sweat marker (306, 325)
inline constexpr Vec2 kSampleFinger{275, 160};   // syringe panel 150 above, (250, 285, 50, 50)
inline constexpr Vec2 kMachineFinger{810, 317};  // sample syringe (30, 150) off, (790, 442, 100, 50)
inline constexpr Vec2 kHeartFinger{302, 240};    // probe 100 above, (295, 333, 25, 25)
inline constexpr Vec2 kInjectFinger{275, 160};   // injection syringe 150 above, (250, 285, 50, 50)
inline constexpr Vec2 kScaleFinger{622, 483};    // the baby itself, (612, 473, 20, 20)
inline constexpr Vec2 kCoverFinger{275, 180};    // towel 130 above, (250, 285, 50, 50)
inline constexpr Vec2 kBedFinger{614, 154};      // the baby itself, (489, 79, 250, 150)
inline constexpr int kWipeMoves = 52;            // 51 to fade the sweat, one more to finish
inline constexpr int kTasks = 12;

struct CareTouch {
    std::vector<Vec2> path;  // design points: pressed at the first, released at the last
    bool tap = false;        // pressed and released at the first point, with no frame between
};

// The middle of a node's box (design points: the layout factors are 1).
Vec2 middle(const engine::Node* node);
// From `from` to `to` in `moves` equal steps.
std::vector<Vec2> linePath(Vec2 from, Vec2 to, int moves = 8);
// The duster rubbed over the face: `moves` points wobbling about the finger spot.
std::vector<Vec2> rubPath(Vec2 from, int moves);
// The touch for the task, from where the scene's things are now; the tasks before it are done.
CareTouch touchFor(const Brith_care& scene, Brith_care::Task task);

}  // namespace care_touches
