// The engine's trace kinds, each named once with its fields: writers build events of these kinds and
// readers match them by the same names, so the two never drift apart. docs/trace.md describes every
// kind; a test holds the page to kEngineKinds and the game's own list (Classes/GameTraceKinds.h).
//
//     trace.record(TraceEvent(trace::kSceneReplaced).add("scene", label));
//     harness.trace().count(trace::kSceneReplaced("scene=Main_Screen"));
// Depends on: log/TraceEvent.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/log/TraceEvent.h"

namespace engine::trace {

// A trace kind ("effect start") and the keys of its fields, space-separated in the order they are
// written; "a|b" is one field named either way, "..." stands for fields that vary with the event.
struct Kind {
    std::string_view name;
    std::string_view fields;

    constexpr operator std::string_view() const { return name; }
    friend bool operator==(const Kind& kind, std::string_view text) { return kind.name == text; }
    friend bool operator==(const Kind&, const Kind&) = default;
    // The pattern of this kind with the given fields in the pattern form: "scene=Main_Screen",
    // "file=\"Phone ring.mp3\"", "id=$id"; no fields matches every event of the kind.
    TracePattern operator()(std::string_view patternFields = {}) const;
};

// Scenes and transitions (director).
inline constexpr Kind kSceneReplaced{"scene replaced", "scene"};
inline constexpr Kind kTransitionStarted{"transition started", "scene type seconds"};
inline constexpr Kind kTransitionFinished{"transition finished", ""};

// The input switch and touches as the dispatcher hands them out (input).
inline constexpr Kind kInputOn{"input on", ""};
inline constexpr Kind kInputOff{"input off", ""};
inline constexpr Kind kTouchBegan{"touch began", "x y by"};
inline constexpr Kind kTouchMoved{"touch moved", "x y by"};
inline constexpr Kind kTouchEnded{"touch ended", "x y by"};
inline constexpr Kind kTouchCancelled{"touch cancelled", "x y by"};

// Sounds and their volumes (audio).
inline constexpr Kind kEffectStart{"effect start", "id file loop asked_frame asked_time"};
inline constexpr Kind kEffectStop{"effect stop", "id by"};
inline constexpr Kind kEffectsPause{"effects pause", ""};
inline constexpr Kind kEffectsResume{"effects resume", ""};
inline constexpr Kind kVolumeEffects{"volume effects", "level"};
inline constexpr Kind kMusicStart{"music start", "file loop"};
inline constexpr Kind kMusicStop{"music stop", "file by"};
inline constexpr Kind kMusicPause{"music pause", ""};
inline constexpr Kind kMusicResume{"music resume", ""};
inline constexpr Kind kVolumeMusic{"volume music", "level"};

// The key-value store (store).
inline constexpr Kind kStoreSet{"store set", "key bool|integer|real|string"};
inline constexpr Kind kStoreFlush{"store flush", ""};
inline constexpr Kind kStoreFlushFailed{"store flush failed", ""};

// Skeleton clips (skeleton).
inline constexpr Kind kSkeletonSet{"skeleton set", "node track clip loop found"};
inline constexpr Kind kSkeletonQueue{"skeleton queue", "node track clip loop found delay"};
inline constexpr Kind kSkeletonClear{"skeleton clear", "node track"};

// Message boxes (platform).
inline constexpr Kind kMessageBox{"message box", "title text"};

inline constexpr Kind kEngineKinds[] = {
    kSceneReplaced, kTransitionStarted, kTransitionFinished, kInputOn,          kInputOff,    kTouchBegan,
    kTouchMoved,    kTouchEnded,        kTouchCancelled,     kEffectStart,      kEffectStop,  kEffectsPause,
    kEffectsResume, kVolumeEffects,     kMusicStart,         kMusicStop,        kMusicPause,  kMusicResume,
    kVolumeMusic,   kStoreSet,          kStoreFlush,         kStoreFlushFailed, kSkeletonSet, kSkeletonQueue,
    kSkeletonClear, kMessageBox,
};

// The kind in the list whose name is the event's kind, or null.
const Kind* findKind(std::span<const Kind> kinds, std::string_view name);
// Whether an event of the kind may carry a field of that key (per Kind::fields).
bool hasField(const Kind& kind, std::string_view key);

}  // namespace engine::trace
