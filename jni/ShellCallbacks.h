// The native methods of the shell's JNI bridge class (org.marevelle.shell.JniBridge), exported under
// their JNI names and also registered explicitly, so that a VM started inside the process finds them.
// The shell must call them on the engine's thread.
// Depends on: jni.h; the bridge.
#pragma once

#include <jni.h>

#include <functional>
#include <string>

extern "C" {
JNIEXPORT void JNICALL Java_org_marevelle_shell_JniBridge_ScaleMyView(JNIEnv* env, jclass bridge,
                                                                      jstring size);
JNIEXPORT void JNICALL Java_org_marevelle_shell_JniBridge_isAdColonyAdAvailable(JNIEnv* env, jclass bridge);
JNIEXPORT void JNICALL Java_org_marevelle_shell_JniBridge_AdColonyVideoShown(JNIEnv* env, jclass bridge);
JNIEXPORT void JNICALL Java_org_marevelle_shell_JniBridge_saveShareCallback(JNIEnv* env, jclass bridge);
}

// Runs the shell callback of that name with its text argument ("" for those that take none), as if
// the shell had made it; false, with nothing done, for a name that is not a callback.
bool DeliverShellCallback(const std::string& name, const std::string& argument);

// Told of every callback the shell makes, before it runs (the launcher's recorder); empty: nobody.
using ShellCallbackObserver = std::function<void(const std::string& name, const std::string& argument)>;
void SetShellCallbackObserver(ShellCallbackObserver observer);

// Binds the four callbacks to the bridge class; false (logged, nothing pending) when it is not there.
bool RegisterShellCallbacks(JNIEnv* env);
