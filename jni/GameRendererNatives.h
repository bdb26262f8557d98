// The native methods of the shell's renderer (org.marevelle.shell.GameRenderer), which its surface
// view calls on the render thread: the platform glue's entry points (see PhoneGame.h).
// Depends on: jni.h.
#pragma once

#include <jni.h>

extern "C" {
JNIEXPORT jboolean JNICALL Java_org_marevelle_shell_GameRenderer_nativeSurfaceCreated(
    JNIEnv* env, jclass renderer, jstring assets, jstring data, jstring trace, jstring language, jlong seed,
    jint width, jint height, jboolean draw);
JNIEXPORT jboolean JNICALL Java_org_marevelle_shell_GameRenderer_nativeDrawFrame(JNIEnv* env,
                                                                                 jclass renderer);
JNIEXPORT jboolean JNICALL Java_org_marevelle_shell_GameRenderer_nativePause(JNIEnv* env, jclass renderer);
JNIEXPORT void JNICALL Java_org_marevelle_shell_GameRenderer_nativeResume(JNIEnv* env, jclass renderer);
JNIEXPORT void JNICALL Java_org_marevelle_shell_GameRenderer_nativeBackKey(JNIEnv* env, jclass renderer);
JNIEXPORT void JNICALL Java_org_marevelle_shell_GameRenderer_nativeTouch(JNIEnv* env, jclass renderer,
                                                                         jint phase, jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_org_marevelle_shell_GameRenderer_nativeDestroy(JNIEnv* env, jclass renderer);
}
