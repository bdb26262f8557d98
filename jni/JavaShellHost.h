// The desktop's Java shell: starts a Java VM inside the process with the shell classes on its class
// path and hands it to the game (the launcher's --java-shell). The VM lives until the process ends.
// The JDK's libjvm.so is opened only here, when a shell is asked for: a run without one never loads it.
// Depends on: jni.h; the library's entry points.
#pragma once

#include <jni.h>

#include <string>

// The class path of the desktop shell built with the game.
const char* DefaultJavaShellClassPath();

// The libjvm.so to open: $MAREVELLE_LIBJVM when set, else the one of the JDK the build was made with.
std::string JavaVmLibraryPath();

using CreateJavaVmFunction = jint (*)(JavaVM** vm, void** env, void* arguments);

// Opens the library at `path` (kept open for the process) and finds JNI_CreateJavaVM in it; null
// (logged, with the loader's reason) when the library cannot be opened or has no such entry.
CreateJavaVmFunction OpenJavaVmLibrary(const std::string& path);

// Starts the VM (once per process) and attaches the game to it; false (logged) when it cannot start.
bool StartJavaShell(const std::string& classPath);
