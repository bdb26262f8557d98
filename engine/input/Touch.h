// A single touch and the key codes. Touch positions arrive in view coordinates (device pixels,
// origin top left) and are read in the engine's GL coordinates (design points, origin bottom left).
// Depends on: base (Ref, Math).
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    int getId() const { return id_; }
    // Where the touch is now, in GL (design) coordinates.
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }
    // Where the touch is now, in view coordinates (origin top left).
    Vec2 getLocationInView() const { return view_; }
    Vec2 getPreviousLocationInView() const { return previousView_; }
    Vec2 getStartLocationInView() const { return startView_; }

    // Used by the dispatcher's feeders: a new touch at a view point, or a move of it.
    void begin(int id, Vec2 view);
    void moveTo(Vec2 view);

private:
    int id_ = 0;
    Vec2 view_;
    Vec2 previousView_;
    Vec2 startView_;
};

// Passed with every event; a listener may stop it reaching the listeners after it.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

// Key codes. The Android back key is 6; the desktop maps Escape and Backspace to it.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Enter = 35,
    Space = 59,
    Left = 26,
    Right = 27,
    Up = 28,
    Down = 29,
    Menu = 15,
    Other = 1000,
};

}  // namespace engine
