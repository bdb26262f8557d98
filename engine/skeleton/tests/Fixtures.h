// Small hand-made skeleton and atlas texts whose poses can be worked out on paper.
#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine::skeleton_test {

// A chain root -> arm -> hand: root at (10, 20) turned 90 degrees, arm 100 along it turned back -90
// and stretched 2 in x, hand 10 along the arm turned 30 and scaled (1, 2). Plus "face", a root bone
// turned 30 and scaled (1, 2) (what the bone-following sprite reads). Slots: body (region "body",
// 20 x 10 on the hand), eye (region "eye" on the face, hidden by "blink"), glow (additive, on a
// second page). Animations, all 3.8 style:
//   bend  (2 s): arm rotate 0 -> 90 (linear, t 0..1), held by a stepped key to t 2 where it is 0.
//   move  (1 s): root translate (0,0) -> (10, 20), bezier 0.25, 0, 0.75, 1; event "step" at 0.5.
//   blink (0.5 s): eye attachment none at 0.2, back to "eye" at 0.4; eye colour alpha 1 -> 0 by 0.5.
//   order (1 s): glow drawn first from t 0.5 (offset -2).
//   face  (0.25 s): face rotate only.
inline constexpr const char* kChainJson = R"({
  "skeleton": { "spine": "3.8.99", "x": -10, "y": -5, "width": 40, "height": 30 },
  "bones": [
    { "name": "root", "x": 10, "y": 20, "rotation": 90 },
    { "name": "arm", "parent": "root", "length": 100, "x": 100, "rotation": -90, "scaleX": 2 },
    { "name": "hand", "parent": "arm", "x": 10, "rotation": 30, "scaleY": 2 },
    { "name": "face", "rotation": 30, "scaleY": 2 }
  ],
  "slots": [
    { "name": "body", "bone": "hand", "attachment": "body" },
    { "name": "eye", "bone": "face", "attachment": "eye", "color": "ffffff80" },
    { "name": "glow", "bone": "root", "attachment": "glow", "blend": "additive" }
  ],
  "skins": [
    { "name": "default", "attachments": {
      "body": { "body": { "width": 20, "height": 10 } },
      "eye": { "eye": { "x": 5, "width": 4, "height": 4 } },
      "glow": { "glow": { "width": 8, "height": 8, "color": "ff000080" } }
    } }
  ],
  "events": { "step": { "int": 7 } },
  "animations": {
    "bend": { "bones": { "arm": { "rotate": [
      { "angle": 0 }, { "time": 1, "angle": 90, "curve": "stepped" }, { "time": 2, "angle": 0 } ] } } },
    "move": {
      "bones": { "root": { "translate": [
        { "curve": 0.25, "c3": 0.75 }, { "time": 1, "x": 10, "y": 20 } ] } },
      "events": [ { "time": 0.5, "name": "step" } ] },
    "blink": { "slots": { "eye": {
      "attachment": [ { "time": 0.2, "name": null }, { "time": 0.4, "name": "eye" } ],
      "color": [ { "color": "ffffffff" }, { "time": 0.5, "color": "ffffff00" } ] } } },
    "order": { "drawOrder": [ { "time": 0.5, "offsets": [ { "slot": "glow", "offset": -2 } ] } ],
               "bones": { "root": { "rotate": [ { "time": 1, "angle": 0 } ] } } },
    "face": { "bones": { "face": { "rotate": [ { "angle": 10 }, { "time": 0.25, "angle": 20 } ] } } }
  }
})";

// Two pages: body and eye on "chain.png" (eye rotated), glow on "chain2.png" without a size line.
inline constexpr const char* kChainAtlas = R"(
chain.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 2, 4
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
eye
  rotate: true
  xy: 30, 2
  size: 4, 6
  orig: 4, 6
  offset: 0, 0
  index: -1

chain2.png
format: RGBA8888
filter: Nearest,Nearest
repeat: none
glow
  rotate: false
  xy: 0, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
)";

inline std::shared_ptr<const SkeletonData> loadChain(bool withAtlas = true) {
    static const auto atlas = readAtlas(kChainAtlas, "chain.atlas");
    return readSkeletonJson(kChainJson, "chain.json", withAtlas ? &*atlas : nullptr, 1.0f);
}

}  // namespace engine::skeleton_test
