// Depends on: platform/MessageBox, log, context (trace), SDL2.
#include "engine/platform/MessageBox.h"

#include <SDL.h>

#include <string>

#include "engine/context/Context.h"
#include "engine/log/Log.h"
#include "engine/log/TraceKinds.h"

namespace engine {

namespace {

// The window the box belongs to: the one with the GL context, else the one with the keyboard; none
// when it cannot be seen (a headless run's hidden surface), so no box is opened where nobody looks.
SDL_Window* openWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) window = SDL_GetKeyboardFocus();
    if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) != 0) return nullptr;
    return window;
}

}  // namespace

void showMessageBox(std::string_view title, std::string_view text) {
    const std::string titleText(title);
    const std::string bodyText(text);
    log("message box: %s: %s", titleText.c_str(), bodyText.c_str());
    if (Trace* trace = Context::listeningTrace()) {
        trace->record(TraceEvent(trace::kMessageBox).add("title", titleText).add("text", bodyText));
    }
    if (SDL_Window* window = openWindow()) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, titleText.c_str(), bodyText.c_str(),
                                     window) != 0) {
            logError("message box: cannot show it: %s", SDL_GetError());
        }
    }
}

}  // namespace engine
