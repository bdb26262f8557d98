// The shape of a care task's record (the records are in Brith_care_Tasks.cpp): for each of the twelve
// tasks, what the finger takes up, how the tool then hangs and what it must meet, the task itself, the
// release short of the target, and what the finished task sets going. The touch handlers look a record
// up by the object touched (began) or by the tool held (moved, ended).
// Depends on: the birth care scene, engine nodes and maths, the hint overlay.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Brith_care.h"
#include "engine/base/Math.h"

// The node behind a member, for a record: any node member of the scene, whatever its type.
template <auto Member>
engine::Node* memberNode(const Brith_care& scene) {
    return scene.*Member;
}

struct Brith_care::CareTask {
    using NodeOf = engine::Node* (*)(const Brith_care&);
    using Action = void (Brith_care::*)();
    using HintMember = HintAnimation* Brith_care::*;
    static constexpr int32_t kAnyStep = -1;

    // Touch began: the object under the finger, at which step; then the finger holds `tool` (a drag
    // follows) or the tap does the task (`tap`, with `tool` none), or both (`tap` prepares the drag).
    struct Take {
        NodeOf on = nullptr;
        int32_t atStep = kAnyStep;
        int32_t tool = kNoTool;
        Action tap = nullptr;
    };

    // Touch moved, while the tool is held: the held node is put at `first`, then hangs at `offset`
    // above (and beside) the finger; every move also runs `onMove`, hides the task's lead hint and
    // shows `targetHint`; when the hit test passes, the task is done.
    enum class FirstPlace { None, OffScreen, Finger };
    enum class Hit {
        Box,          // the held node's box meets `target`
        SweatMarker,  // the held node's box holds the sweat marker, and it has not wiped it all yet
        Probe,        // a small probe above the finger meets `target`
    };
    struct Drag {
        NodeOf held = nullptr;
        FirstPlace first = FirstPlace::None;
        engine::Vec2 offset{};  // design units
        Action onMove = nullptr;
        HintMember targetHint = nullptr;
        Hit hit = Hit::Box;
        engine::Rect target{};  // design units, lower-left corner first
    };

    // What the finished task sets going. Times in seconds after the task; `kNone` leaves it out,
    // `kFeeding` stands for the feeding time (the four baby clips), `kCancel` cancels the sad timer.
    static constexpr float kNone = -1;
    static constexpr float kCancel = -2;
    static constexpr float kFeeding = -10;
    struct Outcome {
        float lock = kNone;
        float panel = kNone;  // the settings panel comes back after this (0: at once)
        float happy = kNone;
        float sad = kNone;
        int32_t prompt = 0;  // the `vocal` number vocal_main plays; 0: none
        float promptDelay = 0;
        float nextHintDelay = kNone;  // the next task's lead hint is revealed after this
        bool nextHintStopFirst = false;
        int32_t stepAfter = 0;
    };

    Task task;
    const char* name;     // as the trace names it
    HintMember leadHint;  // the hint that points at what to take up
    Take take{};
    Drag drag{};               // tasks done by a tap have none (no tool held)
    Action done = nullptr;     // the task itself: the tool met its target, or the tap
    Action release = nullptr;  // the tool let go short of its target
    Outcome outcome{};
};

struct Brith_care::TaskTable {
    // The twelve records, in the order the tasks are done.
    static constexpr size_t kTaskCount = 12;
    static const CareTask kTasks[kTaskCount];
    // The objects a touch can begin on, in the order they are tested: the first one under the finger
    // whose marker holds decides, whether or not its step has come.
    enum class Marker { None, Available, Filled, Visible };
    struct Object {
        CareTask::NodeOf node;
        Marker marker;
    };
    static constexpr size_t kObjectCount = 9;
    static const Object kTouchOrder[kObjectCount];

    static const CareTask& of(Task task);
    // The task after this one, or null after the last.
    static const CareTask* next(const CareTask& task);
    // The task whose tool is held, or null.
    static const CareTask* holding(int32_t tool);
};
