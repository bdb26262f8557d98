// Depends on: jni.h, libjvm (opened when a shell is started, so a run without one never loads it); the
// library's entry points; the engine log.
#include "JavaShellHost.h"

#include <dlfcn.h>
#include <jni.h>

#include "MarevelleMain.h"
#include "engine/log/Log.h"

const char* DefaultJavaShellClassPath() {
    return MARVELLE_SHELL_JAR;
}

namespace {

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);

// The VM's entry point from the JDK the shell was built with; the library stays loaded for good.
CreateJavaVm openJvm() {
    void* library = dlopen(MARVELLE_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        engine::logError("java shell: cannot load the Java VM \"%s\": %s", MARVELLE_JVM_LIBRARY, dlerror());
        return nullptr;
    }
    auto create = reinterpret_cast<CreateJavaVm>(dlsym(library, "JNI_CreateJavaVM"));
    if (!create) engine::logError("java shell: \"%s\" has no JNI_CreateJavaVM", MARVELLE_JVM_LIBRARY);
    return create;
}

}  // namespace

bool StartJavaShell(const std::string& classPath) {
    static JavaVM* started = nullptr;
    if (started) {
        engine::logError("java shell: a Java VM is already running; the class path \"%s\" is not used",
                         classPath.c_str());
        return true;
    }
    std::string classPathOption = "-Djava.class.path=" + classPath;
    // -Xrs leaves the process's signal handlers (the engine's and the sanitizers') alone; the shell only
    // relays calls, so a small serial heap does.
    JavaVMOption options[] = {{classPathOption.data(), nullptr},
                              {const_cast<char*>("-Xrs"), nullptr},
                              {const_cast<char*>("-Xmx64m"), nullptr},
                              {const_cast<char*>("-XX:+UseSerialGC"), nullptr}};
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    arguments.nOptions = sizeof(options) / sizeof(options[0]);
    arguments.options = options;
    arguments.ignoreUnrecognized = JNI_FALSE;
    const CreateJavaVm create = openJvm();
    if (!create) return false;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (create(&vm, reinterpret_cast<void**>(&env), &arguments) != JNI_OK) {
        engine::logError("java shell: the Java VM did not start (class path \"%s\")", classPath.c_str());
        return false;
    }
    started = vm;
    AttachJavaShell(vm);
    engine::log("java shell: started with class path \"%s\"", classPath.c_str());
    return true;
}
