// Depends on: nothing beyond its header.
#include "engine/skeleton/SkeletonData.h"

#include <cmath>
#include <numbers>

namespace engine {

// Builds the fixed geometry of attachments and answers lookups in the data that skeleton instances
// share. RegionAttachment computes its corners and texture coordinates once, calling pageUv for
// each corner; for a rotated region pageUv swaps the axes, so t runs along u and s runs backwards
// along v. Skins map a slot and key to plain attachment pointers, while keepAttachment stores the
// owning ones. Name lookups scan in order and return the first match.
Vec2 RegionPlacement::pageUv(float s, float t) const {
    if (rotated) return {u + t * (u2 - u), v + (1.0f - s) * (v2 - v)};
    return {u + s * (u2 - u), v + t * (v2 - v)};
}

// Makes the box in the attachment's own space, then turns it about that origin and moves it last,
// so the setup position isn't rotated.
RegionAttachment::RegionAttachment(std::string name, const Setup& setup, const RegionPlacement& region)
    : Attachment(AttachmentType::Region, std::move(name)), setup_(setup), region_(region) {
    // Without whitespace data the packed image is the whole picture.
    const bool stripped = region.originalWidth > 0 && region.originalHeight > 0;
    // Sizes of 1 and offsets of 0 make the box the full setup size and keep the divisions below
    // away from zero.
    const float originalWidth = stripped ? region.originalWidth : 1.0f;
    const float originalHeight = stripped ? region.originalHeight : 1.0f;
    const float packedWidth = stripped ? region.width : 1.0f;
    const float packedHeight = stripped ? region.height : 1.0f;
    const float offsetX = stripped ? region.offsetX : 0.0f;
    const float offsetY = stripped ? region.offsetY : 0.0f;

    // Units per image pixel. Example: an 80 x 60 packed image at offset 10, 20 of a 100 x 100
    // original, shown 200 wide and high at scale 1, has 2 units per pixel: left -80, right 80,
    // bottom -60, top 60.
    const float unitX = setup.width / originalWidth * setup.scaleX;
    const float unitY = setup.height / originalHeight * setup.scaleY;
    const float left = -setup.width / 2 * setup.scaleX + offsetX * unitX;
    const float bottom = -setup.height / 2 * setup.scaleY + offsetY * unitY;
    const float right = left + packedWidth * unitX;
    const float top = bottom + packedHeight * unitY;

    const double radians = static_cast<double>(setup.rotation) * std::numbers::pi / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    // Same corner order as the fractions below, so each corner meets its own texture coordinate. A
    // negative scale swaps the sides here but not there, which mirrors the picture.
    const float box[8] = {left, bottom, right, bottom, right, top, left, top};
    for (int i = 0; i < 4; ++i) {
        const float x = box[2 * i], y = box[2 * i + 1];
        corners_[2 * i] = x * cosine - y * sine + setup.x;
        corners_[2 * i + 1] = x * sine + y * cosine + setup.y;
    }
    // Image fractions (s right, t down) of the corners: bottom left, bottom right, top right, top left.
    const float fractions[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const Vec2 uv = region.pageUv(fractions[2 * i], fractions[2 * i + 1]);
        uvs_[2 * i] = uv.x;
        uvs_[2 * i + 1] = uv.y;
    }
}

MeshAttachment::MeshAttachment(std::string name, std::string path, Color4F color,
                               std::shared_ptr<const MeshShape> shape, const RegionPlacement& region,
                               const VertexAttachment* deformSource)
    : VertexAttachment(AttachmentType::Mesh, std::move(name), deformSource),
      path_(std::move(path)),
      color_(color),
      shape_(std::move(shape)),
      region_(region) {}

// Mixes in the slot so that one name used in many slots doesn't give a single hash value.
size_t Skin::KeyHash::operator()(const KeyView& key) const {
    return std::hash<std::string_view>{}(key.name) * 31u + static_cast<size_t>(key.slot);
}

const Attachment* Skin::find(int slot, std::string_view key) const {
    const auto found = entries_.find(KeyView{slot, key});
    return found == entries_.end() ? nullptr : found->second;
}

// A second attachment under the same slot and key replaces the first.
void Skin::set(int slot, const std::string& key, const Attachment* attachment) {
    entries_.insert_or_assign(Key{slot, key}, attachment);
}

void SkeletonData::setPages(std::vector<std::string> pages, std::vector<Size> sizes,
                            std::vector<bool> premultiplied) {
    pages_ = std::move(pages);
    pageSizes_ = std::move(sizes);
    // Keeps the three lists equally long, so one page index fits all. Missing sizes become default
    // ones, missing flags false, and surplus entries are dropped.
    pageSizes_.resize(pages_.size());
    pagesPremultiplied_ = std::move(premultiplied);
    pagesPremultiplied_.resize(pages_.size(), false);
}

Skin& SkeletonData::addSkin(std::string name) {
    skins_.push_back(std::make_unique<Skin>(std::move(name)));
    // The first skin with this name stays the default. The returned reference survives later
    // additions, because the vector holds pointers to the skins.
    if (skins_.back()->name() == "default" && !defaultSkin_) defaultSkin_ = skins_.back().get();
    return *skins_.back();
}

// The returned address is the heap object's, so it stays valid while attachments_ grows.
const Attachment* SkeletonData::keepAttachment(std::unique_ptr<Attachment> attachment) {
    attachments_.push_back(std::move(attachment));
    return attachments_.back().get();
}

// Returns the index stored in the bone, or -1 for an unknown name.
int SkeletonData::findBone(std::string_view name) const {
    for (const BoneData& bone : bones_) {
        if (bone.name == name) return bone.index;
    }
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (const SlotData& slot : slots_) {
        if (slot.name == name) return slot.index;
    }
    return -1;
}

// Null tells Skeleton::setSkin that the name is unknown.
const Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const auto& skin : skins_) {
        if (skin->name() == name) return skin.get();
    }
    return nullptr;
}

const EventData* SkeletonData::findEvent(std::string_view name) const {
    for (const EventData& event : events_) {
        // Points into the events_ vector itself, so adding events can invalidate it.
        if (event.name == name) return &event;
    }
    return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
    for (const auto& animation : animations_) {
        if (animation->name() == name) return animation.get();
    }
    return nullptr;
}

}  // namespace engine
