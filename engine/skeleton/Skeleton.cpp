// Depends on: skeleton/SkeletonData.
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

struct Matrix {
    double a, b, c, d;
    Matrix operator*(const Matrix& m) const {
        return {a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d};
    }
};

// Sine and cosine of an angle in degrees, exact at the quarter turns (so unturned bones stay exact).
void sinCos(double degrees, double& sine, double& cosine) {
    const double turn = std::fmod(degrees, 360.0);
    const double quarter = (turn < 0 ? turn + 360.0 : turn) / 90.0;
    if (quarter == std::floor(quarter)) {
        static constexpr double kSines[] = {0, 1, 0, -1};
        const int index = static_cast<int>(quarter) % 4;
        sine = kSines[index];
        cosine = kSines[(index + 1) % 4];
        return;
    }
    sine = std::sin(degrees * kRadians);
    cosine = std::cos(degrees * kRadians);
}

Matrix localMatrix(const BoneLocal& local) {
    double sineX, cosineX, sineY, cosineY;
    sinCos(static_cast<double>(local.rotation) + local.shearX, sineX, cosineX);
    sinCos(static_cast<double>(local.rotation) + 90.0 + local.shearY, sineY, cosineY);
    return {cosineX * local.scaleX, cosineY * local.scaleY, sineX * local.scaleX, sineY * local.scaleY};
}

}  // namespace

float Bone::worldScaleX() const {
    return static_cast<float>(std::hypot(static_cast<double>(a_), static_cast<double>(c_)));
}

float Bone::worldScaleY() const {
    return static_cast<float>(std::hypot(static_cast<double>(b_), static_cast<double>(d_)));
}

float Bone::worldRotationX() const {
    return static_cast<float>(std::atan2(static_cast<double>(c_), static_cast<double>(a_)) / kRadians);
}

void Bone::updateWorldTransform(float skeletonX, float skeletonY, float scaleX, float scaleY) {
    const Matrix local = localMatrix(local_);
    Matrix world{};
    if (!parent_) {
        world = Matrix{scaleX, 0, 0, scaleY} * local;
        worldX_ = local_.x * scaleX + skeletonX;
        worldY_ = local_.y * scaleY + skeletonY;
    } else {
        const Matrix parent{parent_->a_, parent_->b_, parent_->c_, parent_->d_};
        worldX_ = static_cast<float>(parent.a * local_.x + parent.b * local_.y + parent_->worldX_);
        worldY_ = static_cast<float>(parent.c * local_.x + parent.d * local_.y + parent_->worldY_);
        switch (data_->transformMode) {
            case TransformMode::Normal:
                world = parent * local;
                break;
            case TransformMode::OnlyTranslation:
                world = Matrix{scaleX, 0, 0, scaleY} * local;
                break;
            case TransformMode::NoRotationOrReflection: {
                // The parent's stretch along its own axes, without its turn or mirror.
                const Matrix stretch{std::hypot(parent.a, parent.c), 0, 0, std::hypot(parent.b, parent.d)};
                world = stretch * local;
                break;
            }
            case TransformMode::NoScale:
            case TransformMode::NoScaleOrReflection: {
                // The parent's turn without its stretch; NoScale keeps a mirrored parent mirrored.
                const double turn = std::atan2(parent.c, parent.a);
                Matrix rotation{std::cos(turn), -std::sin(turn), std::sin(turn), std::cos(turn)};
                const bool mirrored = parent.a * parent.d - parent.b * parent.c < 0;
                if (mirrored && data_->transformMode == TransformMode::NoScale) {
                    rotation = rotation * Matrix{1, 0, 0, -1};
                }
                world = rotation * local;
                break;
            }
        }
    }
    a_ = static_cast<float>(world.a);
    b_ = static_cast<float>(world.b);
    c_ = static_cast<float>(world.c);
    d_ = static_cast<float>(world.d);
}

void Slot::setAttachment(const Attachment* attachment, std::string_view key) {
    if (attachment != attachment_) deform_.clear();
    attachment_ = attachment;
    attachmentKey_.assign(key.begin(), key.end());
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    skin_ = data_->defaultSkin();
    bones_.reserve(data_->bones().size());  // bones point at their parents: never reallocate
    for (const BoneData& bone : data_->bones()) {
        Bone* parent = bone.parent >= 0 ? &bones_[static_cast<size_t>(bone.parent)] : nullptr;
        bones_.emplace_back(bone, parent);
    }
    slots_.reserve(data_->slots().size());
    for (const SlotData& slot : data_->slots())
        slots_.emplace_back(slot, bones_[static_cast<size_t>(slot.bone)]);
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones_) bone.local() = bone.data().setup;
}

void Skeleton::setSlotsToSetupPose() {
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        drawOrder_[i] = static_cast<int>(i);
        slot.setColor(slot.data().color);
        const auto& key = slot.data().attachment;
        slot.setAttachment(key ? findAttachment(static_cast<int>(i), *key) : nullptr,
                           key ? *key : std::string());
        slot.deform().clear();
    }
}

void Skeleton::updateWorldTransform() {
    for (Bone& bone : bones_) bone.updateWorldTransform(x_, y_, scaleX_, scaleY_);
}

Bone* Skeleton::findBone(std::string_view name) {
    for (Bone& bone : bones_) {
        if (bone.name() == name) return &bone;
    }
    return nullptr;
}

const Bone* Skeleton::findBone(std::string_view name) const {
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
    return fallback && fallback != skin_ ? fallback->find(slot, key) : nullptr;
}

bool Skeleton::setSkin(std::string_view name) {
    const Skin* next = name.empty() ? data_->defaultSkin() : data_->findSkin(name);
    if (!next && !name.empty()) return false;
    const Skin* previous = skin_;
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
    const Attachment* attachment = findAttachment(static_cast<int>(slot - slots_.data()), key);
    if (!attachment) return false;
    slot->setAttachment(attachment, key);
    return true;
}

}  // namespace engine
