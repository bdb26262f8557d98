// Animations: keyed timelines for bones (rotate, translate, scale, shear), slots (attachment, colour,
// vertex deform), constraints (IK, transform, path), the draw order and events, with linear, stepped
// and bezier curves between keys. Part of the immutable skeleton data. Applying one poses a Skeleton
// instance at a time: keyed values replace the pose (bones: setup + value, scale: setup x value;
// colour, attachment and constraint values absolute), before the first key a property takes its setup
// value, after the last key it keeps the last value. Applied with an alpha below 1 (a crossfade), a
// property moves that fraction of the way from its current value to the keyed one; attachments and the
// draw order, which cannot blend, change once alpha reaches one half.
// Depends on: nothing but the standard library (Skeleton is only named).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Skeleton;
class Slot;
class VertexAttachment;
struct Color4F;
struct EventData;
struct BoneLocal;

// Per-key curve of the segment to the next key.
class CurveTable {
public:
    // All segments linear.
    explicit CurveTable(size_t frameCount) : kinds_(frameCount, Kind::Linear), offsets_(frameCount, 0) {}
    void setStepped(size_t frame) { kinds_[frame] = Kind::Stepped; }
    // A cubic bezier from (0,0) to (1,1) with the control points given as fractions of the segment's
    // time (x) and value change (y); x values are clamped to 0..1 so that the curve stays a function.
    void setBezier(size_t frame, float cx1, float cy1, float cx2, float cy2);
    // The fraction of the value change reached at a fraction of the segment's time (both 0..1).
    float percent(size_t frame, float fraction) const;
    bool isStepped(size_t frame) const { return kinds_[frame] == Kind::Stepped; }

private:
    enum class Kind : uint8_t { Linear, Stepped, Bezier };
    static constexpr int kSegments = 10;  // a bezier is sampled into this many straight pieces
    std::vector<Kind> kinds_;
    std::vector<uint32_t> offsets_;  // into samples_, for bezier segments
    std::vector<float> samples_;     // kSegments (x, y) pairs per bezier segment, the last being (1, 1)
};

// What a timeline drives; two timelines with the same id key the same property.
using PropertyId = uint32_t;

// One key of an event timeline: the event and the values it fires with.
struct EventKey {
    float time = 0;
    const EventData* data = nullptr;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float volume = 1;
    float balance = 0;
};

class Timeline {
public:
    virtual ~Timeline() = default;
    // Poses the skeleton at `time` by `alpha` (0..1, 1 replaces the pose); event timelines append the keys
    // in (lastTime, time] to `fired`.
    virtual void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const EventKey*>* fired,
                       float alpha) const = 0;
    // Moves the keyed property `alpha` of the way back to its setup value (1: all the way).
    virtual void setToSetupPose(Skeleton& skeleton, float alpha) const = 0;
    PropertyId property() const { return property_; }
    // Time of the last key, seconds (0 without keys).
    float lastKeyTime() const { return times_.empty() ? 0.0f : times_.back(); }
    size_t frameCount() const { return times_.size(); }
    const std::vector<float>& times() const { return times_; }

protected:
    Timeline(PropertyId property, size_t frameCount) : property_(property), times_(frameCount, 0.0f) {}
    // Index of the last key at or before `time`, or -1 when `time` is before the first key.
    int frameAt(float time) const;

    PropertyId property_;
    std::vector<float> times_;
};

// Rotate (1 value: degrees), translate, scale and shear (2 values: x, y) of one bone. `axes` limits
// translate, scale and shear to x (kX) or y (kY) for the single-axis timelines of newer files.
class BoneTimeline : public Timeline {
public:
    enum class Kind : uint8_t { Rotate, Translate, Scale, Shear };
    static constexpr uint8_t kX = 1, kY = 2, kXY = 3;
    BoneTimeline(Kind kind, int bone, size_t frameCount, uint8_t axes = kXY);
    void setFrame(size_t frame, float time, float x, float y = 0);
    CurveTable& curves() { return curves_; }
    // Rotation between keys takes the short way round (older files) or goes straight (newer files).
    void setShortestRotation(bool shortest) { shortestRotation_ = shortest; }
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const EventKey*>* fired,
               float alpha) const override;
    void setToSetupPose(Skeleton& skeleton, float alpha) const override;
    Kind kind() const { return kind_; }
    int bone() const { return bone_; }

private:
    void write(BoneLocal& local, const BoneLocal& setup, float x, float y, float alpha) const;
    Kind kind_;
    uint8_t axes_;
    bool shortestRotation_ = true;
    int bone_;
    std::vector<float> values_;  // 2 per key (rotate and single-axis timelines use the first)
    CurveTable curves_;
};

// Slot colour; `channels` says which of r, g, b, a the keys set (the others are left alone).
class SlotColorTimeline : public Timeline {
public:
    static constexpr uint8_t kRgb = 0b0111, kAlpha = 0b1000, kRgba = 0b1111;
    SlotColorTimeline(int slot, size_t frameCount, uint8_t channels = kRgba);
    void setFrame(size_t frame, float time, float r, float g, float b, float a);
    CurveTable& curves() { return curves_; }
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const EventKey*>* fired,
               float alpha) const override;
    void setToSetupPose(Skeleton& skeleton, float alpha) const override;

private:
    void writeColor(Slot& slot, Color4F target, float alpha) const;
    int slot_;
    uint8_t channels_;
    std::vector<float> values_;  // 4 per key
    CurveTable curves_;
};

// Which attachment a slot shows; a key without a name empties the slot.
class SlotAttachmentTimeline : public Timeline {
public:
    SlotAttachmentTimeline(int slot, size_t frameCount);
    void setFrame(size_t frame, float time, std::optional<std::string> name);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const EventKey*>* fired,
               float alpha) const override;
    void setToSetupPose(Skeleton& skeleton, float alpha) const override;

private:
    int slot_;
    std::vector<std::optional<std::string>> names_;
};

// Vertex offsets of one vertex attachment (mesh, path, clipping polygon, bounding box) in one slot;
// applies while the slot shows that attachment or a linked copy of it.
class DeformTimeline : public Timeline {
public:
    DeformTimeline(int slot, const VertexAttachment* attachment, size_t frameCount);
    // Key offsets for the deform values from index `start` on (the rest are 0); start + size must not
    // exceed the attachment's deform length.
    void setFrame(size_t frame, float time, size_t start, std::vector<float> offsets);
    CurveTable& curves() { return curves_; }
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const EventKey*>* fired,
               float alpha) const override;
    void setToSetupPose(Skeleton& skeleton, float alpha) const override;

private:
    struct Key {
        size_t start = 0;
        std::vector<float> offsets;
    };
    void addKey(std::vector<float>& deform, const Key& key, float weight) const;
    int slot_;
    const VertexAttachment* attachment_;
    std::vector<Key> keys_;
    CurveTable curves_;
};

// Per IK key: what is held until the next key.
struct IkSwitches {
    int bendDirection = 1;
    bool compress = false, stretch = false;
};

// The animated values of one constraint: IK (mix, softness; bend direction, compress and stretch held
// from key to key), transform (rotate, translate, scale and shear mixes), path position, path spacing or
// path mixes (rotate, translate). Values are absolute, in the constraint's own units.
class ConstraintTimeline : public Timeline {
public:
    enum class Kind : uint8_t { Ik, Transform, PathPosition, PathSpacing, PathMix };
    ConstraintTimeline(Kind kind, int constraint, size_t frameCount);
    // values: as many as the kind has (Ik 2, Transform 4, PathPosition 1, PathSpacing 1, PathMix 2).
    void setFrame(size_t frame, float time, const float* values, IkSwitches switches = IkSwitches());
    CurveTable& curves() { return curves_; }
    static size_t valueCount(Kind kind);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const EventKey*>* fired,
               float alpha) const override;
    void setToSetupPose(Skeleton& skeleton, float alpha) const override;

private:
    // The constraint's values in order, as pointers into the instance, and their setup values.
    size_t targets(Skeleton& skeleton, float* out[4], float setup[4]) const;
    Kind kind_;
    int constraint_;
    std::vector<float> values_;  // valueCount per key
    std::vector<IkSwitches> switches_;
    CurveTable curves_;
};

// The draw order: each key moves some slots to new places in the order (the others keep their relative
// order and fill the remaining places), or none for the setup order.
class DrawOrderTimeline : public Timeline {
public:
    struct Move {
        int slot;
        int place;  // index in the draw order, back to front
    };
    explicit DrawOrderTimeline(size_t frameCount);
    // `moves` sorted by slot, distinct slots and places, all within the slot count.
    void setFrame(size_t frame, float time, std::optional<std::vector<Move>> moves);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const EventKey*>* fired,
               float alpha) const override;
    void setToSetupPose(Skeleton& skeleton, float alpha) const override;

private:
    std::vector<std::optional<std::vector<Move>>> moves_;
};

// Events at points in time; poses nothing.
class EventTimeline : public Timeline {
public:
    explicit EventTimeline(size_t frameCount);
    void setFrame(size_t frame, EventKey key);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const EventKey*>* fired,
               float alpha) const override;
    void setToSetupPose(Skeleton&, float) const override {}

private:
    std::vector<EventKey> keys_;
};

class Animation {
public:
    // duration: seconds, as the file stores it (the last key time over all timelines).
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration);
    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    const std::vector<std::unique_ptr<Timeline>>& timelines() const { return timelines_; }
    // Poses the skeleton at `time` seconds (wrapped into the duration when looping) by `alpha` (0..1);
    // event keys passed since `lastTime` go to `fired` when it is not null.
    void apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<const EventKey*>* fired,
               float alpha = 1) const;
    // True when one of the timelines keys the property.
    bool keys(PropertyId property) const;
    // Moves every property this animation keys and `next` does not `alpha` of the way back to the setup
    // pose (next may be null).
    void setUnkeyedToSetupPose(Skeleton& skeleton, const Animation* next, float alpha = 1) const;

private:
    std::string name_;
    std::vector<std::unique_ptr<Timeline>> timelines_;
    std::vector<PropertyId> properties_;  // sorted
    float duration_;
};

}  // namespace engine
