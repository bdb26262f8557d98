// Depends on: jni.h; the bridge, the Java shell access, the platform glue; the engine context and log.
#include "ShellCallbacks.h"

#include <string>

#include "JavaShell.h"
#include "PhoneGame.h"
#include "demoClass.h"
#include "engine/context/Context.h"
#include "engine/log/Log.h"

namespace {

// Brings the Java shell's callbacks into the game. Each JNI function passes its name and argument
// to fromShell, which picks the thread or drops the call; then the observer, if set, is told and
// DeliverShellCallback matches the name to a demoClass function. RegisterShellCallbacks ties the
// JNI functions to the Java bridge class and must succeed before a VM that did not load this
// library itself can call them.
ShellCallbackObserver& observer() {
    static ShellCallbackObserver instance;
    return instance;
}

void observeAndDeliver(const std::string& name, const std::string& argument) {
    // The observer hears of the callback before the game acts on it, and also of names that
    // DeliverShellCallback does not know.
    if (observer()) observer()(name, argument);
    DeliverShellCallback(name, argument);
}

// On a phone the callbacks act on the game on its render thread (one made on another thread waits for
// the next frame); with no game at all there is nothing to act on.
void fromShell(const std::string& name, const std::string& argument) {
    if (phone::running()) {
        // The lambda holds copies of both strings, because a queued call runs after the references
        // have gone.
        phone::onRenderThread(name.c_str(), [name, argument] { observeAndDeliver(name, argument); });
    } else if (!engine::Context::currentOrNull()) {
        engine::log("java shell: the callback %s arrived with no game running; dropped", name.c_str());
    } else {
        // A context without a phone game: the callback runs at once, on the thread that made it.
        observeAndDeliver(name, argument);
    }
}

}  // namespace

// Matches the exact name and returns false for an unknown one. Only ScaleMyView uses the argument.
// It does not switch threads, so the caller must already be on the game's thread.
bool DeliverShellCallback(const std::string& name, const std::string& argument) {
    if (name == "ScaleMyView") {
        demoClass::ScaleMyView(argument);
    } else if (name == "isAdColonyAdAvailable") {
        demoClass::isAdColonyAdAvailable();
    } else if (name == "AdColonyVideoShown") {
        demoClass::AdColonyVideoShown();
    } else if (name == "saveShareCallback") {
        demoClass::saveShareCallback();
    } else {
        return false;
    }
    return true;
}

// Replaces the previous observer; an empty function turns observing off.
void SetShellCallbackObserver(ShellCallbackObserver callback) {
    observer() = std::move(callback);
}

extern "C" {

JNIEXPORT void JNICALL Java_org_marevelle_shell_JniBridge_ScaleMyView(JNIEnv* env, jclass /*bridge*/,
                                                                      jstring size) {
    fromShell("ScaleMyView", JavaStringText(env, size));
}

JNIEXPORT void JNICALL Java_org_marevelle_shell_JniBridge_isAdColonyAdAvailable(JNIEnv* /*env*/,
                                                                                jclass /*bridge*/) {
    fromShell("isAdColonyAdAvailable", {});
}

JNIEXPORT void JNICALL Java_org_marevelle_shell_JniBridge_AdColonyVideoShown(JNIEnv* /*env*/,
                                                                             jclass /*bridge*/) {
    fromShell("AdColonyVideoShown", {});
}

JNIEXPORT void JNICALL Java_org_marevelle_shell_JniBridge_saveShareCallback(JNIEnv* /*env*/,
                                                                            jclass /*bridge*/) {
    fromShell("saveShareCallback", {});
}

}  // extern "C"

bool RegisterShellCallbacks(JNIEnv* env) {
    const LocalRef<jclass> bridge(env, env->FindClass(shellclass::kJniBridge));
    if (!bridge) {
        // FindClass leaves a Java exception pending when the class is missing, and it must be
        // cleared before further JNI calls.
        JavaShell::clearException(env);
        engine::log("java shell: no %s; its callbacks are not bound", shellclass::kJniBridge);
        return false;
    }
    // Names and signatures must match the Java declarations exactly: "(Ljava/lang/String;)V" takes
    // one String and returns nothing, "()V" takes nothing. A new callback needs an entry here, a
    // JNI function and a branch in DeliverShellCallback.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("ScaleMyView"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_org_marevelle_shell_JniBridge_ScaleMyView)},
        {const_cast<char*>("isAdColonyAdAvailable"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_org_marevelle_shell_JniBridge_isAdColonyAdAvailable)},
        {const_cast<char*>("AdColonyVideoShown"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_org_marevelle_shell_JniBridge_AdColonyVideoShown)},
        {const_cast<char*>("saveShareCallback"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_org_marevelle_shell_JniBridge_saveShareCallback)},
    };
    if (env->RegisterNatives(bridge.get(), methods, sizeof(methods) / sizeof(methods[0])) != JNI_OK) {
        JavaShell::clearException(env);
        engine::log("java shell: the callbacks of %s could not be bound", shellclass::kJniBridge);
        return false;
    }
    return true;
}
