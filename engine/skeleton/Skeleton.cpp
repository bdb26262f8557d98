// Depends on: skeleton/SkeletonData, skeleton/Constraints (the solvers the update order runs).
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/skeleton/Constraints.h"

namespace engine {

namespace {

// Turns a skeleton's local bone transforms, animated constraint values and root placement into
// world matrices, and chooses the attachment each slot shows. The constructor links the instances
// to the shared data and lists the update steps once; updateWorldTransform then replays that list,
// so bones need computing only in the order it gives. Callers change local transforms, mixes or
// placement first, then update, and only then read world values or call computeWorldVertices.
// Attachments are looked up by slot index and key in the active skin, with the default skin behind
// it.
constexpr double kRadians = std::numbers::pi / 180.0;

// Sine and cosine of an angle in degrees, exact at the quarter turns (so unturned bones stay exact).
// The cheap tests give exactly what fmod and floor would: fmod leaves an angle under a turn as it is,
// and a quarter count from 0 to 4 is whole when truncating leaves it as it is.
void sinCos(double degrees, double& sine, double& cosine) {
    // The axes of an unturned bone ask for 0 and 90 degrees, so these two cases skip the division
    // and the table.
    if (degrees == 0 || degrees == 90) {  // an unturned bone's two axes
        sine = degrees == 0 ? 0 : 1;
        cosine = degrees == 0 ? 1 : 0;
        return;
    }
    const double turn = std::fabs(degrees) < 360 ? degrees : std::fmod(degrees, 360.0);
    const double quarter = (turn < 0 ? turn + 360.0 : turn) / 90.0;
    // Example: -90 becomes 270, quarter 3, so sine is -1 and cosine is the table's entry 0, which
    // is 0. Quarter 4 arises when a tiny negative angle plus 360 rounds to 360; the modulo takes
    // it back to entry 0. NaN fails the range test, so it is never cast to int.
    if (quarter >= 0 && quarter <= 4 && quarter == static_cast<double>(static_cast<int>(quarter))) {
        static constexpr double kSines[] = {0, 1, 0, -1};
        const int index = static_cast<int>(quarter) % 4;
        sine = kSines[index];
        // The cosine is the sine a quarter turn further on, hence the next entry, wrapping from 3
        // to 0.
        cosine = kSines[(index + 1) % 4];
        return;
    }
    sine = std::sin(degrees * kRadians);
    cosine = std::cos(degrees * kRadians);
}

}  // namespace

// Length of the matrix's first column. It can't be negative, so a mirrored bone shows no sign
// here.
float Bone::worldScaleX() const {
    return static_cast<float>(std::hypot(static_cast<double>(a_), static_cast<double>(c_)));
}

float Bone::worldScaleY() const {
    return static_cast<float>(std::hypot(static_cast<double>(b_), static_cast<double>(d_)));
}

// The angle comes from atan2, so it lies between -180 and 180 and full turns in the local rotation
// are lost.
float Bone::worldRotationX() const {
    return static_cast<float>(std::atan2(static_cast<double>(c_), static_cast<double>(a_)) / kRadians);
}

// The columns are the bone's two axes, each turned by its own shear and stretched by its own
// scale. Example: rotation 90 with scale 2, 1 and no shear gives a 0, b -1, c 2, d 0: the x axis
// points up with length 2, the y axis left with length 1.
Matrix2 localMatrix(const BoneLocal& local) {
    double sineX, cosineX, sineY, cosineY;
    sinCos(static_cast<double>(local.rotation) + local.shearX, sineX, cosineX);
    sinCos(static_cast<double>(local.rotation) + 90.0 + local.shearY, sineY, cosineY);
    return {cosineX * local.scaleX, cosineY * local.scaleY, sineX * local.scaleX, sineY * local.scaleY};
}

Matrix2 Matrix2::inverse() const {
    const double det = determinant();
    // An overflowed or NaN determinant is treated like a singular one. The empty braces take the
    // member defaults, which form the identity.
    if (det == 0 || !std::isfinite(det)) return {};
    return {d / det, -b / det, -c / det, a / det};
}

// Reads the parent's stored world matrix, so the parent must be up to date. Only the axes are
// affected by the mode; updateWorldTransform places the bone through the full parent matrix in
// every mode.
Matrix2 Bone::inheritedMatrix() const {
    const Matrix2 skeletonScale{root_->scaleX, 0, 0, root_->scaleY};
    if (!parent_) return skeletonScale;
    const Matrix2 parent = parent_->worldMatrix();
    switch (data_->transformMode) {
        case TransformMode::Normal:
            break;
        case TransformMode::OnlyTranslation:
            return skeletonScale;
        case TransformMode::NoRotationOrReflection:
            // The parent's stretch along its own axes, without its turn or mirror.
            return {std::hypot(parent.a, parent.c), 0, 0, std::hypot(parent.b, parent.d)};
        case TransformMode::NoScale:
        case TransformMode::NoScaleOrReflection: {
            // The parent's turn without its stretch; NoScale keeps a mirrored parent mirrored.
            const double turn = std::atan2(parent.c, parent.a);
            // A pure turn also drops the skeleton's scale, which reached this bone only through
            // the parent's matrix.
            Matrix2 rotation{std::cos(turn), -std::sin(turn), std::sin(turn), std::cos(turn)};
            // A negative determinant means the parent is mirrored. Example: for parent 1, 0, 0, -1
            // the turn is 0; NoScale flips the y column and returns the same matrix, while
            // NoScaleOrReflection returns the identity.
            if (parent.determinant() < 0 && data_->transformMode == TransformMode::NoScale) {
                rotation = rotation * Matrix2{1, 0, 0, -1};
            }
            return rotation;
        }
    }
    return parent;
}

// Leaves local_ alone and records the values used in applied_, so a constraint's result doesn't
// leak into the animated pose. The parent's world transform must already be current.
void Bone::updateWorldTransform(const BoneLocal& applied) {
    applied_ = applied;
    if (!parent_) {
        worldX_ = applied.x * root_->scaleX + root_->x;
        worldY_ = applied.y * root_->scaleY + root_->y;
    } else {
        const Matrix2 parent = parent_->worldMatrix();
        // Example: a parent turned by 90 degrees (0, -1, 1, 0) at world 10, 0 puts a child with
        // local position 5, 0 at world 10, 5.
        worldX_ = static_cast<float>(parent.a * applied.x + parent.b * applied.y + parent_->worldX_);
        worldY_ = static_cast<float>(parent.c * applied.x + parent.d * applied.y + parent_->worldY_);
    }
    const Matrix2 world = inheritedMatrix() * localMatrix(applied);
    a_ = static_cast<float>(world.a);
    b_ = static_cast<float>(world.b);
    c_ = static_cast<float>(world.c);
    d_ = static_cast<float>(world.d);
}

// Afterwards applied_ still describes the previous transform, and the bones below keep their old
// world values until they are computed again.
void Bone::setWorld(Matrix2 matrix, float worldX, float worldY) {
    a_ = static_cast<float>(matrix.a);
    b_ = static_cast<float>(matrix.b);
    c_ = static_cast<float>(matrix.c);
    d_ = static_cast<float>(matrix.d);
    worldX_ = worldX;
    worldY_ = worldY;
}

// Undoes updateWorldTransform against the parent's current world transform. Position and axes need
// separate inverses: the position went through the full parent matrix, the axes only through
// inheritedMatrix, and the two differ in modes other than Normal.
void Bone::updateAppliedFromWorld() {
    // Position in the parent's bone space (the skeleton's for a root).
    double x = worldX_, y = worldY_;
    Matrix2 toParent;
    if (!parent_) {
        x -= root_->x;
        y -= root_->y;
        toParent = Matrix2{root_->scaleX, 0, 0, root_->scaleY}.inverse();
    } else {
        x -= parent_->worldX_;
        y -= parent_->worldY_;
        toParent = parent_->worldMatrix().inverse();
    }
    BoneLocal& pose = applied_;
    pose.x = static_cast<float>(toParent.a * x + toParent.b * y);
    pose.y = static_cast<float>(toParent.c * x + toParent.d * y);
    // The local matrix, then its turn, axis lengths and the y axis's lean (x shear comes out 0).
    const Matrix2 local = inheritedMatrix().inverse() * worldMatrix();
    const double rotation = std::atan2(local.c, local.a) / kRadians;
    // The y axis normally stands 90 degrees ahead of the x axis; whatever differs from that is
    // shear.
    double shearY = std::atan2(local.d, local.b) / kRadians - 90.0 - rotation;
    double scaleY = std::hypot(local.b, local.d);
    // Example: local matrix 1, 0, 0, -1 has rotation 0 and its y axis at -90, so the shear starts
    // at -180. Adding 180 makes it 0, and the scale becomes -1.
    if (local.determinant() < 0) {  // mirrored: a negative y scale rather than a half-turned y axis
        scaleY = -scaleY;
        shearY += 180.0;
    }
    // Brings the shear into -180 to 180, since the differences above can be off by a full turn.
    // Example: at rotation 170 an unsheared y axis reads as -100, and -100 - 90 - 170 is -360,
    // which becomes 0.
    shearY = std::remainder(shearY, 360.0);
    pose.rotation = static_cast<float>(rotation);
    pose.scaleX = static_cast<float>(std::hypot(local.a, local.c));
    pose.scaleY = static_cast<float>(scaleY);
    pose.shearX = 0;
    pose.shearY = static_cast<float>(shearY);
}

void Slot::setAttachment(const Attachment* attachment, std::string_view key) {
    // Deform offsets are laid out for one attachment's vertices, so they can't carry over to
    // another. Setting the same attachment again, even under a different key, keeps them.
    if (attachment != attachment_) deform_.clear();
    attachment_ = attachment;
    attachmentKey_.assign(key.begin(), key.end());
}

// The order matters: the skin must be chosen before the setup pose looks up attachments, and the
// constraints must exist before the update order is built from them.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    skin_ = data_->defaultSkin();
    bones_.reserve(data_->bones().size());  // bones point at their parents: never reallocate
    for (const BoneData& bone : data_->bones()) {
        // The parent must come earlier in the data than its children, because bones_ holds only
        // the bones made so far. A negative index marks a root. Every bone also keeps the address
        // of root_, so later changes of position or scale reach it at the next update.
        Bone* parent = bone.parent >= 0 ? &bones_[static_cast<size_t>(bone.parent)] : nullptr;
        bones_.emplace_back(bone, parent, root_);
    }
    slots_.reserve(data_->slots().size());
    for (const SlotData& slot : data_->slots())
        slots_.emplace_back(slot, bones_[static_cast<size_t>(slot.bone)]);
    for (const auto& constraint : data_->ikConstraints()) ikConstraints_.emplace_back(constraint);
    for (const auto& constraint : data_->transformConstraints())
        transformConstraints_.emplace_back(constraint);
    for (const auto& constraint : data_->pathConstraints()) pathConstraints_.emplace_back(constraint);
    buildUpdateOrder();
    setToSetupPose();
    updateWorldTransform();
}

// Touches local values only; world transforms stay as they were until updateWorldTransform runs.
void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones_) bone.local() = bone.data().setup;
    for (IkConstraint& constraint : ikConstraints_) constraint.setToSetupPose();
    for (TransformConstraint& constraint : transformConstraints_) constraint.setToSetupPose();
    for (PathConstraint& constraint : pathConstraints_) constraint.setToSetupPose();
}

// The constructor calls this too, so the data's values replace the defaults in the struct.
void IkConstraint::setToSetupPose() {
    mix = data->mix;
    softness = data->softness;
    bendDirection = data->bendDirection;
    compress = data->compress;
    stretch = data->stretch;
}

void TransformConstraint::setToSetupPose() {
    rotateMix = data->rotateMix;
    translateMix = data->translateMix;
    scaleMix = data->scaleMix;
    shearMix = data->shearMix;
}

void PathConstraint::setToSetupPose() {
    position = data->position;
    spacing = data->spacing;
    rotateMix = data->rotateMix;
    translateMix = data->translateMix;
}

// Looks attachments up through the active skin, so the same setup key may give a different
// attachment after setSkin.
void Skeleton::setSlotsToSetupPose() {
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        drawOrder_[i] = static_cast<int>(i);
        slot.setColor(slot.data().color);
        const auto& key = slot.data().attachment;
        // A key that neither skin holds leaves the slot empty but still remembered under that key;
        // a slot without a setup key gets an empty one.
        slot.setAttachment(key ? findAttachment(static_cast<int>(i), *key) : nullptr,
                           key ? *key : std::string());
        // Needed on its own, because setAttachment keeps the deform when the attachment is
        // unchanged.
        slot.deform().clear();
    }
}

// Lays out the steps once, on the bone hierarchy and constraint order alone. It appends without
// clearing, so a second call would double the list. Example: bones 1 and 3 hang from 0, bone 2
// from 1, and a constraint with target 3 moves bone 1. The steps are bones 0, 3, 1, the
// constraint, then bone 2.
void Skeleton::buildUpdateOrder() {
    const std::vector<BoneData>& bones = data_->bones();
    std::vector<bool> current(bones.size(), false);  // already computed at this point of the order
    std::vector<int> chain;
    // Climbs from the bone to the nearest ancestor already current, then adds the collected chain
    // in reverse so that parents precede children. A bone that is current adds nothing.
    const auto ensure = [&](int bone) {
        chain.clear();
        for (int b = bone; b >= 0 && !current[static_cast<size_t>(b)];
             b = bones[static_cast<size_t>(b)].parent)
            chain.push_back(b);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            updateOrder_.push_back({UpdateStep::Kind::Bone, *it});
            current[static_cast<size_t>(*it)] = true;
        }
    };
    // A constraint moved these bones: everything below them is computed again when next needed.
    std::vector<bool> below(bones.size());
    const auto moved = [&](const std::vector<int>& movedBones) {
        std::fill(below.begin(), below.end(), false);
        for (int bone : movedBones) below[static_cast<size_t>(bone)] = true;
        // One forward pass reaches every descendant, because parents have lower indices than their
        // children.
        for (size_t i = 0; i < bones.size(); ++i) {
            const int parent = bones[i].parent;
            if (parent >= 0 && below[static_cast<size_t>(parent)]) {
                below[i] = true;
                current[i] = false;
            }
        }
        // Done after the pass, which may have cleared a moved bone lying below another, as in a
        // chain of two. A further bone step would overwrite the constraint's result with the local
        // transform.
        for (int bone : movedBones) current[static_cast<size_t>(bone)] = true;
    };

    struct Entry {
        int order;
        UpdateStep step;
    };
    std::vector<Entry> constraints;
    for (size_t i = 0; i < ikConstraints_.size(); ++i)
        constraints.push_back({ikConstraints_[i].data->order, {UpdateStep::Kind::Ik, static_cast<int>(i)}});
    for (size_t i = 0; i < transformConstraints_.size(); ++i) {
        constraints.push_back(
            {transformConstraints_[i].data->order, {UpdateStep::Kind::Transform, static_cast<int>(i)}});
    }
    for (size_t i = 0; i < pathConstraints_.size(); ++i)
        constraints.push_back(
            {pathConstraints_[i].data->order, {UpdateStep::Kind::Path, static_cast<int>(i)}});
    // Stable, so constraints of equal order run IK first, then transform, then path, and within a
    // kind in data order.
    std::stable_sort(constraints.begin(), constraints.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });

    for (const Entry& entry : constraints) {
        const std::vector<int>* movedBones = nullptr;
        switch (entry.step.kind) {
            case UpdateStep::Kind::Ik: {
                const IkConstraintData& ik = *ikConstraints_[static_cast<size_t>(entry.step.index)].data;
                ensure(ik.target);
                for (int bone : ik.bones) ensure(bone);
                movedBones = &ik.bones;
                break;
            }
            case UpdateStep::Kind::Transform: {
                const TransformConstraintData& transform =
                    *transformConstraints_[static_cast<size_t>(entry.step.index)].data;
                ensure(transform.target);
                for (int bone : transform.bones) ensure(bone);
                movedBones = &transform.bones;
                break;
            }
            case UpdateStep::Kind::Path: {
                const PathConstraintData& path =
                    *pathConstraints_[static_cast<size_t>(entry.step.index)].data;
                // A path constraint targets a slot rather than a bone, so the slot's bone is the
                // one that must be current.
                ensure(data_->slots()[static_cast<size_t>(path.targetSlot)].bone);
                // Weighted paths hang from other bones: any skin's path in the slot may be shown.
                for (const auto& skin : data_->skins()) {
                    // All skins are searched because this order is built once, while setSkin can
                    // change the active skin later.
                    skin->forEach([&](int slot, const std::string&, const Attachment* attachment) {
                        if (slot != path.targetSlot || attachment->type() != AttachmentType::Path) return;
                        for (int bone : attachment->asVertexAttachment()->vertexSet().bones) ensure(bone);
                    });
                }
                for (int bone : path.bones) ensure(bone);
                movedBones = &path.bones;
                break;
            }
            // Constraint entries are never of this kind; the case only completes the switch.
            case UpdateStep::Kind::Bone:
                break;
        }
        updateOrder_.push_back(entry.step);
        if (movedBones) moved(*movedBones);
    }
    // Adds the bones no constraint asked for and those left outdated by the last constraint that
    // moved something above them.
    for (size_t i = 0; i < bones.size(); ++i) ensure(static_cast<int>(i));
}

// Every bone has a step from its local transform ahead of the first constraint that moves it, so
// constraint results don't build up from one call to the next.
void Skeleton::updateWorldTransform() {
    for (const UpdateStep& step : updateOrder_) {
        const auto index = static_cast<size_t>(step.index);
        switch (step.kind) {
            case UpdateStep::Kind::Bone:
                bones_[index].updateWorldTransform();
                break;
            case UpdateStep::Kind::Ik:
                applyIkConstraint(ikConstraints_[index], bones_);
                break;
            case UpdateStep::Kind::Transform:
                applyTransformConstraint(transformConstraints_[index], bones_);
                break;
            case UpdateStep::Kind::Path:
                applyPathConstraint(pathConstraints_[index], slots_, bones_, pathScratch_);
                break;
        }
    }
}

// Uses the bones' stored world transforms, so updateWorldTransform must have run since the last
// pose change. Previous contents of out are overwritten and its size is set to two floats per
// vertex.
void computeWorldVertices(const Slot& slot, const VertexAttachment& attachment,
                          const std::vector<Bone>& bones, std::vector<float>& out) {
    const VertexSet& set = attachment.vertexSet();
    const std::vector<float>& deform = slot.deform();
    // A deform of any other length, including an empty one, is ignored as a whole rather than read
    // past its end.
    const bool deformed = deform.size() == set.deformLength();
    out.resize(set.vertexCount() * 2);
    if (!set.weighted()) {
        const Bone& bone = slot.bone();
        for (size_t i = 0; i < set.vertexCount(); ++i) {
            float x = set.vertices[2 * i], y = set.vertices[2 * i + 1];
            // Offsets are in bone space, so they are added before the bone's transform.
            if (deformed) x += deform[2 * i], y += deform[2 * i + 1];
            const Vec2 world = bone.localToWorld({x, y});
            out[2 * i] = world.x;
            out[2 * i + 1] = world.y;
        }
        return;
    }
    // Counts across all vertices, since the influences lie in one flat run. Example: weight counts
    // 2 and 1 give vertex 0 entries 0 and 1, and vertex 1 entry 2. Deform offsets follow entries
    // too, one pair per influence.
    size_t entry = 0;
    for (size_t i = 0; i < set.vertexCount(); ++i) {
        float worldX = 0, worldY = 0;
        for (uint16_t k = 0; k < set.weightCounts[i]; ++k, ++entry) {
            const Bone& bone = bones[static_cast<size_t>(set.bones[entry])];
            float x = set.vertices[2 * entry], y = set.vertices[2 * entry + 1];
            if (deformed) x += deform[2 * entry], y += deform[2 * entry + 1];
            const Vec2 world = bone.localToWorld({x, y});
            // Weights are used as given, not normalized: a sum other than 1 scales the vertex
            // towards or away from the origin. Example: world x 0 at weight 0.25 and 8 at 0.75
            // give 6.
            worldX += world.x * set.weights[entry];
            worldY += world.y * set.weights[entry];
        }
        out[2 * i] = worldX;
        out[2 * i + 1] = worldY;
    }
}

// Scans in data order, so the first of two equal names wins.
Bone* Skeleton::findBone(std::string_view name) {
    for (Bone& bone : bones_) {
        if (bone.name() == name) return &bone;
    }
    return nullptr;
}

const Bone* Skeleton::findBone(std::string_view name) const {
    // The non-const overload only reads, so casting const away here changes nothing.
    return const_cast<Skeleton*>(this)->findBone(name);
}

Slot* Skeleton::findSlot(std::string_view name) {
    for (Slot& slot : slots_) {
        if (slot.name() == name) return &slot;
    }
    return nullptr;
}

const Slot* Skeleton::findSlot(std::string_view name) const {
    return const_cast<Skeleton*>(this)->findSlot(name);
}

const Attachment* Skeleton::findAttachment(int slot, std::string_view key) const {
    if (skin_) {
        if (const Attachment* found = skin_->find(slot, key)) return found;
    }
    const Skin* fallback = data_->defaultSkin();
    // The second lookup is skipped when the default skin is the active one, since it has just
    // failed there.
    return fallback && fallback != skin_ ? fallback->find(slot, key) : nullptr;
}

bool Skeleton::setSkin(std::string_view name) {
    const Skin* next = name.empty() ? data_->defaultSkin() : data_->findSkin(name);
    // An unknown name leaves before anything changes. An empty name succeeds even without a
    // default skin, leaving no skin active.
    if (!next && !name.empty()) return false;
    const Skin* previous = skin_;
    // Must precede the loop, because findAttachment searches the active skin.
    skin_ = next;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        const int index = static_cast<int>(i);
        const bool fromOldSkin =
            slot.attachment() && previous && previous->find(index, slot.attachmentKey()) == slot.attachment();
        if (fromOldSkin || !slot.attachment()) {
            // Empty slots take the new skin's setup attachment; slots dressed by the old skin change clothes.
            const std::string key = fromOldSkin ? slot.attachmentKey() : slot.data().attachment.value_or("");
            if (!key.empty()) {
                // When neither the new skin nor the default has the key, the slot keeps what it
                // shows.
                if (const Attachment* attachment = findAttachment(index, key))
                    slot.setAttachment(attachment, key);
            }
        }
    }
    return true;
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view key) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
    if (key.empty()) {
        slot->setAttachment(nullptr, {});
        return true;
    }
    // Skins are keyed by slot index, which is the slot's place in the contiguous slots_ vector.
    const Attachment* attachment = findAttachment(static_cast<int>(slot - slots_.data()), key);
    // A missing attachment leaves the slot as it was; only an empty key clears it.
    if (!attachment) return false;
    slot->setAttachment(attachment, key);
    return true;
}

}  // namespace engine
