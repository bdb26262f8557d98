// The desktop's Java shell: starts a Java VM inside the process with the shell classes on its class
// path and hands it to the game (the launcher's --java-shell). The VM lives until the process ends.
// Depends on: jni.h and libjvm; the library's entry points.
#pragma once

#include <string>

// The class path of the desktop shell built with the game.
const char* DefaultJavaShellClassPath();

// Starts the VM (once per process) and attaches the game to it; false (logged) when it cannot start.
bool StartJavaShell(const std::string& classPath);
