// Depends on: the engine context, skeleton runtime (loader, node, geometry).
#include "engine/skeleton/tool/Pose.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/context/Context.h"
#include "engine/log/Log.h"
#include "engine/skeleton/SkeletonGeometry.h"
#include "engine/skeleton/SkeletonLoader.h"

namespace marevelle_skel {

// Turns a request into a posed skeleton node and prints that pose as tab-separated text. posedNode
// checks the time, loads the pair, sets the skin, applies the animation and updates the world
// transforms last, returning null as soon as a step fails. pose builds on it, listing the bones
// first and then the attachment vertices in draw order. The caller needs a live engine context
// before calling posedNode.
engine::RefPtr<engine::SkeletonNode> posedNode(const PoseRequest& request, const char* command) {
    // The isfinite test is needed as well as the sign test, because NaN < 0 is false and would
    // slip through.
    if (!std::isfinite(request.time) || request.time < 0) {
        engine::logError("%s: --time must be a finite number of seconds, 0 or more", command);
        return {};
    }
    const std::string json = std::filesystem::absolute(request.json).string();
    const std::string atlas = std::filesystem::absolute(request.atlas).string();
    auto data = engine::loadSkeletonData(json, atlas, 1.0f);
    if (!data) return {};
    engine::RefPtr<engine::SkeletonNode> node(engine::SkeletonNode::createWithData(data));
    // Refers to the skeleton the node holds, so it must not be used once the node is gone.
    engine::Skeleton& skeleton = *node->getSkeleton();
    // An empty skin name skips this step, as an empty animation name does below; neither is an
    // error.
    if (!request.skin.empty() && !node->setSkin(request.skin)) {
        engine::logError("%s: %s has no skin '%s'", command, request.json.c_str(), request.skin.c_str());
        return {};
    }
    if (!request.animation.empty()) {
        const engine::Animation* animation = node->findAnimation(request.animation);
        if (!animation) {
            engine::logError("%s: %s has no animation '%s'", command, request.json.c_str(),
                             request.animation.c_str());
            return {};
        }
        // Past the end the last frame holds, as a clip played once does.
        animation->apply(skeleton, -1, std::min(request.time, animation->duration()), false, nullptr);
    }
    // Must follow the animation, which changes the pose these transforms are computed from. It
    // also runs when no animation was named.
    skeleton.updateWorldTransform();
    return node;
}

int pose(const PoseRequest& request, std::FILE* out) {
    // Declared before the node, so it is destroyed after it.
    engine::Context context;
    const auto node = posedNode(request, "pose");
    if (!node) return 1;
    const engine::Skeleton& skeleton = *node->getSkeleton();
    for (const engine::Bone& bone : skeleton.bones()) {
        std::fprintf(out, "bone\t%s\t%.6f\t%.6f\t%.6f\t%.6f\t%.6f\n", bone.name().c_str(),
                     static_cast<double>(bone.worldX()), static_cast<double>(bone.worldY()),
                     static_cast<double>(bone.worldRotationX()), static_cast<double>(bone.worldScaleX()),
                     static_cast<double>(bone.worldScaleY()));
    }
    std::vector<float> world;
    // The draw order holds indices into slots(), not slots, so vertex lines may come in a
    // different order from the slot list.
    for (const int index : skeleton.drawOrder()) {
        const engine::Slot& slot = skeleton.slots()[static_cast<size_t>(index)];
        const engine::Attachment* attachment = slot.attachment();
        if (!attachment) continue;
        // The loop below prints whatever the buffer holds, so points left from a longer attachment
        // would appear under this one's name.
        world.clear();
        if (const engine::VertexAttachment* vertices = attachment->asVertexAttachment()) {
            engine::computeWorldVertices(slot, *vertices, skeleton.bones(), world);
        } else {
            engine::attachmentWorldVertices(slot, skeleton.bones(), world);
        }
        // Two floats make one vertex: i = 6 prints as vertex 3.
        for (size_t i = 0; i + 1 < world.size(); i += 2) {
            std::fprintf(out, "vertex\t%s\t%s\t%zu\t%.6f\t%.6f\n", slot.name().c_str(),
                         attachment->name().c_str(), i / 2, static_cast<double>(world[i]),
                         static_cast<double>(world[i + 1]));
        }
    }
    return 0;
}

}  // namespace marevelle_skel
