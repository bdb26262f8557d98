// The desktop window's events as the frame loop receives them, from SDL events made here (no window).
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/SdlWindowEvents.h"

namespace {

using engine::InputKind;
using engine::KeyCode;

// Writes what arrives as one line each, so a case reads as the list it expects.
struct RecordingSink : engine::EventSink {
    std::vector<std::string> lines;
    // Each line starts with the kind's number and adds only what that kind carries: key events get
    // the key code, touches get the position, and the rest get the number alone.
    void input(const engine::InputEvent& event) override {
        std::string line = std::to_string(static_cast<int>(event.kind));
        if (event.kind == InputKind::KeyPressed || event.kind == InputKind::KeyReleased)
            line += " key " + std::to_string(static_cast<int>(event.key));
        // The position is cut to whole numbers, so a touch at 10,20 reads " at 10,20" and no case
        // depends on how a float prints.
        if (event.kind == InputKind::TouchBegan || event.kind == InputKind::TouchMoved ||
            event.kind == InputKind::TouchEnded)
            line += " at " + std::to_string(static_cast<int>(event.view.x)) + "," +
                    std::to_string(static_cast<int>(event.view.y));
        lines.push_back(line);
    }
    void quitRequested() override { lines.emplace_back("quit"); }
    // Only the width is written, so a wrong height would not show in these cases.
    void frameResized(engine::Size pixels) override {
        lines.push_back("resized " + std::to_string(static_cast<int>(pixels.width)));
    }
};

// Must give the same text as the start of a line in RecordingSink::input, since the expected lines
// are built from it.
std::string kind(InputKind kind) {
    return std::to_string(static_cast<int>(kind));
}

// SDL_Event is a union whose members all begin with the type, so setting it once serves the button
// member too.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL sets repeat to nonzero on the key-down events it makes while a key is held; the default 0 is
// a fresh press.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.repeat = repeat;
    return event;
}

// SDL sends all window changes under one event type, and `what` is the SDL_WINDOWEVENT_ code that
// tells them apart.
SDL_Event window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// One source handles the whole list, so a held button or a lost focus carries over from one event
// to the next. Each call makes a new source, so no case sees the state of another.
std::vector<std::string> feed(const std::vector<SDL_Event>& events) {
    // There is no window to ask, so the size comes from this function: a fixed 1024 x 768.
    engine::SdlWindowEvents source(nullptr, [] { return engine::Size(1024, 768); });
    RecordingSink sink;
    for (const SDL_Event& event : events) source.handle(event, sink);
    return sink.lines;
}

TEST(SdlWindowEvents, TheLeftButtonIsTheFingerAndMovesCountOnlyWhileItIsDown) {
    const std::vector<std::string> lines = feed({
        mouseMotion(5, 5),  // no button: nothing
        mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1),
        mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
        mouseMotion(30, 40),
        mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 60),
        mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 70, 80),  // already up: nothing
        mouseMotion(90, 90),
    });
    // Comparing whole lists checks the order and also the silence: seven events went in and three
    // lines may come out, with nothing for the right button.
    EXPECT_EQ(lines, (std::vector<std::string>{kind(InputKind::TouchBegan) + " at 10,20",
                                               kind(InputKind::TouchMoved) + " at 30,40",
                                               kind(InputKind::TouchEnded) + " at 50,60"}));
}

TEST(SdlWindowEvents, KeysTheGameKnowsPassOnceAndOthersNever) {
    const std::vector<std::string> lines = feed({
        key(SDL_KEYDOWN, SDLK_ESCAPE),
        key(SDL_KEYDOWN, SDLK_ESCAPE, 1),  // held: the repeat is not a second press
        key(SDL_KEYUP, SDLK_ESCAPE),
        key(SDL_KEYDOWN, SDLK_BACKSPACE),
        key(SDL_KEYDOWN, SDLK_AC_BACK),
        key(SDL_KEYDOWN, SDLK_RETURN),
        key(SDL_KEYDOWN, SDLK_a),
        key(SDL_KEYUP, SDLK_a),
    });
    // Escape, Backspace and the Android back key all arrive as Back, so three different keys
    // expect the same line.
    const std::string pressed = kind(InputKind::KeyPressed) + " key ";
    const std::string back = std::to_string(static_cast<int>(KeyCode::Back));
    EXPECT_EQ(lines, (std::vector<std::string>{pressed + back, kind(InputKind::KeyReleased) + " key " + back,
                                               pressed + back, pressed + back,
                                               pressed + std::to_string(static_cast<int>(KeyCode::Enter))}));
}

TEST(SdlWindowEvents, FocusAndMinimiseSendTheGameToTheBackgroundOnce) {
    // The last two events are not about focus: a size change must report the width the size
    // function gives, as the event itself carries none, and SDL_QUIT must arrive as a quit.
    const std::vector<std::string> lines = feed({
        window(SDL_WINDOWEVENT_FOCUS_LOST),
        window(SDL_WINDOWEVENT_MINIMIZED),  // already there
        window(SDL_WINDOWEVENT_RESTORED),
        window(SDL_WINDOWEVENT_FOCUS_GAINED),  // already back
        window(SDL_WINDOWEVENT_SIZE_CHANGED),
        SDL_Event{SDL_QUIT},
    });
    EXPECT_EQ(lines, (std::vector<std::string>{kind(InputKind::Background), kind(InputKind::Foreground),
                                               "resized 1024", "quit"}));
}

}  // namespace
