// The game's way into the app's Java shell through JNI. The shell's Java VM is handed in once (by the
// library's JNI_OnLoad on Android, or by the desktop launcher when it starts a shell VM); without one
// every lookup fails and every call is a no-op. A failed lookup and every exception a Java method throws
// are cleared before control returns to the game, and every local reference is released.
// Every call is traced ("shell call ...", "shell callback ..."), VM or not, so a headless run shows
// what the game asked of the shell. Main thread only (the engine's thread, attached to the VM on first use).
// Depends on: jni.h; the engine trace.
#pragma once

#include <jni.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/log/TraceEvent.h"

// The shell's classes, in JNI form.
namespace shellclass {
inline constexpr const char* kMainActivity = "org/marevelle/shell/MainActivity";
inline constexpr const char* kBaseActivity = "org/marevelle/shell/BaseActivity";
inline constexpr const char* kGameSurfaceView = "org/marevelle/shell/GameSurfaceView";
inline constexpr const char* kJniBridge = "org/marevelle/shell/JniBridge";
inline constexpr const char* kVideoAdActivity = "org/marevelle/shell/VideoAdActivity";
inline constexpr const char* kAnalyticsBridge = "org/marevelle/shell/AnalyticsBridge";
}  // namespace shellclass

class JavaShell {
public:
    // The VM of the shell; null drops it (every call becomes a no-op).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment (attached on first use), or null without a VM.
    static JNIEnv* getEnv();
    // Clears a pending exception; true when there was one.
    static bool clearException(JNIEnv* env);
};

// Traces "shell call op=<operation> <arguments> java=<Class.method>" (no java= when the operation calls
// no Java method); callers trace before the lookup. Nothing is built when no one listens.
void TraceShellCall(std::string_view operation, std::initializer_list<engine::TraceArg> arguments = {},
                    const char* className = nullptr, const char* method = nullptr);
// Traces "shell callback op=<callback> <arguments>" for a call of the shell into the game.
void TraceShellCallback(std::string_view callback, std::initializer_list<engine::TraceArg> arguments = {});

// A JNI local reference, deleted when the holder goes.
template <class T>
class LocalRef {
public:
    LocalRef() = default;
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    LocalRef(LocalRef&& other) noexcept
        : env_(std::exchange(other.env_, nullptr)), ref_(std::exchange(other.ref_, nullptr)) {}
    LocalRef& operator=(LocalRef&& other) noexcept {
        std::swap(env_, other.env_);
        std::swap(ref_, other.ref_);
        return *this;
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() {
        if (env_ && ref_) env_->DeleteLocalRef(ref_);
    }
    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_ = nullptr;
    T ref_ = nullptr;
};

// A new Java string (UTF-8 text), or an empty reference when there is no VM or it could not be made.
LocalRef<jstring> NewJavaString(JNIEnv* env, std::string_view text);
// The UTF-8 text of a Java string ("" for a null string or one that cannot be read; nothing pending).
std::string JavaStringText(JNIEnv* env, jstring text);

// One static method of a shell class, looked up by name and signature when made.
class JavaStaticMethod {
public:
    JavaStaticMethod(const char* className, const char* name, const char* signature);
    bool found() const { return method_ != nullptr; }
    // Null when there is no VM.
    JNIEnv* env() const { return env_; }
    // Calls a method with no result; does nothing when the lookup failed.
    void callVoid(std::initializer_list<jvalue> args = {}) const;
    // Calls a method with an object result; an empty reference when the lookup failed or it threw.
    LocalRef<jobject> callObject(std::initializer_list<jvalue> args = {}) const;

private:
    JNIEnv* env_ = nullptr;
    LocalRef<jclass> class_;
    jmethodID method_ = nullptr;
    const char* name_;
};

// Calls a no-argument, no-result instance method on the object; nothing when it has no such method.
void CallJavaVoidMethod(JNIEnv* env, jobject object, const char* name, const char* signature);

// Argument helpers for the call lists.
inline jvalue JavaArg(jobject value) {
    jvalue arg;
    arg.l = value;
    return arg;
}
inline jvalue JavaArg(jint value) {
    jvalue arg;
    arg.i = value;
    return arg;
}
inline jvalue JavaBoolArg(bool value) {
    jvalue arg;
    arg.z = value ? JNI_TRUE : JNI_FALSE;
    return arg;
}
