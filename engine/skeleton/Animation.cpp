// Depends on: skeleton/Skeleton (the pose the timelines write).
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

enum class PropertyKind : uint32_t {
    Rotate = 1,
    Translate,
    Scale,
    Shear,
    Color,
    Attachment,
    Deform,
    DrawOrder,
    Event
};

PropertyId makeProperty(PropertyKind kind, int index) {
    return (static_cast<uint32_t>(kind) << 24) | (static_cast<uint32_t>(index) & 0xFFFFFFu);
}

float lerp(float from, float to, float fraction) {
    return from + (to - from) * fraction;
}

// The change from one angle to the next taken the short way round, in [-180, 180].
float shortestTurn(float from, float to) {
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180.0f) turn -= 360.0f;
    if (turn < -180.0f) turn += 360.0f;
    return turn;
}

}  // namespace

// --- curves

void CurveTable::setBezier(size_t frame, float cx1, float cy1, float cx2, float cy2) {
    cx1 = std::clamp(cx1, 0.0f, 1.0f);
    cx2 = std::clamp(cx2, 0.0f, 1.0f);
    kinds_[frame] = Kind::Bezier;
    offsets_[frame] = static_cast<uint32_t>(samples_.size());
    for (int i = 1; i <= kSegments; ++i) {
        const double t = static_cast<double>(i) / kSegments;
        const double u = 1.0 - t;
        const double x = 3 * u * u * t * cx1 + 3 * u * t * t * cx2 + t * t * t;
        const double y = 3 * u * u * t * cy1 + 3 * u * t * t * cy2 + t * t * t;
        samples_.push_back(static_cast<float>(x));
        samples_.push_back(static_cast<float>(y));
    }
}

float CurveTable::percent(size_t frame, float fraction) const {
    switch (kinds_[frame]) {
        case Kind::Linear:
            return fraction;
        case Kind::Stepped:
            return 0.0f;
        case Kind::Bezier:
            break;
    }
    const float* samples = samples_.data() + offsets_[frame];
    float previousX = 0, previousY = 0;
    for (int i = 0; i < kSegments; ++i) {
        const float x = samples[2 * i], y = samples[2 * i + 1];
        if (fraction <= x) {
            const float width = x - previousX;
            return width > 0 ? previousY + (y - previousY) * (fraction - previousX) / width : y;
        }
        previousX = x;
        previousY = y;
    }
    return 1.0f;
}

// --- timeline base

int Timeline::frameAt(float time) const {
    const auto next = std::upper_bound(times_.begin(), times_.end(), time);
    return static_cast<int>(next - times_.begin()) - 1;
}

// --- bones

BoneTimeline::BoneTimeline(Kind kind, int bone, size_t frameCount, uint8_t axes)
    : Timeline(makeProperty(static_cast<PropertyKind>(static_cast<uint32_t>(kind) + 1), bone), frameCount),
      kind_(kind),
      axes_(axes),
      bone_(bone),
      values_(frameCount * 2, 0.0f),
      curves_(frameCount) {}

void BoneTimeline::setFrame(size_t frame, float time, float x, float y) {
    times_[frame] = time;
    values_[frame * 2] = x;
    values_[frame * 2 + 1] = y;
}

void BoneTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const EventKey*>*) const {
    Bone& bone = skeleton.bones()[static_cast<size_t>(bone_)];
    const int frame = frameAt(time);
    if (frame < 0) {
        setToSetupPose(skeleton);
        return;
    }
    const size_t i = static_cast<size_t>(frame);
    float x = values_[i * 2], y = values_[i * 2 + 1];
    if (i + 1 < times_.size()) {
        const float span = times_[i + 1] - times_[i];
        const float p = span > 0 ? curves_.percent(i, (time - times_[i]) / span) : 0.0f;
        if (kind_ == Kind::Rotate) {
            const float next = values_[i * 2 + 2];
            x += (shortestRotation_ ? shortestTurn(x, next) : next - x) * p;
        } else {
            x = lerp(x, values_[i * 2 + 2], p);
            y = lerp(y, values_[i * 2 + 3], p);
        }
    }
    write(bone.local(), bone.data().setup, x, y);
}

void BoneTimeline::write(BoneLocal& local, const BoneLocal& setup, float x, float y) const {
    if (kind_ == Kind::Rotate) {
        local.rotation = setup.rotation + x;
        return;
    }
    // Single-axis timelines keep their one value first.
    const float valueX = x;
    const float valueY = axes_ == kY ? x : y;
    const bool writeX = axes_ & kX, writeY = axes_ & kY;
    switch (kind_) {
        case Kind::Translate:
            if (writeX) local.x = setup.x + valueX;
            if (writeY) local.y = setup.y + valueY;
            break;
        case Kind::Scale:
            if (writeX) local.scaleX = setup.scaleX * valueX;
            if (writeY) local.scaleY = setup.scaleY * valueY;
            break;
        case Kind::Shear:
            if (writeX) local.shearX = setup.shearX + valueX;
            if (writeY) local.shearY = setup.shearY + valueY;
            break;
        case Kind::Rotate:
            break;
    }
}

void BoneTimeline::setToSetupPose(Skeleton& skeleton) const {
    Bone& bone = skeleton.bones()[static_cast<size_t>(bone_)];
    const BoneLocal& setup = bone.data().setup;
    const bool scale = kind_ == Kind::Scale;
    write(bone.local(), setup, scale ? 1.0f : 0.0f, scale ? 1.0f : 0.0f);
}

// --- slot colour

SlotColorTimeline::SlotColorTimeline(int slot, size_t frameCount, uint8_t channels)
    : Timeline(makeProperty(PropertyKind::Color, slot), frameCount),
      slot_(slot),
      channels_(channels),
      values_(frameCount * 4, 1.0f),
      curves_(frameCount) {}

void SlotColorTimeline::setFrame(size_t frame, float time, float r, float g, float b, float a) {
    times_[frame] = time;
    float* v = &values_[frame * 4];
    v[0] = r, v[1] = g, v[2] = b, v[3] = a;
}

void SlotColorTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const EventKey*>*) const {
    const int frame = frameAt(time);
    if (frame < 0) {
        setToSetupPose(skeleton);
        return;
    }
    const size_t i = static_cast<size_t>(frame);
    float c[4] = {values_[i * 4], values_[i * 4 + 1], values_[i * 4 + 2], values_[i * 4 + 3]};
    if (i + 1 < times_.size()) {
        const float span = times_[i + 1] - times_[i];
        const float p = span > 0 ? curves_.percent(i, (time - times_[i]) / span) : 0.0f;
        for (size_t k = 0; k < 4; ++k) c[k] = lerp(c[k], values_[(i + 1) * 4 + k], p);
    }
    Slot& slot = skeleton.slots()[static_cast<size_t>(slot_)];
    Color4F color = slot.color();
    if (channels_ & kRgb) color.r = c[0], color.g = c[1], color.b = c[2];
    if (channels_ & kAlpha) color.a = c[3];
    slot.setColor(color);
}

void SlotColorTimeline::setToSetupPose(Skeleton& skeleton) const {
    Slot& slot = skeleton.slots()[static_cast<size_t>(slot_)];
    const Color4F setup = slot.data().color;
    Color4F color = slot.color();
    if (channels_ & kRgb) color.r = setup.r, color.g = setup.g, color.b = setup.b;
    if (channels_ & kAlpha) color.a = setup.a;
    slot.setColor(color);
}

// --- slot attachment

SlotAttachmentTimeline::SlotAttachmentTimeline(int slot, size_t frameCount)
    : Timeline(makeProperty(PropertyKind::Attachment, slot), frameCount), slot_(slot), names_(frameCount) {}

void SlotAttachmentTimeline::setFrame(size_t frame, float time, std::optional<std::string> name) {
    times_[frame] = time;
    names_[frame] = std::move(name);
}

namespace {

void showAttachment(Skeleton& skeleton, int slotIndex, const std::optional<std::string>& key) {
    Slot& slot = skeleton.slots()[static_cast<size_t>(slotIndex)];
    if (!key) {
        if (slot.attachment() || !slot.attachmentKey().empty()) slot.setAttachment(nullptr, {});
        return;
    }
    if (slot.attachmentKey() == *key && slot.attachment()) return;
    slot.setAttachment(skeleton.findAttachment(slotIndex, *key), *key);
}

}  // namespace

void SlotAttachmentTimeline::apply(Skeleton& skeleton, float, float time,
                                   std::vector<const EventKey*>*) const {
    const int frame = frameAt(time);
    if (frame < 0) {
        setToSetupPose(skeleton);
        return;
    }
    showAttachment(skeleton, slot_, names_[static_cast<size_t>(frame)]);
}

void SlotAttachmentTimeline::setToSetupPose(Skeleton& skeleton) const {
    showAttachment(skeleton, slot_, skeleton.slots()[static_cast<size_t>(slot_)].data().attachment);
}

// --- deform

DeformTimeline::DeformTimeline(int slot, const MeshAttachment* mesh, size_t frameCount)
    : Timeline(makeProperty(PropertyKind::Deform, slot), frameCount),
      slot_(slot),
      mesh_(mesh),
      keys_(frameCount),
      curves_(frameCount) {}

void DeformTimeline::setFrame(size_t frame, float time, size_t start, std::vector<float> offsets) {
    times_[frame] = time;
    keys_[frame] = Key{start, std::move(offsets)};
}

void DeformTimeline::addKey(std::vector<float>& deform, const Key& key, float weight) const {
    const size_t count = std::min(key.offsets.size(), deform.size() - std::min(key.start, deform.size()));
    for (size_t k = 0; k < count; ++k) deform[key.start + k] += key.offsets[k] * weight;
}

void DeformTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const EventKey*>*) const {
    Slot& slot = skeleton.slots()[static_cast<size_t>(slot_)];
    const Attachment* shown = slot.attachment();
    if (!shown || shown->type() != AttachmentType::Mesh ||
        static_cast<const MeshAttachment*>(shown)->deformSource() != mesh_) {
        return;
    }
    const int frame = frameAt(time);
    std::vector<float>& deform = slot.deform();
    if (frame < 0) {
        deform.clear();
        return;
    }
    deform.assign(mesh_->shape().deformLength(), 0.0f);
    const size_t i = static_cast<size_t>(frame);
    float p = 0;
    if (i + 1 < times_.size()) {
        const float span = times_[i + 1] - times_[i];
        p = span > 0 ? curves_.percent(i, (time - times_[i]) / span) : 0.0f;
    }
    addKey(deform, keys_[i], 1.0f - p);
    if (p != 0) addKey(deform, keys_[i + 1], p);
}

void DeformTimeline::setToSetupPose(Skeleton& skeleton) const {
    skeleton.slots()[static_cast<size_t>(slot_)].deform().clear();
}

// --- draw order

DrawOrderTimeline::DrawOrderTimeline(size_t frameCount)
    : Timeline(makeProperty(PropertyKind::DrawOrder, 0), frameCount), moves_(frameCount) {}

void DrawOrderTimeline::setFrame(size_t frame, float time, std::optional<std::vector<Move>> moves) {
    times_[frame] = time;
    moves_[frame] = std::move(moves);
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const EventKey*>*) const {
    const int frame = frameAt(time);
    const auto* moves = frame < 0 ? nullptr : &moves_[static_cast<size_t>(frame)];
    if (!moves || !*moves) {
        setToSetupPose(skeleton);
        return;
    }
    std::vector<int>& order = skeleton.drawOrder();
    const int slotCount = static_cast<int>(skeleton.slots().size());
    order.assign(static_cast<size_t>(slotCount), -1);
    for (const Move& move : **moves) order[static_cast<size_t>(move.place)] = move.slot;
    // The slots that did not move fill the free places in their setup order.
    auto nextMove = (*moves)->begin();
    size_t place = 0;
    for (int slot = 0; slot < slotCount; ++slot) {
        if (nextMove != (*moves)->end() && nextMove->slot == slot) {
            ++nextMove;
            continue;
        }
        while (place < order.size() && order[place] >= 0) ++place;
        if (place < order.size()) order[place] = slot;
    }
}

void DrawOrderTimeline::setToSetupPose(Skeleton& skeleton) const {
    std::vector<int>& order = skeleton.drawOrder();
    order.resize(skeleton.slots().size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
}

// --- events

EventTimeline::EventTimeline(size_t frameCount)
    : Timeline(makeProperty(PropertyKind::Event, 0), frameCount), keys_(frameCount) {}

void EventTimeline::setFrame(size_t frame, EventKey key) {
    times_[frame] = key.time;
    keys_[frame] = std::move(key);
}

void EventTimeline::apply(Skeleton&, float lastTime, float time, std::vector<const EventKey*>* fired) const {
    if (!fired) return;
    for (const EventKey& key : keys_) {
        if (key.time > lastTime && key.time <= time) fired->push_back(&key);
    }
}

// --- animation

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration)
    : name_(std::move(name)), timelines_(std::move(timelines)), duration_(duration) {
    for (const auto& timeline : timelines_) properties_.push_back(timeline->property());
    std::sort(properties_.begin(), properties_.end());
    properties_.erase(std::unique(properties_.begin(), properties_.end()), properties_.end());
}

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop,
                      std::vector<const EventKey*>* fired) const {
    if (loop && duration_ > 0) {
        const float wrappedTime = std::fmod(time, duration_);
        const float wrappedLast = lastTime < 0 ? lastTime : std::fmod(lastTime, duration_);
        const bool wrapped = lastTime >= 0 && std::floor(lastTime / duration_) < std::floor(time / duration_);
        if (fired && wrapped) {
            // The events at the end of the loop that was left, then those from the start of the new one.
            for (const auto& timeline : timelines_) timeline->apply(skeleton, wrappedLast, duration_, fired);
            for (const auto& timeline : timelines_) timeline->apply(skeleton, -1.0f, wrappedTime, fired);
            return;
        }
        time = wrappedTime;
        lastTime = wrappedLast;
    }
    for (const auto& timeline : timelines_) timeline->apply(skeleton, lastTime, time, fired);
}

bool Animation::keys(PropertyId property) const {
    return std::binary_search(properties_.begin(), properties_.end(), property);
}

void Animation::setUnkeyedToSetupPose(Skeleton& skeleton, const Animation* next) const {
    for (const auto& timeline : timelines_) {
        if (!next || !next->keys(timeline->property())) timeline->setToSetupPose(skeleton);
    }
}

}  // namespace engine
