// Depends on: the Java shell access; the engine's system log.
#include "GoogleAnalyticsJni.h"

#include "JavaShell.h"
#include "engine/log/Log.h"

namespace {

// Carries analytics calls from C strings and numbers into static Java methods. Each function looks
// its method up anew, converts its text with the environment that lookup obtained, and makes a
// void call. The converted strings sit in LocalRef objects that outlive the call.
constexpr const char* kTag = "GoogleAnalyticsJni";

// The bridge's static method, or a logged failure (then the call is not made).
JavaStaticMethod findAnalyticsMethod(const char* name, const char* signature) {
    JavaStaticMethod method(shellclass::kAnalyticsBridge, name, signature);
    // The object is returned even when the lookup failed, so a caller has to test found() or rely
    // on callVoid, which tests it too.
    if (!method.found()) {
        engine::logSystem(engine::LogPriority::Debug, kTag, "Failed to find static method of %s", name);
    }
    return method;
}

}  // namespace

void setTrackerWithTrackingIdJni(const char* trackingId) {
    const JavaStaticMethod method = findAnalyticsMethod("setTrackerWithTrackingId", "(Ljava/lang/String;)V");
    // Leaving here avoids building a Java string for a call that cannot be made.
    if (!method.found()) return;
    const LocalRef<jstring> id = NewJavaString(method.env(), trackingId);
    method.callVoid({JavaArg(id.get())});
}

void sendScreenJni(const char* screenName) {
    engine::logSystem(engine::LogPriority::Debug, kTag, "called");
    const JavaStaticMethod method = findAnalyticsMethod("sendScreen", "(Ljava/lang/String;)V");
    if (!method.found()) return;
    const LocalRef<jstring> name = NewJavaString(method.env(), screenName);
    method.callVoid({JavaArg(name.get())});
}

void sendEventJni(const char* category, const char* action, const char* label, int value) {
    // The signature stands for three strings and an int with a void result. JNI reads the
    // arguments by it without checking, so the list below must keep this order and these types.
    const JavaStaticMethod method =
        findAnalyticsMethod("sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
    if (!method.found()) return;
    const LocalRef<jstring> categoryText = NewJavaString(method.env(), category);
    const LocalRef<jstring> actionText = NewJavaString(method.env(), action);
    const LocalRef<jstring> labelText = NewJavaString(method.env(), label);
    method.callVoid({JavaArg(categoryText.get()), JavaArg(actionText.get()), JavaArg(labelText.get()),
                     JavaArg(static_cast<jint>(value))});
}

void setCustomDimensionJni(int index, const char* value) {
    const JavaStaticMethod method = findAnalyticsMethod("setCustomDimension", "(ILjava/lang/String;)V");
    if (!method.found()) return;
    const LocalRef<jstring> valueText = NewJavaString(method.env(), value);
    method.callVoid({JavaArg(static_cast<jint>(index)), JavaArg(valueText.get())});
}

void setTrackUncaughtExceptionsJni(bool track) {
    // No found() test is needed: there is no string to build, and callVoid does nothing when the
    // lookup failed.
    findAnalyticsMethod("setTrackUncaughtExceptions", "(Z)V").callVoid({JavaBoolArg(track)});
}

void setDispatchIntervalJni(int interval) {
    findAnalyticsMethod("setDispatchInterval", "(I)V").callVoid({JavaArg(static_cast<jint>(interval))});
}
