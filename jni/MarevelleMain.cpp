// Depends on: jni.h; the game application, the Java shell access, the native callbacks; the engine
// context and log.
#include "MarevelleMain.h"

#include "GameApplication.h"
#include "JavaShell.h"
#include "ShellCallbacks.h"
#include "engine/context/Context.h"
#include "engine/log/Log.h"

extern "C" engine::Application* marevelle_app_init(JNIEnv* /*env*/) {
    if (engine::Context* context = engine::Context::currentOrNull()) {
        context->log().setTag(kGameLogTag);
        context->setStoreFileName(kGameStoreFileName);
    }
    engine::logSystem(engine::LogPriority::Debug, "main", "marevelle_app_init: making the game application");
    return new GameApplication();
}

void AttachJavaShell(JavaVM* vm) {
    JavaShell::setJavaVM(vm);
    if (JNIEnv* env = JavaShell::getEnv()) RegisterShellCallbacks(env);
}

// Called by the VM that loads the library: the shell's VM from here on.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    AttachJavaShell(vm);
    return JNI_VERSION_1_6;
}
