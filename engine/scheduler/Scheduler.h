// Timers and per-frame updates, advanced once per frame by the scene manager.
// Rules:
// - A timer or update added during a frame first counts time on the next frame, so a one-shot timer
//   with delay d fires on the first frame at which d seconds have passed since it was scheduled.
// - Scheduling a key that is already pending on the same target replaces it (fresh delay).
// - Callbacks may schedule, cancel or re-schedule any timer (their own included), remove their node
//   or replace the scene; cancelled timers never fire again, even later in the same frame.
// - Paused targets (nodes that are not running) do not count time.
// Per-frame order: updates by priority (lower first; the action manager runs first), then timers in the
// order they were scheduled.
// Depends on: base/Ref, scheduler/TimerKey.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scheduler/TimerKey.h"

namespace engine {

class Ref;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr uint32_t kRepeatForever = 0xffffffffu;
    static constexpr int kSystemPriority = -1000000;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A timer on `target` (not retained; unschedule before it dies): fires after `delay`, then every
    // `interval` seconds, `repeat` more times (kRepeatForever: until cancelled). interval 0: every frame.
    void schedule(Ref* target, const TimerKey& key, Callback callback, float interval, uint32_t repeat,
                  float delay, bool paused);
    void unschedule(Ref* target, const TimerKey& key);
    bool isScheduled(const Ref* target, const TimerKey& key) const;
    // A per-frame update of `target` at `priority`; one per target.
    void scheduleUpdate(Ref* target, int priority, Callback callback, bool paused);
    void unscheduleUpdate(Ref* target);
    // Cancels every timer and the update of the target.
    void unscheduleAllForTarget(Ref* target);
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Advances everything by dt seconds (the frame's elapsed time).
    void update(float dt);
    // Frames advanced so far.
    uint64_t frame() const { return frame_; }
    size_t timerCount() const;

private:
    struct Timer;
    struct Update;
    struct TargetState;
    TargetState& stateFor(Ref* target, bool paused);
    void collectGarbage();

    std::unordered_map<const Ref*, std::unique_ptr<TargetState>> targets_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<Update>> updates_;
    uint64_t frame_ = 0;
    bool updating_ = false;
    bool updatesUnsorted_ = false;
};

}  // namespace engine
