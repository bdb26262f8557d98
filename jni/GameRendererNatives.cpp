// Depends on: jni.h; the platform glue, the Java shell access.
#include "GameRendererNatives.h"

#include "JavaShell.h"
#include "PhoneGame.h"

extern "C" {

// Forwards the Java renderer's native calls to the phone functions and keeps no state of its own.
// Strings, numbers and booleans are turned into C++ types here, while thread checks, queueing and
// the game's lifetime are left to PhoneGame. The function names follow JNI's
// Java_package_class_method pattern, so renaming the Java class, its package or a method breaks
// the binding.
JNIEXPORT jboolean JNICALL Java_org_marevelle_shell_GameRenderer_nativeSurfaceCreated(
    JNIEnv* env, jclass /*renderer*/, jstring assets, jstring data, jstring trace, jstring language,
    jlong seed, jint width, jint height, jboolean draw) {
    PhoneGameSettings settings;
    settings.assetsDirectory = JavaStringText(env, assets);
    settings.dataDirectory = JavaStringText(env, data);
    settings.traceFile = JavaStringText(env, trace);
    settings.language = JavaStringText(env, language);
    // The cast keeps all 64 bits, so a Java seed of -1 becomes the largest uint64_t; 0 makes
    // phone::surfaceCreated take a seed from the system.
    settings.seed = static_cast<uint64_t>(seed);
    settings.width = width;
    settings.height = height;
    settings.draw = draw == JNI_TRUE;
    return phone::surfaceCreated(settings) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_marevelle_shell_GameRenderer_nativeDrawFrame(JNIEnv* /*env*/,
                                                                                 jclass /*renderer*/) {
    return phone::drawFrame() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_marevelle_shell_GameRenderer_nativePause(JNIEnv* /*env*/,
                                                                             jclass /*renderer*/) {
    // JNI_FALSE also comes back when the call was only queued from another thread, before the
    // store has been written.
    return phone::pause() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_marevelle_shell_GameRenderer_nativeResume(JNIEnv* /*env*/,
                                                                          jclass /*renderer*/) {
    phone::resume();
}

JNIEXPORT void JNICALL Java_org_marevelle_shell_GameRenderer_nativeBackKey(JNIEnv* /*env*/,
                                                                           jclass /*renderer*/) {
    phone::backKey();
}

JNIEXPORT void JNICALL Java_org_marevelle_shell_GameRenderer_nativeTouch(JNIEnv* /*env*/, jclass /*renderer*/,
                                                                         jint phase, jfloat x, jfloat y) {
    // The phase goes on unchecked; phone::touch drops values outside 0 to 3.
    phone::touch(phase, x, y);
}

JNIEXPORT void JNICALL Java_org_marevelle_shell_GameRenderer_nativeDestroy(JNIEnv* /*env*/,
                                                                           jclass /*renderer*/) {
    phone::destroy();
}

}  // extern "C"
