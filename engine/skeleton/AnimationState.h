// Plays animations of one skeleton on numbered tracks. Each track has a current entry and a queue:
// setAnimation replaces what plays, addAnimation queues after the last entry. Tracks are applied from
// low to high, so a higher track's keys win. Switching from A to B puts what A keyed and B does not
// back to the setup pose; by default at once, or, with a mix duration set for the pair (or a default
// mix), as a crossfade: for that many seconds A keeps playing underneath and B's weight grows from 0
// to 1, while what only A keys fades back to the setup pose. A's end event comes at the switch; its
// keyed events stop there. Clearing a track leaves the pose as it is. Per frame:
// update(seconds), then apply(skeleton), then Skeleton::updateWorldTransform().
// Start, end, complete and keyed events are queued and handed to the listener after update and apply,
// never in the middle of them.
// Depends on: skeleton/SkeletonData, skeleton/Skeleton, the log.
#pragma once

#include <deque>
#include <functional>
#include <map>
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
    // Seconds of crossfade from the entry it replaced (0: none), and seconds of it done so far.
    float mixDuration() const { return mixDuration_; }
    float mixTime() const { return mixTime_; }
    // The replaced entry still fading out under this one, or null.
    const TrackEntry* mixingFrom() const { return mixingFrom_.get(); }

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
    float mixDuration_ = 0;
    float mixTime_ = 0;
    std::unique_ptr<TrackEntry> mixingFrom_;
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

    // Crossfade seconds when `to` replaces `from` on a track (set, or queued and started); negative or
    // non-finite seconds are ignored. False with a log line when a name is unknown.
    bool setMix(std::string_view from, std::string_view to, float seconds);
    void setMix(const Animation& from, const Animation& to, float seconds);
    // Crossfade seconds for pairs without their own; 0 (switch at once) unless set.
    void setDefaultMix(float seconds);
    float defaultMix() const { return defaultMix_; }
    // The crossfade seconds for the pair.
    float mixFor(const Animation& from, const Animation& to) const;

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
    // Ends the current entry: it fades out under `next` when their mix is above 0, else what it keyed
    // goes back to the setup pose at the next apply.
    // Returns the mix seconds the next entry fades over (0: none).
    float retire(Track& track, int index, const TrackEntry* next);
    // Makes the entry current; a current entry still there (kept by retire) fades out under it.
    void start(Track& track, std::unique_ptr<TrackEntry> entry, float mix);
    void advanceMix(Track& track, TrackEntry& entry, float seconds);
    void applyEntry(Skeleton& skeleton, TrackEntry& entry, std::vector<const EventKey*>* fired);
    void noteComplete(const TrackEntry& entry, float before, float after);
    void drainEvents();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    float timeScale_ = 1;
    float defaultMix_ = 0;
    std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
    std::vector<AnimationEvent> events_;
    // The storage of the last events handed out, kept so that queuing the next ones allocates nothing.
    std::vector<AnimationEvent> spareEvents_;
    std::vector<const EventKey*> fired_;
    std::function<void(const AnimationEvent&)> listener_;
};

}  // namespace engine
