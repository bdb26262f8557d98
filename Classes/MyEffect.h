// Stand-alone jelly effects: squash, stretch and wobble of a node. Each runs one action sequence on
// the node and returns at once. Durations in seconds.
// Depends on: engine actions; the common helpers (layout factors).
#pragma once

namespace engine {
class Node;
}

class MyEffect {
public:
    // After `delay`: squash wide, narrow, one hop of 25 * fy taking 2 * d, back to (fx, fy).
    static void BouncingJelly(engine::Node* sprite, float d, float delay);
    // Squash to 0.4 of the height in d2, then spring back with a little overshoot in d1.
    static void SmartJelly(engine::Node* sprite, float d1, float d2);
    // Absolute wobble ending at scale 1.0; the second float is not used.
    static void SimpleJelly(engine::Node* sprite, float d, float unused);
    // After `delay`: wobble about the layout scale, ending at fm.
    static void ShakingJelly(engine::Node* sprite, float d, float delay);
};
