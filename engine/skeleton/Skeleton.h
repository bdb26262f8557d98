// A skeleton instance: the per-node pose of shared SkeletonData. Bones hold their local transform and,
// after updateWorldTransform, their world transform in skeleton space (y up, degrees counter-clockwise);
// slots hold colour, attachment and mesh deform; the draw order lists slots back to front.
// Depends on: skeleton/SkeletonData.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Bone {
public:
    Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent), local_(data.setup) {}

    const BoneData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    // Null for a root bone.
    const Bone* parent() const { return parent_; }
    // The local transform relative to the parent; animations write it, updateWorldTransform reads it.
    BoneLocal& local() { return local_; }
    const BoneLocal& local() const { return local_; }
    // Local rotation relative to the parent bone, degrees counter-clockwise.
    float rotation() const { return local_.rotation; }

    // World transform (valid after Skeleton::updateWorldTransform): x' = a*x + b*y + worldX, y' = c*x + d*y +
    // worldY.
    float a() const { return a_; }
    float b() const { return b_; }
    float c() const { return c_; }
    float d() const { return d_; }
    float worldX() const { return worldX_; }
    float worldY() const { return worldY_; }
    // Length of the bone's x axis and y axis in skeleton space.
    float worldScaleX() const;
    float worldScaleY() const;
    // Direction of the bone's x axis in skeleton space, degrees counter-clockwise.
    float worldRotationX() const;
    // A point in bone space taken to skeleton space.
    Vec2 localToWorld(Vec2 point) const {
        return {a_ * point.x + b_ * point.y + worldX_, c_ * point.x + d_ * point.y + worldY_};
    }

    // Computes the world transform from the local one and the parent's world transform (parents first).
    void updateWorldTransform(float skeletonX, float skeletonY, float scaleX, float scaleY);

private:
    const BoneData* data_;
    Bone* parent_;
    BoneLocal local_;
    float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone), color_(data.color) {}

    const SlotData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    const Bone& bone() const { return *bone_; }
    // Colour multiplied into the slot's drawing; alpha 0 hides it.
    Color4F color() const { return color_; }
    void setColor(Color4F color) { color_ = color; }
    // The attachment shown, or null; the key under which the skin holds it.
    const Attachment* attachment() const { return attachment_; }
    const std::string& attachmentKey() const { return attachmentKey_; }
    // Shows an attachment (null empties the slot); a change drops the mesh deform.
    void setAttachment(const Attachment* attachment, std::string_view key);
    // Mesh vertex offsets from a deform timeline (empty when none applies).
    std::vector<float>& deform() { return deform_; }
    const std::vector<float>& deform() const { return deform_; }

private:
    const SlotData* data_;
    Bone* bone_;
    Color4F color_;
    const Attachment* attachment_ = nullptr;
    std::string attachmentKey_;
    std::vector<float> deform_;
};

class Skeleton {
public:
    // The instance keeps the data alive. Starts in the setup pose with world transforms computed.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    // Bones and slots to the setup pose (local transforms, colours, attachments, draw order).
    void setToSetupPose();
    void setBonesToSetupPose();
    // Slot colours, attachments and deforms and the draw order back to the setup.
    void setSlotsToSetupPose();
    // World transforms of every bone, parents first.
    void updateWorldTransform();

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    // Slot indices from back to front.
    std::vector<int>& drawOrder() { return drawOrder_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }

    // By exact name; null when absent.
    Bone* findBone(std::string_view name);
    const Bone* findBone(std::string_view name) const;
    Slot* findSlot(std::string_view name);
    const Slot* findSlot(std::string_view name) const;

    // Active skin by name (empty name: the default skin only); false and no change when unknown.
    // Slots whose attachment came from the old skin take the new skin's attachment of the same key.
    bool setSkin(std::string_view name);
    const Skin* skin() const { return skin_; }
    // The attachment a slot would show under the key: the active skin first, then the default skin.
    const Attachment* findAttachment(int slot, std::string_view key) const;
    // Shows the keyed attachment in the named slot; false when slot or attachment is unknown.
    bool setAttachment(std::string_view slotName, std::string_view key);

    // Position and scale of the root in skeleton space (the node's own transform stays outside).
    void setPosition(float x, float y) { x_ = x, y_ = y; }
    void setScale(float scaleX, float scaleY) { scaleX_ = scaleX, scaleY_ = scaleY; }

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    const Skin* skin_ = nullptr;
    float x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1;
};

}  // namespace engine
