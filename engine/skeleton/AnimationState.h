// Plays animations of one skeleton on numbered tracks. Each track has a current entry and a queue:
// setAnimation replaces what plays, addAnimation queues after the last entry. Tracks are applied from
// low to high, so a higher track's keys win. Switching from A to B puts what A keyed and B does not
// back to the setup pose (no crossfade); clearing a track leaves the pose as it is. Per frame:
// update(seconds), then apply(skeleton), then Skeleton::updateWorldTransform().
// Start, end, complete and keyed events are queued and handed to the listener after update and apply,
// never in the middle of them.
// Depends on: skeleton/SkeletonData, skeleton/Skeleton, the log.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class TrackEntry {
public:
    const Animation& animation() const { return *animation_; }
    const std::string& name() const { return animation_->name(); }
    int trackIndex() const { return track_; }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    // Queued: the previous entry's play time (seconds) at which this one starts. Current on a track that
    // was empty: seconds still to wait before it plays. 0 once playing.
    float delay() const { return delay_; }
    // Seconds played, times the time scales (grows past the duration; looping wraps only animationTime).
    float trackTime() const { return trackTime_; }
    // The time in the animation: wrapped into the duration when looping, held at the end otherwise.
    float animationTime() const;
    float timeScale() const { return timeScale_; }
    // Speed of this entry (1 normal); negative or non-finite values are ignored.
    void setTimeScale(float scale);
    // True once a non-looping entry reached its end, or a looping one ended a first loop.
    bool isComplete() const;

private:
    friend class AnimationState;
    TrackEntry(const Animation& animation, int track, bool loop)
        : animation_(&animation), track_(track), loop_(loop) {}
    const Animation* animation_;
    int track_;
    bool loop_;
    float delay_ = 0;
    float trackTime_ = 0;
    float lastApplied_ = -1;  // animation time of the last apply, -1 before the first
    float timeScale_ = 1;
    bool applied_ = false;
};

enum class AnimationEventType { Start, End, Complete, Event };

// What the listener hears. `animation` lives as long as the skeleton data; `key` is set for Event.
struct AnimationEvent {
    AnimationEventType type;
    int track;
    const Animation* animation;
    const EventKey* key = nullptr;
};

class AnimationState {
public:
    static constexpr int kMaxTracks = 256;

    // The state keeps the data alive.
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;
    ~AnimationState();

    // Makes the animation current on the track, dropping what played and what was queued there.
    // Returns the entry (owned by the state, valid until it is replaced or cleared), or null with a log
    // line when the name is unknown or the track is outside 0..kMaxTracks-1.
    TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    TrackEntry* setAnimation(int track, const Animation& animation, bool loop);
    // Queues the animation after the track's last entry. delay > 0: seconds of the previous entry's play
    // time after its start; delay <= 0: when the previous entry ends (a looping one: at the end of its
    // current loop), moved by delay. On an empty track the entry becomes current at once (waiting
    // `delay` seconds first when delay > 0). Returns the entry, or null as setAnimation does.
    TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay);
    TrackEntry* addAnimation(int track, const Animation& animation, bool loop, float delay);
    // Removes the track's current and queued entries; the pose stays as it is.
    void clearTrack(int track);
    void clearTracks();
    // The current entry of the track, or null when it is empty or out of range.
    TrackEntry* getCurrent(int track) const;
    // Number of track slots in use (highest track index used + 1).
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    // Advances every track by seconds x the state's time scale; starts queued entries when their time
    // comes. Negative or non-finite seconds are ignored.
    void update(float seconds);
    // Poses the skeleton from every track. Returns false when no track played anything.
    bool apply(Skeleton& skeleton);

    float timeScale() const { return timeScale_; }
    // Speed of the whole state; negative or non-finite values are ignored with a log line.
    void setTimeScale(float scale);
    // Called with each queued event after update and after apply; may set, add or clear animations.
    void setListener(std::function<void(const AnimationEvent&)> listener) { listener_ = std::move(listener); }

    const SkeletonData& data() const { return *data_; }

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::deque<std::unique_ptr<TrackEntry>> queue;
        std::vector<const Animation*> retired;  // applied animations replaced since the last apply
    };
    Track* trackFor(int track, const char* what);
    const Animation* animationFor(std::string_view name, const char* what);
    void retire(Track& track, int index);
    void start(Track& track, std::unique_ptr<TrackEntry> entry);
    void noteComplete(const TrackEntry& entry, float before, float after);
    void drainEvents();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    float timeScale_ = 1;
    std::vector<AnimationEvent> events_;
    std::vector<const EventKey*> fired_;
    std::function<void(const AnimationEvent&)> listener_;
};

}  // namespace engine
