// Depends on: the birth care scene, engine nodes and maths.
#include "CareTouches.h"

#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

namespace care_touches {

// A null node gives a default Vec2, so touchFor can pass on a lookup that found nothing.
Vec2 middle(const engine::Node* node) {
    if (!node) return {};
    const engine::Rect box = node->getBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

// The path has moves + 1 points, the start included. With 8 moves from (0, 0) to (391, 119) the
// first step has t = 0.125 and lands on (48.875, 14.875); the last has t = 1. With zero moves the
// loop is skipped, so nothing divides by zero and only the start remains.
std::vector<Vec2> linePath(Vec2 from, Vec2 to, int moves) {
    std::vector<Vec2> path{from};
    for (int i = 1; i <= moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        path.push_back(from + (to - from) * t);
    }
    return path;
}

// After the start, the points depend only on kWipeFinger: (305, 165), (306, 166), (307, 165),
// (305, 166), (306, 165), (307, 166), then again from the first. No two neighbours in that cycle
// are equal, so each frame of the rub really moves the finger.
std::vector<Vec2> rubPath(Vec2 from, int moves) {
    std::vector<Vec2> path{from};
    for (int i = 0; i < moves; ++i)
        path.push_back(kWipeFinger + Vec2(static_cast<float>(i % 3) - 1, static_cast<float>(i % 2)));
    return path;
}

// A node only one task uses: the scene keeps it to itself, under its member's name.
const engine::Node* named(const Brith_care& scene, const char* name) {
    return scene.findDescendantByName(name);
}

// Node positions are read at the moment of the call, so ask for a touch just before making it.
CareTouch touchFor(const Brith_care& s, Brith_care::Task task) {
    using Task = Brith_care::Task;
    switch (task) {
        case Task::Cut:
            return {linePath(middle(named(s, "scissors_panel")), kCutFinger)};
        case Task::Wipe:
            return {rubPath(middle(s.duster_panel), kWipeMoves)};
        case Task::Sample:
            return {linePath(middle(s.syringe_panel), kSampleFinger)};
        case Task::BloodGroup:
            return {linePath(middle(s.sample_syringe), kMachineFinger)};
        case Task::Heartbeat:
            return {linePath(middle(named(s, "stethoscope_panel")), kHeartFinger)};
        case Task::Bottle:
            return {{middle(named(s, "bottle_syringe"))}, true};
        case Task::Injection:
            return {linePath(middle(s.injection_syringe), kInjectFinger)};
        case Task::Weighing:
            return {linePath(middle(s.baby_skel), kScaleFinger)};
        case Task::Cover:
            return {linePath(middle(named(s, "towel")), kCoverFinger)};
        case Task::Feeding:
        case Task::Rocking:
            return {{middle(s.baby_skel)}, true};
        case Task::Bed:
            return {linePath(middle(s.baby_skel), kBedFinger)};
    }
    // A value that matches no case gets an empty path, so there is no first point to press.
    return {};
}

}  // namespace care_touches
