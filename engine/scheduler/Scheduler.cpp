/*
 * Keeps timers and per-frame updates in two flat lists that fix the firing order, and beside them
 * a map from target to its pending entries, used for lookup, pausing and cancelling. Each entry is
 * shared by both sides. Cancelling takes it out of the map side at once and marks it dead, while
 * the flat list holds it until the end of the next update, so a callback can cancel anything, even
 * itself, without freeing what the loop is using. Scheduling again is a cancel followed by a fresh
 * entry.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Sums of 1/60 drift by an ulp or two; a timer due within this margin fires on that frame.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// Exists only while the target has a pending timer or update; the pause flag goes with it. Held by
// unique_ptr so that its address survives rehashing of the map, as entries point back to it.
struct Scheduler::TargetState {
    bool paused = false;
    std::vector<std::shared_ptr<Timer>> timers;
    std::shared_ptr<Update> update;
};

struct Scheduler::Timer {
    Ref* target;
    // Valid only while the timer is not dead, because cancelling may erase the state.
    TargetState* state;
    TimerKey key;
    Callback callback;
    double interval;
    // Firings after the first: 0 fires once, 2 fires three times.
    uint32_t repeat;
    double delay;
    double elapsed = 0;
    uint64_t fired = 0;
    uint64_t addedFrame;
    bool dead = false;
};

struct Scheduler::Update {
    TargetState* state;
    int priority;
    Callback callback;
    uint64_t addedFrame;
    bool dead = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetState& Scheduler::stateFor(Ref* target, bool paused) {
    auto [it, inserted] = targets_.try_emplace(target);
    // The paused argument counts only for a new state; a target that already has entries keeps its
    // current flag.
    if (inserted) {
        it->second = std::make_unique<TargetState>();
        it->second->paused = paused;
    }
    return *it->second;
}

void Scheduler::schedule(Ref* target, const TimerKey& key, Callback callback, float interval, uint32_t repeat,
                         float delay, bool paused) {
    // An empty callback returns before the cancel, so a timer already pending under the key stays.
    if (!target || !callback) return;
    // Must come before stateFor: cancelling the target's last entry erases its state, and a
    // reference taken earlier would dangle.
    unschedule(target, key);
    TargetState& state = stateFor(target, paused);
    auto timer =
        std::make_shared<Timer>(Timer{target, &state, key, std::move(callback), std::max(0.0f, interval),
                                      repeat, std::max(0.0f, delay), 0, 0, frame_, false});
    state.timers.push_back(timer);
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Ref* target, const TimerKey& key) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    auto& timers = it->second->timers;
    for (size_t i = 0; i < timers.size(); ++i) {
        if (timers[i]->key == key) {
            timers[i]->dead = true;
            timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // A state with nothing pending is dropped here, so the map holds no target longer than its
    // entries.
    if (timers.empty() && !it->second->update) targets_.erase(it);
}

bool Scheduler::isScheduled(const Ref* target, const TimerKey& key) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return false;
    return std::any_of(it->second->timers.begin(), it->second->timers.end(),
                       [&](const auto& timer) { return timer->key == key; });
}

void Scheduler::scheduleUpdate(Ref* target, int priority, Callback callback, bool paused) {
    if (!target || !callback) return;
    unscheduleUpdate(target);
    TargetState& state = stateFor(target, paused);
    state.update = std::make_shared<Update>(Update{&state, priority, std::move(callback), frame_, false});
    updates_.push_back(state.update);
    updatesUnsorted_ = true;
}

void Scheduler::unscheduleUpdate(Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || !it->second->update) return;
    it->second->update->dead = true;
    it->second->update.reset();
    if (it->second->timers.empty()) targets_.erase(it);
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (auto& timer : it->second->timers) timer->dead = true;
    if (it->second->update) it->second->update->dead = true;
    targets_.erase(it);
}

void Scheduler::pauseTarget(Ref* target) {
    // Does nothing for a target without entries; a later schedule call must pass the pause state
    // itself.
    if (auto it = targets_.find(target); it != targets_.end()) it->second->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (auto it = targets_.find(target); it != targets_.end()) it->second->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second->paused;
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    // Cancelled timers have already left these lists, so they are not counted even while the flat
    // list still holds them. Updates are not counted.
    for (const auto& [target, state] : targets_) n += state->timers.size();
    return n;
}

void Scheduler::update(float dt) {
    ++frame_;
    updating_ = true;
    if (updatesUnsorted_) {
        // Stable, so updates of equal priority keep their order. One added by a callback is sorted
        // on the next frame, before it first runs.
        std::stable_sort(updates_.begin(), updates_.end(),
                         [](const auto& a, const auto& b) { return a->priority < b->priority; });
        updatesUnsorted_ = false;
    }
    // Index loops: callbacks may append (moving the vectors), so each entry is read through a pointer
    // of its own. An entry lives on in its vector, dead or not, until collectGarbage after the loops,
    // so the pointers need no reference of their own; a dead entry's target state may be gone, so
    // `dead` is read first.
    for (size_t i = 0; i < updates_.size(); ++i) {
        Update* entry = updates_[i].get();
        if (entry->dead || entry->addedFrame == frame_ || entry->state->paused) continue;
        entry->callback(dt);
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer* timer = timers_[i].get();
        if (timer->dead || timer->addedFrame == frame_ || timer->state->paused) continue;
        timer->elapsed += dt;
        // The delay applies to the first firing only, and a zero delay means waiting one interval.
        double due = (timer->fired == 0 && timer->delay > 0) ? timer->delay : timer->interval;
        // Catches up after a long frame: with a 0.25 s interval, a dt of 1 s fires four times. A
        // callback that cancels its own timer ends the loop.
        while (!timer->dead && timer->elapsed + kTimeEpsilon >= due) {
            // Subtracting instead of resetting carries the remainder over, so a repeating timer
            // does not drift.
            timer->elapsed -= due;
            ++timer->fired;
            // The last firing leaves the pending set before the call, so the callback may schedule it anew.
            if (timer->repeat != kRepeatForever && timer->fired > timer->repeat)
                unschedule(timer->target, timer->key);
            timer->callback(static_cast<float>(timer->interval > 0 ? timer->interval : dt));
            if (timer->interval <= 0) {
                timer->elapsed = 0;
                break;  // every-frame timers fire once per frame
            }
            due = timer->interval;
        }
    }
    updating_ = false;
    collectGarbage();
}

void Scheduler::collectGarbage() {
    std::erase_if(timers_, [](const auto& timer) { return timer->dead; });
    std::erase_if(updates_, [](const auto& entry) { return entry->dead; });
}

}  // namespace engine
