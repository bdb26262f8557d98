// Depends on: skeleton/Skeleton, the log.
#include "engine/skeleton/AnimationState.h"

#include <cmath>

#include "engine/log/Log.h"

namespace engine {

// Advances, crossfades and applies skeleton animations on a growing list of tracks. update moves
// track times forward and switches to queued entries that are due; apply then resets what replaced
// animations keyed and poses the skeleton track by track. Every switch goes through retire and
// then start: the old entry either moves under the new one as mixingFrom_, forming a chain of
// fading entries, or is listed in retired for the next apply. Events collect in events_ and reach
// the listener only through drainEvents, once the loops over the tracks are finished, because a
// listener may itself change the tracks.
float TrackEntry::animationTime() const {
    const float duration = animation_->duration();
    // Looping wraps: with a duration of 2, track time 5 gives 1. A zero duration must not reach
    // fmod, which would return NaN, so it takes the clamp below.
    if (loop_ && duration > 0) return std::fmod(trackTime_, duration);
    return std::min(trackTime_, duration);
}

void TrackEntry::setTimeScale(float scale) {
    // Zero is accepted and freezes the entry, so code dividing by this scale has to guard against
    // it, as update does.
    if (std::isfinite(scale) && scale >= 0) timeScale_ = scale;
}

bool TrackEntry::isComplete() const {
    return trackTime_ >= animation_->duration();
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() = default;

AnimationState::Track* AnimationState::trackFor(int track, const char* what) {
    if (track < 0 || track >= kMaxTracks) {
        logError("%s: %s: track %d is outside 0..%d", data_->name().c_str(), what, track, kMaxTracks - 1);
        return nullptr;
    }
    // Grows on demand, so a first request for track 5 also creates empty tracks 0 to 4. Growing
    // may move the tracks, so a Track pointer or reference must not be held across another call to
    // this.
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    return &tracks_[static_cast<size_t>(track)];
}

const Animation* AnimationState::animationFor(std::string_view name, const char* what) {
    const Animation* animation = data_->findAnimation(name);
    if (!animation) {
        // A string_view need not end in a null character, hence the explicit length.
        logError("%s: %s: no animation named '%.*s'", data_->name().c_str(), what,
                 static_cast<int>(name.size()), name.data());
    }
    return animation;
}

float AnimationState::retire(Track& track, int index, const TrackEntry* next) {
    if (!track.current) return 0;
    std::unique_ptr<TrackEntry> old = std::move(track.current);
    events_.push_back({AnimationEventType::End, index, &old->animation()});
    // Only an entry that has posed the skeleton can fade out; one replaced before its first apply
    // gets mix 0.
    const float mix = next && old->applied_ ? mixFor(old->animation(), next->animation()) : 0.0f;
    if (mix > 0) {
        // It goes on underneath the next entry; `start` hands it over.
        track.current = std::move(old);
        return mix;
    }
    // Walks the whole fade chain, not just the replaced entry. If A is fading under B and B is
    // replaced before it was ever applied, B is skipped but A is still listed, so its keys get
    // reset.
    for (const TrackEntry* entry = old.get(); entry; entry = entry->mixingFrom_.get()) {
        if (entry->applied_) track.retired.push_back(&entry->animation());
    }
    return 0;
}

void AnimationState::start(Track& track, std::unique_ptr<TrackEntry> entry, float mix) {
    // An entry with a delay left gets its Start event from update once the wait is over.
    if (entry->delay_ <= 0) events_.push_back({AnimationEventType::Start, entry->track_, entry->animation_});
    if (track.current) {  // the entry it replaces, kept by retire to fade out
        entry->mixDuration_ = mix;
        // Ownership moves down the chain, so an entry that was itself still fading brings its own
        // mixingFrom_ along.
        entry->mixingFrom_ = std::move(track.current);
    }
    track.current = std::move(entry);
}

bool AnimationState::setMix(std::string_view from, std::string_view to, float seconds) {
    const Animation* fromAnimation = animationFor(from, "setMix");
    const Animation* toAnimation = animationFor(to, "setMix");
    if (!fromAnimation || !toAnimation) return false;
    setMix(*fromAnimation, *toAnimation, seconds);
    return true;
}

void AnimationState::setMix(const Animation& from, const Animation& to, float seconds) {
    // The key is ordered, so A to B and B to A are separate settings. A stored 0 counts as a
    // setting and overrides the default mix.
    if (std::isfinite(seconds) && seconds >= 0) mixes_[{&from, &to}] = seconds;
}

void AnimationState::setDefaultMix(float seconds) {
    if (std::isfinite(seconds) && seconds >= 0) defaultMix_ = seconds;
}

float AnimationState::mixFor(const Animation& from, const Animation& to) const {
    const auto found = mixes_.find({&from, &to});
    return found == mixes_.end() ? defaultMix_ : found->second;
}

void AnimationState::advanceMix(Track& track, TrackEntry& entry, float seconds) {
    TrackEntry* from = entry.mixingFrom_.get();
    if (!from) return;
    // Recurses first, so that older fades further down the chain advance, and may finish, before
    // this one is judged.
    advanceMix(track, *from, seconds);
    // A fading entry keeps playing at its own speed, while the fade below counts in seconds
    // without the entry's scale. No Complete event is noted for it.
    from->trackTime_ += seconds * from->timeScale_;
    entry.mixTime_ += seconds;
    if (entry.mixTime_ < entry.mixDuration_) return;
    // Faded out: what only it keyed is put back to the setup pose at the next apply.
    for (const TrackEntry* old = from; old; old = old->mixingFrom_.get())
        track.retired.push_back(&old->animation());
    entry.mixingFrom_.reset();
}

TrackEntry* AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    const Animation* animation = animationFor(name, "setAnimation");
    return animation ? setAnimation(track, *animation, loop) : nullptr;
}

TrackEntry* AnimationState::setAnimation(int index, const Animation& animation, bool loop) {
    Track* track = trackFor(index, "setAnimation");
    if (!track) return nullptr;
    // Queued entries are dropped without events, as they never started.
    track->queue.clear();
    auto entry = std::unique_ptr<TrackEntry>(new TrackEntry(animation, index, loop));
    // retire needs the new entry to look up the mix and must run before start, which takes over
    // whatever retire left in track.current. The End and Start events stay in events_ until a
    // later drainEvents.
    const float mix = retire(*track, index, entry.get());
    start(*track, std::move(entry), mix);
    return track->current.get();
}

TrackEntry* AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay) {
    const Animation* animation = animationFor(name, "addAnimation");
    return animation ? addAnimation(track, *animation, loop, delay) : nullptr;
}

TrackEntry* AnimationState::addAnimation(int index, const Animation& animation, bool loop, float delay) {
    Track* track = trackFor(index, "addAnimation");
    if (!track) return nullptr;
    if (!std::isfinite(delay)) delay = 0;
    auto entry = std::unique_ptr<TrackEntry>(new TrackEntry(animation, index, loop));
    TrackEntry* added = entry.get();
    if (!track->current) {
        entry->delay_ = std::max(delay, 0.0f);
        start(*track, std::move(entry), 0);
        return added;
    }
    // Timing refers to the entry that will play just before this one, which is the last in the
    // queue if there is one.
    const TrackEntry& previous = track->queue.empty() ? *track->current : *track->queue.back();
    if (delay <= 0) {
        // When the previous entry ends: its duration, or for a looping one the end of its current loop.
        const float duration = previous.animation().duration();
        float end = duration;
        if (previous.loop() && duration > 0)
            end = duration * (std::floor(previous.trackTime() / duration) + 1);
        // Starts early by the mix, so that the fade ends together with the previous entry. A loop
        // of 2 seconds at track time 5 ends its current round at 6; with a mix of 0.5 and delay 0
        // the result is 5.5.
        delay += end - mixFor(previous.animation(), animation);
    }
    entry->delay_ = delay;
    track->queue.push_back(std::move(entry));
    return added;
}

void AnimationState::clearTrack(int index) {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return;
    Track& track = tracks_[static_cast<size_t>(index)];
    track.queue.clear();
    // Without a next entry the mix is 0, so the whole fade chain is dropped and an End event is
    // queued.
    retire(track, index, nullptr);
    track.retired.clear();  // clearing leaves the pose as it is
}

void AnimationState::clearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(static_cast<int>(i));
    drainEvents();
}

TrackEntry* AnimationState::getCurrent(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(index)].current.get();
}

void AnimationState::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        logError("%s: time scale %f ignored", data_->name().c_str(), static_cast<double>(scale));
        return;
    }
    timeScale_ = scale;
}

void AnimationState::noteComplete(const TrackEntry& entry, float before, float after) {
    const float duration = entry.animation().duration();
    bool completed;
    if (entry.loop() && duration > 0) {
        // Compares finished loops before and after the step. One step over several loops gives a
        // single event: duration 1, from 0.5 to 3.2, goes from 0 to 3 and reports once.
        completed = std::floor(after / duration) > std::floor(before / duration);
    } else {
        // Without looping, only the step that reaches the end counts. A zero duration can never be
        // crossed from below, so it is reported from time 0, before the entry is first applied.
        completed = before < duration ? after >= duration : (before == 0 && duration == 0 && !entry.applied_);
    }
    if (completed) events_.push_back({AnimationEventType::Complete, entry.track_, entry.animation_});
}

void AnimationState::update(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return;
    seconds *= timeScale_;
    for (size_t index = 0; index < tracks_.size(); ++index) {
        Track& track = tracks_[index];
        TrackEntry* entry = track.current.get();
        if (!entry) continue;
        float step = seconds * entry->timeScale_;
        if (entry->delay_ > 0) {  // waiting on a track that was empty
            entry->delay_ -= step;
            if (entry->delay_ > 0) continue;
            // Only the time left after the wait is played: a delay of 0.1 and a step of 0.25 leave
            // 0.15.
            step = -entry->delay_;
            entry->delay_ = 0;
            events_.push_back({AnimationEventType::Start, entry->track_, entry->animation_});
        }
        advanceMix(track, *entry, seconds);
        const float before = entry->trackTime_;
        entry->trackTime_ += step;
        noteComplete(*entry, before, entry->trackTime_);
        // Queued entries whose start time has come; the time past it carries over to the next entry.
        while (!track.queue.empty() && track.current->trackTime_ >= track.queue.front()->delay_) {
            const TrackEntry& current = *track.current;
            const float overshoot = current.trackTime_ - track.queue.front()->delay_;
            // Converted back to seconds because the next entry may run at another speed. With
            // scale 2, track time 3.5 and a start at 3, the overshoot of 0.5 is 0.25 seconds.
            const float overshootSeconds = current.timeScale_ > 0 ? overshoot / current.timeScale_ : 0.0f;
            std::unique_ptr<TrackEntry> next = std::move(track.queue.front());
            track.queue.pop_front();
            // Has to be zero before start, which otherwise queues no Start event, and apply would
            // skip the entry as still waiting.
            next->delay_ = 0;
            next->trackTime_ = overshootSeconds * next->timeScale_;
            const float mix = retire(track, static_cast<int>(index), next.get());
            start(track, std::move(next), mix);
            if (track.current->mixingFrom_)
                track.current->mixTime_ = overshootSeconds;  // its fade began then
            // The carried-over time may already reach the new entry's end, and no other check
            // covers that stretch.
            noteComplete(*track.current, 0.0f, track.current->trackTime_);
        }
    }
    drainEvents();
}

bool AnimationState::apply(Skeleton& skeleton) {
    // First put back what replaced animations keyed, so that no track's reset undoes another's keys.
    for (Track& track : tracks_) {
        const Animation* next = track.current ? &track.current->animation() : nullptr;
        for (const Animation* old : track.retired) old->setUnkeyedToSetupPose(skeleton, next);
        track.retired.clear();
    }
    bool applied = false;
    for (Track& track : tracks_) {
        TrackEntry* entry = track.current.get();
        // A waiting entry leaves the pose alone and does not count as applied.
        if (!entry || entry->delay_ > 0) continue;
        fired_.clear();
        applyEntry(skeleton, *entry, &fired_);
        for (const EventKey* key : fired_) {
            events_.push_back({AnimationEventType::Event, entry->track_, entry->animation_, key});
        }
        applied = true;
    }
    drainEvents();
    return applied;
}

void AnimationState::applyEntry(Skeleton& skeleton, TrackEntry& entry, std::vector<const EventKey*>* fired) {
    float alpha = 1;
    if (TrackEntry* from = entry.mixingFrom_.get()) {
        // The old entry poses first (itself fading from older ones), without its events; what only it
        // keys fades toward the setup pose, what only this entry keys starts from the setup pose.
        applyEntry(skeleton, *from, nullptr);
        // Clamped because the carried-over time set in update can exceed a short mix before
        // advanceMix removes the old entry.
        alpha = entry.mixDuration_ > 0 ? std::min(entry.mixTime_ / entry.mixDuration_, 1.0f) : 1.0f;
        from->animation().setUnkeyedToSetupPose(skeleton, &entry.animation(), alpha);
        entry.animation().setUnkeyedToSetupPose(skeleton, &from->animation(), 1.0f);
    }
    const float time = entry.animationTime();
    // Wrapping is done here so that events at the loop seam fire once per loop.
    const float duration = entry.animation().duration();
    const bool looping = entry.loop() && duration > 0;
    // Raw track time keeps growing across the seam: with a duration of 2, a step from 1.9 to 2.1
    // is passed as such, not as 1.9 to 0.1.
    const float unwrappedTime = looping ? entry.trackTime_ : time;
    // Track time starts at 0, so -1 places the first interval's start ahead of the animation's
    // beginning.
    const float lastTime = entry.applied_ ? entry.lastApplied_ : -1.0f;
    entry.animation().apply(skeleton, lastTime, unwrappedTime, looping, fired, alpha);
    entry.lastApplied_ = unwrappedTime;
    entry.applied_ = true;
}

void AnimationState::drainEvents() {
    if (events_.empty()) return;
    // The listener may queue events (and drain them) while these are handed out: they go to events_,
    // which takes over the spare storage.
    std::vector<AnimationEvent> events = std::move(spareEvents_);
    events.clear();
    events.swap(events_);
    if (listener_) {
        for (const AnimationEvent& event : events) listener_(event);
    }
    events.clear();
    // A nested drain may have stored its vector meanwhile; the larger one is kept.
    if (events.capacity() > spareEvents_.capacity()) spareEvents_ = std::move(events);
}

}  // namespace engine
