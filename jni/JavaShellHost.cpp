// Depends on: jni.h, libdl (libjvm.so is opened at run time); the library's entry points; the engine log.
#include "JavaShellHost.h"

#include <dlfcn.h>

#include <cstdlib>

#include "MarevelleMain.h"
#include "engine/log/Log.h"

const char* DefaultJavaShellClassPath() {
    return MAREVELLE_SHELL_JAR;
}

std::string JavaVmLibraryPath() {
    const char* chosen = std::getenv("MAREVELLE_LIBJVM");
    return chosen && *chosen ? chosen : MAREVELLE_LIBJVM;
}

CreateJavaVmFunction OpenJavaVmLibrary(const std::string& path) {
    // RTLD_NODELETE: the VM's threads and handlers outlive any handle of ours.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library) {
        const char* reason = dlerror();
        engine::logError("java shell: cannot open the Java VM library \"%s\": %s", path.c_str(),
                         reason ? reason : "unknown reason");
        return nullptr;
    }
    void* entry = dlsym(library, "JNI_CreateJavaVM");
    if (!entry) {
        engine::logError("java shell: \"%s\" has no JNI_CreateJavaVM; not a Java VM library", path.c_str());
        dlclose(library);
        return nullptr;
    }
    return reinterpret_cast<CreateJavaVmFunction>(entry);
}

bool StartJavaShell(const std::string& classPath) {
    static JavaVM* started = nullptr;
    if (started) {
        engine::logError("java shell: a Java VM is already running; the class path \"%s\" is not used",
                         classPath.c_str());
        return true;
    }
    const CreateJavaVmFunction createJavaVm = OpenJavaVmLibrary(JavaVmLibraryPath());
    if (!createJavaVm) return false;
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
    if (createJavaVm(&vm, reinterpret_cast<void**>(&env), &arguments) != JNI_OK) {
        engine::logError("java shell: the Java VM did not start (class path \"%s\")", classPath.c_str());
        return false;
    }
    started = vm;
    AttachJavaShell(vm);
    engine::log("java shell: started with class path \"%s\"", classPath.c_str());
    return true;
}
