// The game's own trace kinds, each named once with its fields (the engine's are in
// engine/log/TraceKinds.h): the care milestones, the calls to and from the Java shell, the analytics
// calls and the phone's lifecycle. docs/trace.md describes every kind; a test holds the page to
// kGameKinds and the engine's list.
// Depends on: the engine's trace kinds.
#pragma once

#include "engine/log/TraceKinds.h"

namespace game_trace {

using engine::trace::Kind;

// Birth care: a hint becomes visible; a task is done (its name and its step in the story's order).
inline constexpr Kind kHintShown{"game hint shown", "hint"};
inline constexpr Kind kTaskDone{"game task done", "task step"};

// The Java shell: a call of the game into it (the operation, its arguments, the Java method when the
// call reaches one) and a call of the shell into the game.
inline constexpr Kind kShellCall{"shell call", "op ... java"};
inline constexpr Kind kShellCallback{"shell callback", "op ..."};

// Analytics, with or without the shell.
inline constexpr Kind kAnalyticsTracker{"analytics tracker", "id"};
inline constexpr Kind kAnalyticsScreen{"analytics screen", "name"};
inline constexpr Kind kAnalyticsEvent{"analytics event", "category action label value"};
inline constexpr Kind kAnalyticsDimension{"analytics dimension", "index value"};
inline constexpr Kind kAnalyticsExceptions{"analytics exceptions", "track"};
inline constexpr Kind kAnalyticsDispatch{"analytics dispatch", "interval"};

// The phone's activity paused (whether the store was written) and resumed.
inline constexpr Kind kPhonePause{"phone pause", "stored"};
inline constexpr Kind kPhoneResume{"phone resume", ""};

inline constexpr Kind kGameKinds[] = {
    kHintShown,           kTaskDone,          kShellCall,      kShellCallback,
    kAnalyticsTracker,    kAnalyticsScreen,   kAnalyticsEvent, kAnalyticsDimension,
    kAnalyticsExceptions, kAnalyticsDispatch, kPhonePause,     kPhoneResume,
};

}  // namespace game_trace
