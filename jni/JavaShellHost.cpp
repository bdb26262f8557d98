// Depends on: jni.h, libjvm; the library's entry points; the engine log.
#include "JavaShellHost.h"

#include <jni.h>

#include "MarevelleMain.h"
#include "engine/log/Log.h"

const char* DefaultJavaShellClassPath() {
    return MARVELLE_SHELL_JAR;
}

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
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &arguments) != JNI_OK) {
        engine::logError("java shell: the Java VM did not start (class path \"%s\")", classPath.c_str());
        return false;
    }
    started = vm;
    AttachJavaShell(vm);
    engine::log("java shell: started with class path \"%s\"", classPath.c_str());
    return true;
}
