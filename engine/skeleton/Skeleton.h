// A skeleton instance: the per-node pose of shared SkeletonData. Bones hold their local transform and,
// after updateWorldTransform, their world transform in skeleton space (y up, degrees counter-clockwise);
// constraints hold their animated mixes; slots hold colour, attachment and vertex deform; the draw
// order lists slots back to front.
// Depends on: skeleton/SkeletonData.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// Where the skeleton's root sits in skeleton space (the node's own transform stays outside).
struct RootPlacement {
    float x = 0, y = 0, scaleX = 1, scaleY = 1;
};

// A 2 x 2 matrix, column vectors: x' = a*x + b*y, y' = c*x + d*y.
struct Matrix2 {
    double a = 1, b = 0, c = 0, d = 1;
    Matrix2 operator*(const Matrix2& m) const {
        return {a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d};
    }
    double determinant() const { return a * d - b * c; }
    // The inverse; the identity for a singular matrix (a bone scaled to nothing).
    Matrix2 inverse() const;
};

// The 2 x 2 part of a local transform: rotation, scale and shear (degrees).
Matrix2 localMatrix(const BoneLocal& local);

class Bone {
public:
    Bone(const BoneData& data, Bone* parent, const RootPlacement& root)
        : data_(&data), parent_(parent), root_(&root), local_(data.setup), applied_(data.setup) {}

    const BoneData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    // Null for a root bone.
    const Bone* parent() const { return parent_; }
    // The local transform relative to the parent; animations write it, updateWorldTransform reads it.
    BoneLocal& local() { return local_; }
    const BoneLocal& local() const { return local_; }
    // Local rotation relative to the parent bone, degrees counter-clockwise.
    float rotation() const { return local_.rotation; }
    // The local transform the world transform was last made from: local() unless a constraint turned,
    // moved or stretched the bone this frame.
    const BoneLocal& applied() const { return applied_; }

    // World transform (valid after Skeleton::updateWorldTransform): x' = a*x + b*y + worldX, y' = c*x + d*y +
    // worldY.
    float a() const { return a_; }
    float b() const { return b_; }
    float c() const { return c_; }
    float d() const { return d_; }
    float worldX() const { return worldX_; }
    float worldY() const { return worldY_; }
    Matrix2 worldMatrix() const { return {a_, b_, c_, d_}; }
    // Length of the bone's x axis and y axis in skeleton space.
    float worldScaleX() const;
    float worldScaleY() const;
    // Direction of the bone's x axis in skeleton space, degrees counter-clockwise.
    float worldRotationX() const;
    // A point in bone space taken to skeleton space.
    Vec2 localToWorld(Vec2 point) const {
        return {a_ * point.x + b_ * point.y + worldX_, c_ * point.x + d_ * point.y + worldY_};
    }
    // The matrix the local transform is multiplied onto: the parent's world matrix less what the
    // transform mode drops (the skeleton's scale for a root or an onlyTranslation bone).
    Matrix2 inheritedMatrix() const;

    // Computes the world transform from the local one and the parent's world transform (parents first).
    void updateWorldTransform() { updateWorldTransform(local_); }
    // The same from other local values, which become the applied transform (constraints).
    void updateWorldTransform(const BoneLocal& applied);
    // Sets the world transform directly (world-space constraints); the applied transform then follows
    // from it by updateAppliedFromWorld.
    void setWorld(Matrix2 matrix, float worldX, float worldY);
    // Recomputes the applied local transform that gives the current world transform (shear x comes out 0).
    void updateAppliedFromWorld();

private:
    const BoneData* data_;
    Bone* parent_;
    const RootPlacement* root_;
    BoneLocal local_;
    BoneLocal applied_;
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
    // Vertex offsets from a deform timeline (empty when none applies).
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

// The per-instance values of a constraint (its data holds the setup values); timelines animate them.
struct IkConstraint {
    explicit IkConstraint(const IkConstraintData& data) : data(&data) { setToSetupPose(); }
    void setToSetupPose();
    const IkConstraintData* data;
    float mix = 1, softness = 0;
    int bendDirection = 1;
    bool compress = false, stretch = false;
};

struct TransformConstraint {
    explicit TransformConstraint(const TransformConstraintData& data) : data(&data) { setToSetupPose(); }
    void setToSetupPose();
    const TransformConstraintData* data;
    float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
};

struct PathConstraint {
    explicit PathConstraint(const PathConstraintData& data) : data(&data) { setToSetupPose(); }
    void setToSetupPose();
    const PathConstraintData* data;
    float position = 0, spacing = 0, rotateMix = 1, translateMix = 1;
};

// What the path solver works in, kept by the skeleton to spare allocations: the path's world vertices
// and its curves' measures.
struct PathScratch {
    std::vector<float> world;
    std::vector<double> measures;
};

class Skeleton {
public:
    // The instance keeps the data alive. Starts in the setup pose with world transforms computed.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    // Bones, constraints and slots to the setup pose (local transforms, constraint values, colours,
    // attachments, draw order).
    void setToSetupPose();
    // Bones and constraints.
    void setBonesToSetupPose();
    // Slot colours, attachments and deforms and the draw order back to the setup.
    void setSlotsToSetupPose();
    // World transforms of every bone, parents first, with the constraints applied: each constraint in
    // ascending order runs after the bones it reads (its target and its bones' parents) are up to
    // date, and the bones below the ones it moved are computed again after it.
    void updateWorldTransform();

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    std::vector<IkConstraint>& ikConstraints() { return ikConstraints_; }
    const std::vector<IkConstraint>& ikConstraints() const { return ikConstraints_; }
    std::vector<TransformConstraint>& transformConstraints() { return transformConstraints_; }
    const std::vector<TransformConstraint>& transformConstraints() const { return transformConstraints_; }
    std::vector<PathConstraint>& pathConstraints() { return pathConstraints_; }
    const std::vector<PathConstraint>& pathConstraints() const { return pathConstraints_; }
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
    void setPosition(float x, float y) { root_.x = x, root_.y = y; }
    void setScale(float scaleX, float scaleY) { root_.scaleX = scaleX, root_.scaleY = scaleY; }

private:
    // One step of updateWorldTransform: a bone's world transform or a constraint.
    struct UpdateStep {
        enum class Kind : uint8_t { Bone, Ik, Transform, Path } kind;
        int index;
    };
    void buildUpdateOrder();

    std::shared_ptr<const SkeletonData> data_;
    RootPlacement root_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<IkConstraint> ikConstraints_;
    std::vector<TransformConstraint> transformConstraints_;
    std::vector<PathConstraint> pathConstraints_;
    std::vector<UpdateStep> updateOrder_;
    PathScratch pathScratch_;
    std::vector<int> drawOrder_;
    const Skin* skin_ = nullptr;
};

// World positions of a vertex attachment's vertices shown in the slot, deform included, in skeleton
// space (x0, y0, x1, y1, ...).
void computeWorldVertices(const Slot& slot, const VertexAttachment& attachment,
                          const std::vector<Bone>& bones, std::vector<float>& out);

}  // namespace engine
