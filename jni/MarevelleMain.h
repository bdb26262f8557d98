// The library's entry points: the native start hook that makes the game's application object, and
// the Java VM hand-over. The desktop launcher calls the same hook (with a null environment).
// Depends on: jni.h, the engine's application.
#pragma once

#include <jni.h>

namespace engine {
class Application;
}

// The names the game hands to the engine at start: its debug log's tag and its store's file name.
inline constexpr const char* kGameLogTag = "marevelle";
inline constexpr const char* kGameStoreFileName = "marevelle.plist";

// Hands the game's names to the current engine context, then makes the single GameApplication (the
// environment is not used) and returns it; the platform keeps it.
extern "C" engine::Application* marevelle_app_init(JNIEnv* env);

// Hands the shell's VM to the game and registers the shell's native callbacks with it.
void AttachJavaShell(JavaVM* vm);
