// What the frames are shown on: the desktop's window or a phone's GL surface (with the events that come
// with it), or a headless surface nobody sees (tests, benchmarks, screenshots; no events at all).
// The renderer draws on one and owns it.
// Depends on: platform/EventSource, base (Size).
#pragma once

#include <memory>

#include "engine/base/Math.h"
#include "engine/platform/EventSource.h"

namespace engine {

class Surface {
public:
    virtual ~Surface() = default;
    // The frame's size in device pixels now (a window's changes as it is resized or moved to another
    // screen).
    virtual Size sizeInPixels() const = 0;
    // The surface's events for the frame loop; the surface must outlive the source.
    virtual std::unique_ptr<EventSource> makeEventSource() = 0;
};

}  // namespace engine
