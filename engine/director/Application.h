// The application the engine runs: the game derives from it. The platform (launcher, Android glue or
// harness) calls launch once, then background and foreground as the app leaves and returns.
// It registers itself with the current engine context, which knows it as its application.
// Depends on: the engine context.
#pragma once

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The current context's application, or null before one is made (or with no context).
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
