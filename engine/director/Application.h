// The application the engine runs: the game derives from it. The platform (launcher, Android glue or
// harness) calls launch once, then background and foreground as the app leaves and returns.
// Depends on: nothing.
#pragma once

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The single application, or null before one is made.
    static Application* getInstance();

    // Asked before the GL surface is made.
    virtual void initGLContextAttrs() {}
    // Sets up the view and runs the first scene; false aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app went to the background (home key, call, window minimised).
    virtual void applicationDidEnterBackground() = 0;
    // The app is coming back.
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
