// Depends on: jni.h; the engine log and trace.
#include "JavaShell.h"

#include <string>
#include <vector>

#include "GameTraceKinds.h"
#include "engine/context/Context.h"
#include "engine/log/Log.h"

namespace {

// Gives native code guarded access to Java. The stored VM yields an environment for the calling
// thread, and the string helpers and method lookups work through it. setJavaVM has to come first:
// until then getEnv returns null and static lookups find nothing, so calls through them do
// nothing. Pending Java exceptions are cleared on the way, because JNI allows hardly any calls
// while one is waiting.
JavaVM* shellVM = nullptr;

}  // namespace

void TraceShellCall(std::string_view operation, std::initializer_list<engine::TraceArg> arguments,
                    const char* className, const char* method) {
    engine::Trace* trace = engine::Context::listeningTrace();
    if (!trace) return;
    engine::TraceEvent event = engine::TraceEvent(game_trace::kShellCall).add("op", operation).add(arguments);
    if (className && method) {
        const std::string_view path(className);
        // Keeps what follows the last slash: "a/b/Shell" with method "show" is recorded as
        // "Shell.show". Without a slash the search gives npos, and npos + 1 wraps to 0, so the
        // whole name is kept.
        const std::string_view shortName = path.substr(path.find_last_of('/') + 1);
        event.add("java", std::string(shortName) + "." + method);
    }
    trace->record(event);
}

void TraceShellCallback(std::string_view callback, std::initializer_list<engine::TraceArg> arguments) {
    if (engine::Trace* trace = engine::Context::listeningTrace())
        trace->record(engine::TraceEvent(game_trace::kShellCallback).add("op", callback).add(arguments));
}

void JavaShell::setJavaVM(JavaVM* vm) {
    shellVM = vm;
}

JavaVM* JavaShell::getJavaVM() {
    return shellVM;
}

JNIEnv* JavaShell::getEnv() {
    if (!shellVM) return nullptr;
    JNIEnv* env = nullptr;
    const jint status = shellVM->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    // Only a detached thread can be helped by attaching; any other status, such as an unsupported
    // JNI version, ends in null.
    if (status != JNI_EDETACHED) return nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, other JDK headers as void**, hence the
    // two branches. The thread is not detached again here.
    if (shellVM->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
    if (shellVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
    return env;
}

bool JavaShell::clearException(JNIEnv* env) {
    // The result is true only if an exception was pending, which lets callers tell a throwing call
    // from a normal one.
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

LocalRef<jstring> NewJavaString(JNIEnv* env, std::string_view text) {
    if (!env) return {};
    // A string_view need not end in a zero byte, but NewStringUTF reads up to one; text after an
    // embedded zero is therefore lost.
    const std::string zeroTerminated(text);
    jstring string = env->NewStringUTF(zeroTerminated.c_str());
    // On failure the string is null and an exception is pending; clearing it lets the caller go on
    // with an empty reference.
    JavaShell::clearException(env);
    return {env, string};
}

std::string JavaStringText(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        JavaShell::clearException(env);
        return {};
    }
    // The copy must be made before the release, after which chars is no longer valid.
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

JavaStaticMethod::JavaStaticMethod(const char* className, const char* name, const char* signature)
    : env_(JavaShell::getEnv()), name_(name) {
    // Each early return leaves the method id unset, and the call functions then return without
    // calling Java.
    if (!env_) return;
    class_ = LocalRef<jclass>(env_, env_->FindClass(className));
    if (!class_) {
        JavaShell::clearException(env_);
        return;
    }
    method_ = env_->GetStaticMethodID(class_.get(), name, signature);
    if (!method_) JavaShell::clearException(env_);
}

void JavaStaticMethod::callVoid(std::initializer_list<jvalue> args) const {
    if (!found()) return;
    const std::vector<jvalue> values(args);
    env_->CallStaticVoidMethodA(class_.get(), method_, values.data());
    // An exception left pending here would break the next JNI call, so it is cleared and only
    // logged.
    if (JavaShell::clearException(env_)) engine::log("java shell: %s threw; ignored", name_);
}

LocalRef<jobject> JavaStaticMethod::callObject(std::initializer_list<jvalue> args) const {
    if (!found()) return {};
    const std::vector<jvalue> values(args);
    jobject result = env_->CallStaticObjectMethodA(class_.get(), method_, values.data());
    // The result of a call that threw must not be used, so an empty reference is returned instead.
    if (JavaShell::clearException(env_)) {
        engine::log("java shell: %s threw; ignored", name_);
        return {};
    }
    return {env_, result};
}

void CallJavaVoidMethod(JNIEnv* env, jobject object, const char* name, const char* signature) {
    if (!env || !object) return;
    const LocalRef<jclass> objectClass(env, env->GetObjectClass(object));
    // The lookup uses the object's own class, so no class name is needed. A missing method gives
    // null and a pending exception, which is cleared below.
    jmethodID method = objectClass ? env->GetMethodID(objectClass.get(), name, signature) : nullptr;
    if (!method) {
        JavaShell::clearException(env);
        return;
    }
    // No arguments are passed, so signature must describe a method without parameters that returns
    // void.
    env->CallVoidMethod(object, method);
    if (JavaShell::clearException(env)) engine::log("java shell: %s threw; ignored", name);
}
