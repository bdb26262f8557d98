// The native methods of the shell's JNI bridge class (org.marevelle.shell.JniBridge), exported under
// their JNI names and also registered explicitly, so that a VM started inside the process finds them.
// The shell must call them on the engine's thread.
// Depends on: jni.h; the bridge.
#pragma once

#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL Java_org_marevelle_shell_JniBridge_ScaleMyView(JNIEnv* env, jclass bridge,
                                                                      jstring size);
JNIEXPORT void JNICALL Java_org_marevelle_shell_JniBridge_isAdColonyAdAvailable(JNIEnv* env, jclass bridge);
JNIEXPORT void JNICALL Java_org_marevelle_shell_JniBridge_AdColonyVideoShown(JNIEnv* env, jclass bridge);
JNIEXPORT void JNICALL Java_org_marevelle_shell_JniBridge_saveShareCallback(JNIEnv* env, jclass bridge);
}

// Binds the four callbacks to the bridge class; false (logged, nothing pending) when it is not there.
bool RegisterShellCallbacks(JNIEnv* env);
