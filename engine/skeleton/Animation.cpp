// Depends on: skeleton/Skeleton (the pose the timelines write).
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// Turns keyed values into a skeleton pose. Animation::apply maps the playback time into the loop
// and passes it to its timelines in stored order. A posing timeline finds its key with frameAt,
// moves towards the next key where its values can be interpolated, and writes the result into the
// skeleton by alpha; before the first key it goes to the setup value instead. Event timelines only
// collect keys into the caller's list. Timelines keep no playback state, so the caller supplies
// the previous time. Keys are set by index into storage sized at construction, in ascending time,
// before anything is applied.
enum class PropertyKind : uint32_t {
    Rotate = 1,
    Translate,
    Scale,
    Shear,
    Color,
    Attachment,
    Deform,
    DrawOrder,
    Event,
    IkConstraint,
    TransformConstraint,
    PathPosition,
    PathSpacing,
    PathMix
};

// Packs the kind into the top 8 bits and the index into the low 24, so Color (5) on slot 3 gives
// 0x05000003. The bone and constraint constructors reach their kind by adding an offset to their
// own enum, so PropertyKind must list those entries in the same order as BoneTimeline::Kind and
// ConstraintTimeline::Kind.
PropertyId makeProperty(PropertyKind kind, int index) {
    return (static_cast<uint32_t>(kind) << 24) | (static_cast<uint32_t>(index) & 0xFFFFFFu);
}

float lerp(float from, float to, float fraction) {
    return from + (to - from) * fraction;
}

// Moves a value `alpha` of the way to a target; alpha 1 lands on it exactly.
void blend(float& value, float target, float alpha) {
    value = alpha >= 1 ? target : value + (target - value) * alpha;
}

// Attachments and the draw order switch rather than blend: at half of a crossfade.
constexpr float kSwitchAlpha = 0.5f;

// The fraction of the way from key `frame` to the next one reached at `time`.
float segmentFraction(const std::vector<float>& times, const CurveTable& curves, size_t frame, float time) {
    // The last key has no segment after it. Returning 0 holds its value and also tells callers not
    // to read key frame + 1, which would lie past the end of their values.
    if (frame + 1 >= times.size()) return 0.0f;
    const float span = times[frame + 1] - times[frame];
    // Two keys at the same time make a span of 0; the test keeps that from becoming a division by
    // zero.
    return span > 0 ? curves.percent(frame, (time - times[frame]) / span) : 0.0f;
}

// The change from one angle to the next taken the short way round, in [-180, 180].
float shortestTurn(float from, float to) {
    // fmod keeps the sign of the difference and leaves it within one turn, so a single correction
    // of 360 is enough. From 350 to 10 the difference is -340, which becomes +20.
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
    // Samples are appended, and the offset points at the start of this segment's run. Setting the
    // same frame again therefore adds a new run and moves the offset to it; the earlier samples
    // stay in the vector unused.
    offsets_[frame] = static_cast<uint32_t>(samples_.size());
    for (int i = 1; i <= kSegments; ++i) {
        const double t = static_cast<double>(i) / kSegments;
        const double u = 1.0 - t;
        // Bernstein form of the cubic. The start point (0,0) contributes nothing and the end point
        // (1,1) leaves just t cubed, so the last sample is exactly (1,1). Sampling starts at i = 1
        // because percent supplies the point (0,0) itself.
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
            // A stepped segment reports no progress, so the key's own value holds until frameAt
            // moves on to the next key.
            return 0.0f;
        case Kind::Bezier:
            break;
    }
    const float* samples = samples_.data() + offsets_[frame];
    float previousX = 0, previousY = 0;
    for (int i = 0; i < kSegments; ++i) {
        const float x = samples[2 * i], y = samples[2 * i + 1];
        // Finds the first sample at or beyond the fraction and interpolates from the one before
        // it. Between samples (0.2, 0.1) and (0.4, 0.5), a fraction of 0.3 gives 0.1 + 0.4 * 0.1 /
        // 0.2 = 0.3. This relies on x not decreasing along the samples, which the clamping in
        // setBezier ensures.
        if (fraction <= x) {
            const float width = x - previousX;
            // Where the curve rises vertically two samples can share one x; the later y is taken
            // rather than dividing by zero.
            return width > 0 ? previousY + (y - previousY) * (fraction - previousX) / width : y;
        }
        previousX = x;
        previousY = y;
    }
    return 1.0f;
}

// --- timeline base

int Timeline::frameAt(float time) const {
    // Binary search, so times_ must be in ascending order. upper_bound skips keys equal to the
    // time, so among keys with the same time the last one wins: with times 0, 1, 1, 2 and time 1
    // the result is index 2.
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

// Works out the keyed value as an offset from the setup pose (a factor for scale) and leaves
// combining the two to write.
void BoneTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const EventKey*>*,
                         float alpha) const {
    Bone& bone = skeleton.bones()[static_cast<size_t>(bone_)];
    const int frame = frameAt(time);
    if (frame < 0) {
        setToSetupPose(skeleton, alpha);
        return;
    }
    const size_t i = static_cast<size_t>(frame);
    float x = values_[i * 2], y = values_[i * 2 + 1];
    // After the last key there is nothing to interpolate towards, so its values are used
    // unchanged.
    if (i + 1 < times_.size()) {
        const float span = times_[i + 1] - times_[i];
        const float p = span > 0 ? curves_.percent(i, (time - times_[i]) / span) : 0.0f;
        if (kind_ == Kind::Rotate) {
            const float next = values_[i * 2 + 2];
            // With the short way, keys of 350 and 10 pass through 360 halfway; going straight they
            // pass through 180. The result may leave the 0 to 360 range, which does no harm to an
            // angle.
            x += (shortestRotation_ ? shortestTurn(x, next) : next - x) * p;
        } else {
            x = lerp(x, values_[i * 2 + 2], p);
            y = lerp(y, values_[i * 2 + 3], p);
        }
    }
    write(bone.local(), bone.data().setup, x, y, alpha);
}

// Shared by apply and setToSetupPose, so both combine with the setup pose and blend by the same
// rules. The x and y passed in are relative to the setup pose, not final values.
void BoneTimeline::write(BoneLocal& local, const BoneLocal& setup, float x, float y, float alpha) const {
    if (kind_ == Kind::Rotate) {
        const float target = setup.rotation + x;
        // A partial turn takes the short way round.
        local.rotation = alpha >= 1 ? target : local.rotation + shortestTurn(local.rotation, target) * alpha;
        return;
    }
    // Single-axis timelines keep their one value first.
    const float valueX = x;
    // A y-only timeline has its value in x, as stored by setFrame, so it is taken from there; with
    // both axes y holds its own value.
    const float valueY = axes_ == kY ? x : y;
    const bool writeX = axes_ & kX, writeY = axes_ & kY;
    switch (kind_) {
        case Kind::Translate:
            if (writeX) blend(local.x, setup.x + valueX, alpha);
            if (writeY) blend(local.y, setup.y + valueY, alpha);
            break;
        case Kind::Scale:
            if (writeX) blend(local.scaleX, setup.scaleX * valueX, alpha);
            if (writeY) blend(local.scaleY, setup.scaleY * valueY, alpha);
            break;
        case Kind::Shear:
            if (writeX) blend(local.shearX, setup.shearX + valueX, alpha);
            if (writeY) blend(local.shearY, setup.shearY + valueY, alpha);
            break;
        case Kind::Rotate:
            break;
    }
}

void BoneTimeline::setToSetupPose(Skeleton& skeleton, float alpha) const {
    Bone& bone = skeleton.bones()[static_cast<size_t>(bone_)];
    const BoneLocal& setup = bone.data().setup;
    const bool scale = kind_ == Kind::Scale;
    // Passes the values that leave the setup pose unchanged: factor 1 for scale, which is
    // multiplied, and 0 for the kinds that are added. Both arguments are equal, so the result is
    // right for single-axis timelines too.
    write(bone.local(), setup, scale ? 1.0f : 0.0f, scale ? 1.0f : 0.0f, alpha);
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

void SlotColorTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const EventKey*>*,
                              float alpha) const {
    const int frame = frameAt(time);
    if (frame < 0) {
        setToSetupPose(skeleton, alpha);
        return;
    }
    const size_t i = static_cast<size_t>(frame);
    float c[4] = {values_[i * 4], values_[i * 4 + 1], values_[i * 4 + 2], values_[i * 4 + 3]};
    if (i + 1 < times_.size()) {
        const float span = times_[i + 1] - times_[i];
        const float p = span > 0 ? curves_.percent(i, (time - times_[i]) / span) : 0.0f;
        // All four channels are interpolated whatever the channel mask says; writeColor picks the
        // ones that count.
        for (size_t k = 0; k < 4; ++k) c[k] = lerp(c[k], values_[(i + 1) * 4 + k], p);
    }
    writeColor(skeleton.slots()[static_cast<size_t>(slot_)], Color4F{c[0], c[1], c[2], c[3]}, alpha);
}

void SlotColorTimeline::writeColor(Slot& slot, Color4F target, float alpha) const {
    // Starts from the slot's current colour, so channels outside the mask go back unchanged. An
    // alpha-only and an rgb-only timeline can then drive the same slot without overwriting each
    // other.
    Color4F color = slot.color();
    if (channels_ & kRgb) {
        blend(color.r, target.r, alpha);
        blend(color.g, target.g, alpha);
        blend(color.b, target.b, alpha);
    }
    if (channels_ & kAlpha) blend(color.a, target.a, alpha);
    slot.setColor(color);
}

void SlotColorTimeline::setToSetupPose(Skeleton& skeleton, float alpha) const {
    Slot& slot = skeleton.slots()[static_cast<size_t>(slot_)];
    writeColor(slot, slot.data().color, alpha);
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
        // Emptying is skipped when the slot has neither an attachment nor a key left, so a held
        // empty key does not call setAttachment on each apply.
        if (slot.attachment() || !slot.attachmentKey().empty()) slot.setAttachment(nullptr, {});
        return;
    }
    // The same key with an attachment present needs no lookup. If the key matches but no
    // attachment is set, the lookup runs again.
    if (slot.attachmentKey() == *key && slot.attachment()) return;
    slot.setAttachment(skeleton.findAttachment(slotIndex, *key), *key);
}

}  // namespace

void SlotAttachmentTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const EventKey*>*,
                                   float alpha) const {
    // Below half the slot keeps what it shows, even before the first key.
    if (alpha < kSwitchAlpha) return;
    const int frame = frameAt(time);
    if (frame < 0) {
        setToSetupPose(skeleton, alpha);
        return;
    }
    showAttachment(skeleton, slot_, names_[static_cast<size_t>(frame)]);
}

void SlotAttachmentTimeline::setToSetupPose(Skeleton& skeleton, float alpha) const {
    // The threshold is tested here as well because Animation::setUnkeyedToSetupPose calls this
    // without going through apply.
    if (alpha < kSwitchAlpha) return;
    showAttachment(skeleton, slot_, skeleton.slots()[static_cast<size_t>(slot_)].data().attachment);
}

// --- deform

DeformTimeline::DeformTimeline(int slot, const VertexAttachment* attachment, size_t frameCount)
    : Timeline(makeProperty(PropertyKind::Deform, slot), frameCount),
      slot_(slot),
      attachment_(attachment),
      keys_(frameCount),
      curves_(frameCount) {}

void DeformTimeline::setFrame(size_t frame, float time, size_t start, std::vector<float> offsets) {
    times_[frame] = time;
    keys_[frame] = Key{start, std::move(offsets)};
}

void DeformTimeline::addKey(std::vector<float>& deform, const Key& key, float weight) const {
    // Limits the key to the part that fits. With 8 deform values, a key starting at 6 with 4
    // offsets writes 2. The inner min caps a start beyond the end, so the unsigned subtraction
    // gives 0 instead of wrapping to a huge count.
    const size_t count = std::min(key.offsets.size(), deform.size() - std::min(key.start, deform.size()));
    for (size_t k = 0; k < count; ++k) deform[key.start + k] += key.offsets[k] * weight;
}

// Builds the result by summing weighted parts in place: the current offsets by 1 - alpha, then the
// two surrounding keys. With a current offset of 4, keys 10 and 20, p 0.25 and alpha 0.5 this
// gives 2 + 3.75 + 2.5 = 8.25, halfway between 4 and the keyed 12.5.
void DeformTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const EventKey*>*,
                           float alpha) const {
    Slot& slot = skeleton.slots()[static_cast<size_t>(slot_)];
    const Attachment* shown = slot.attachment();
    const VertexAttachment* vertices = shown ? shown->asVertexAttachment() : nullptr;
    // The offsets fit one vertex layout only, so nothing is written while the slot is empty or
    // shows an attachment whose deform source is a different one.
    if (!vertices || vertices->deformSource() != attachment_) return;
    const int frame = frameAt(time);
    if (frame < 0) {
        setToSetupPose(skeleton, alpha);
        return;
    }
    const size_t length = attachment_->vertexSet().deformLength();
    std::vector<float>& deform = slot.deform();
    // A crossfade starts from the current offsets (none is all zeros) and weighs them by 1 - alpha.
    const float keep = alpha >= 1 ? 0.0f : 1.0f - alpha;
    // A size mismatch covers the cleared vector left by setToSetupPose. The old content is dropped
    // and the blend starts from zeros.
    if (deform.size() != length) {
        deform.assign(length, 0.0f);
    } else {
        // Scaling must come before the keys are added, or the new offsets would be weakened too.
        // At alpha 1 it zeroes the vector, which addKey needs because it only adds.
        for (float& offset : deform) offset *= keep;
    }
    const size_t i = static_cast<size_t>(frame);
    const float p = segmentFraction(times_, curves_, i, time);
    const float weight = alpha >= 1 ? 1.0f : alpha;
    addKey(deform, keys_[i], (1.0f - p) * weight);
    // p is 0 on the last key, so this test also keeps keys_[i + 1] within bounds.
    if (p != 0) addKey(deform, keys_[i + 1], p * weight);
}

void DeformTimeline::setToSetupPose(Skeleton& skeleton, float alpha) const {
    std::vector<float>& deform = skeleton.slots()[static_cast<size_t>(slot_)].deform();
    if (alpha >= 1) {
        // An empty vector stands for no offsets, and apply resizes it when needed.
        deform.clear();
        return;
    }
    for (float& offset : deform) offset *= 1.0f - alpha;
}

// --- constraints

ConstraintTimeline::ConstraintTimeline(Kind kind, int constraint, size_t frameCount)
    : Timeline(makeProperty(static_cast<PropertyKind>(static_cast<uint32_t>(PropertyKind::IkConstraint) +
                                                      static_cast<uint32_t>(kind)),
                            constraint),
               frameCount),
      kind_(kind),
      constraint_(constraint),
      values_(frameCount * valueCount(kind), 0.0f),
      switches_(kind == Kind::Ik ? frameCount : 0),
      curves_(frameCount) {}

// Sets the stride of values_: key n starts at n * valueCount. The constructor, setFrame, targets
// and apply all depend on this one number, so a change here must be matched by the entries targets
// fills in.
size_t ConstraintTimeline::valueCount(Kind kind) {
    switch (kind) {
        case Kind::Ik:
        case Kind::PathMix:
            return 2;
        case Kind::Transform:
            return 4;
        case Kind::PathPosition:
        case Kind::PathSpacing:
            break;
    }
    return 1;
}

void ConstraintTimeline::setFrame(size_t frame, float time, const float* values, IkSwitches switches) {
    times_[frame] = time;
    const size_t count = valueCount(kind_);
    // Reads as many floats as the kind has, so the caller's array must hold at least that many.
    std::copy(values, values + count, values_.begin() + static_cast<std::ptrdiff_t>(frame * count));
    if (kind_ == Kind::Ik) switches_[frame] = switches;
}

// Lets apply and setToSetupPose treat all kinds with one loop. Writing through the pointers
// changes the skeleton's constraint directly. Only the first entries, up to the returned count,
// are filled, and their order must match the order of the values given to setFrame.
size_t ConstraintTimeline::targets(Skeleton& skeleton, float* out[4], float setup[4]) const {
    const auto index = static_cast<size_t>(constraint_);
    switch (kind_) {
        case Kind::Ik: {
            IkConstraint& ik = skeleton.ikConstraints()[index];
            out[0] = &ik.mix, out[1] = &ik.softness;
            setup[0] = ik.data->mix, setup[1] = ik.data->softness;
            break;
        }
        case Kind::Transform: {
            TransformConstraint& t = skeleton.transformConstraints()[index];
            out[0] = &t.rotateMix, out[1] = &t.translateMix, out[2] = &t.scaleMix, out[3] = &t.shearMix;
            setup[0] = t.data->rotateMix, setup[1] = t.data->translateMix;
            setup[2] = t.data->scaleMix, setup[3] = t.data->shearMix;
            break;
        }
        case Kind::PathPosition: {
            PathConstraint& path = skeleton.pathConstraints()[index];
            out[0] = &path.position;
            setup[0] = path.data->position;
            break;
        }
        case Kind::PathSpacing: {
            PathConstraint& path = skeleton.pathConstraints()[index];
            out[0] = &path.spacing;
            setup[0] = path.data->spacing;
            break;
        }
        case Kind::PathMix: {
            PathConstraint& path = skeleton.pathConstraints()[index];
            out[0] = &path.rotateMix, out[1] = &path.translateMix;
            setup[0] = path.data->rotateMix, setup[1] = path.data->translateMix;
            break;
        }
    }
    return valueCount(kind_);
}

void ConstraintTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const EventKey*>*,
                               float alpha) const {
    const int frame = frameAt(time);
    if (frame < 0) {
        setToSetupPose(skeleton, alpha);
        return;
    }
    float* out[4] = {};  // filled by targets for its count; set so that optimised builds see it
    float setup[4] = {};
    const size_t count = targets(skeleton, out, setup);
    const size_t i = static_cast<size_t>(frame);
    const float p = segmentFraction(times_, curves_, i, time);
    for (size_t k = 0; k < count; ++k) {
        float value = values_[i * count + k];
        // On the last key p is 0 and the next key's values are not read.
        if (p != 0) value = lerp(value, values_[(i + 1) * count + k], p);
        blend(*out[k], value, alpha);
    }
    // Bend direction, compress and stretch cannot be interpolated, so they come from the current
    // key alone and change at the same threshold as attachments. The two numbers above blend from
    // the start of the crossfade.
    if (kind_ == Kind::Ik && alpha >= kSwitchAlpha) {
        IkConstraint& ik = skeleton.ikConstraints()[static_cast<size_t>(constraint_)];
        ik.bendDirection = switches_[i].bendDirection;
        ik.compress = switches_[i].compress;
        ik.stretch = switches_[i].stretch;
    }
}

void ConstraintTimeline::setToSetupPose(Skeleton& skeleton, float alpha) const {
    float* out[4] = {};  // filled by targets for its count; set so that optimised builds see it
    float setup[4] = {};
    const size_t count = targets(skeleton, out, setup);
    for (size_t k = 0; k < count; ++k) blend(*out[k], setup[k], alpha);
    // Same threshold as in apply, so the switches do not flip back to setup early while the mix is
    // still fading.
    if (kind_ == Kind::Ik && alpha >= kSwitchAlpha) {
        IkConstraint& ik = skeleton.ikConstraints()[static_cast<size_t>(constraint_)];
        ik.bendDirection = ik.data->bendDirection;
        ik.compress = ik.data->compress;
        ik.stretch = ik.data->stretch;
    }
}

// --- draw order

DrawOrderTimeline::DrawOrderTimeline(size_t frameCount)
    : Timeline(makeProperty(PropertyKind::DrawOrder, 0), frameCount), moves_(frameCount) {}

void DrawOrderTimeline::setFrame(size_t frame, float time, std::optional<std::vector<Move>> moves) {
    times_[frame] = time;
    moves_[frame] = std::move(moves);
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const EventKey*>*,
                              float alpha) const {
    if (alpha < kSwitchAlpha) return;
    const int frame = frameAt(time);
    const auto* moves = frame < 0 ? nullptr : &moves_[static_cast<size_t>(frame)];
    // Two cases lead to the setup order: time before the first key, and a key stored without a
    // move list.
    if (!moves || !*moves) {
        setToSetupPose(skeleton, alpha);
        return;
    }
    std::vector<int>& order = skeleton.drawOrder();
    const int slotCount = static_cast<int>(skeleton.slots().size());
    // -1 marks a free place. With 4 slots and slot 0 moved to place 2, the moves give -1, -1, 0,
    // -1, and the fill below turns that into 1, 2, 0, 3.
    order.assign(static_cast<size_t>(slotCount), -1);
    for (const Move& move : **moves) order[static_cast<size_t>(move.place)] = move.slot;
    // The slots that did not move fill the free places in their setup order.
    auto nextMove = (*moves)->begin();
    size_t place = 0;
    for (int slot = 0; slot < slotCount; ++slot) {
        // Walks the moves in step with the slots instead of searching for each one. This works
        // only because the moves are sorted by slot; an unsorted list would place a moved slot
        // twice.
        if (nextMove != (*moves)->end() && nextMove->slot == slot) {
            ++nextMove;
            continue;
        }
        while (place < order.size() && order[place] >= 0) ++place;
        // A filled place is no longer negative, so the loop above steps past it for the next slot.
        if (place < order.size()) order[place] = slot;
    }
}

void DrawOrderTimeline::setToSetupPose(Skeleton& skeleton, float alpha) const {
    if (alpha < kSwitchAlpha) return;
    std::vector<int>& order = skeleton.drawOrder();
    order.resize(skeleton.slots().size());
    // The setup order is simply the slot index order.
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
}

// --- events

EventTimeline::EventTimeline(size_t frameCount)
    : Timeline(makeProperty(PropertyKind::Event, 0), frameCount), keys_(frameCount) {}

void EventTimeline::setFrame(size_t frame, EventKey key) {
    times_[frame] = key.time;
    keys_[frame] = std::move(key);
}

// Alpha is ignored, so events fire at any stage of a crossfade. The pointers handed out lead into
// keys_ and stay valid only while this timeline lives and its keys are not replaced.
void EventTimeline::apply(Skeleton&, float lastTime, float time, std::vector<const EventKey*>* fired,
                          float) const {
    if (!fired) return;
    for (const EventKey& key : keys_) {
        // Open at the start and closed at the end, so passing one call's time as the next call's
        // lastTime fires a key once. A key at time 0 needs a negative lastTime to fire.
        if (key.time > lastTime && key.time <= time) fired->push_back(&key);
    }
}

// --- animation

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration)
    : name_(std::move(name)), timelines_(std::move(timelines)), duration_(duration) {
    // Several timelines may share an id; sorting and removing duplicates prepares the list for the
    // binary search in keys.
    for (const auto& timeline : timelines_) properties_.push_back(timeline->property());
    std::sort(properties_.begin(), properties_.end());
    properties_.erase(std::unique(properties_.begin(), properties_.end()), properties_.end());
}

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop,
                      std::vector<const EventKey*>* fired, float alpha) const {
    // A duration of 0 is played without wrapping, which avoids dividing by it below.
    if (loop && duration_ > 0) {
        const float wrappedTime = std::fmod(time, duration_);
        // A negative lastTime means nothing has played yet and is kept, so that keys at time 0
        // still fire.
        const float wrappedLast = lastTime < 0 ? lastTime : std::fmod(lastTime, duration_);
        // Compares the number of completed loops. With duration 2, going from 1.9 to 2.1 moves
        // from loop 0 to loop 1.
        const bool wrapped = lastTime >= 0 && std::floor(lastTime / duration_) < std::floor(time / duration_);
        if (fired && wrapped) {
            // The events at the end of the loop that was left, then those from the start of the new one.
            for (const auto& timeline : timelines_)
                timeline->apply(skeleton, wrappedLast, duration_, fired, alpha);
            // In that example the first pass fires the keys in (1.9, 2] and this one those in (-1,
            // 0.1]; the -1 includes a key at time 0. This pass must come last, since it poses the
            // skeleton at the wrapped time.
            for (const auto& timeline : timelines_)
                timeline->apply(skeleton, -1.0f, wrappedTime, fired, alpha);
            return;
        }
        time = wrappedTime;
        lastTime = wrappedLast;
    }
    for (const auto& timeline : timelines_) timeline->apply(skeleton, lastTime, time, fired, alpha);
}

bool Animation::keys(PropertyId property) const {
    // Depends on properties_ being sorted, which the constructor does once; the list does not
    // change afterwards.
    return std::binary_search(properties_.begin(), properties_.end(), property);
}

void Animation::setUnkeyedToSetupPose(Skeleton& skeleton, const Animation* next, float alpha) const {
    for (const auto& timeline : timelines_) {
        // Properties the next animation also keys are left to it, so they move straight to its
        // values without first being pulled towards the setup pose.
        if (!next || !next->keys(timeline->property())) timeline->setToSetupPose(skeleton, alpha);
    }
}

}  // namespace engine
