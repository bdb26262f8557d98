// Depends on: the Java shell access, the game application and globals; engine scene manager, actions,
// store, audio, log and message box.
#include "demoClass.h"

#include <charconv>
#include <string>

#include "GameApplication.h"
#include "GameGlobals.h"
#include "JavaShell.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Layer.h"
#include "engine/store/KeyValueStore.h"

namespace {

// Carries calls from the game to the Java shell and handles the callbacks that come back. A call
// to Java is traced first and then goes through the helper that fits the Java method's signature.
// Callbacks are traced too, and then write to the log, show a message, store a flag or rescale the
// scene. The ad flag in the key-value store links two callbacks to the getter
// isAdcolonyAdAvailable, and ScalePixels links ScaleMyView to ScaleMyView_Global, which has to run
// after it is set.
constexpr const char* kReturnsMainActivity = "()Lorg/marevelle/shell/MainActivity;";
constexpr const char* kNoArguments = "()V";
constexpr const char* kOneString = "(Ljava/lang/String;)V";
constexpr float kScaleSeconds = 0.5f;

// JNI finds a method by name and exact signature, so this helper fits only static methods that
// take nothing and return the activity. The returned object is not used.
void callMainActivity(const char* operation, const char* method,
                      std::initializer_list<engine::TraceArg> arguments = {}) {
    TraceShellCall(operation, arguments, shellclass::kMainActivity, method);
    JavaStaticMethod(shellclass::kMainActivity, method, kReturnsMainActivity).callObject();
}

// For static methods that take nothing and return void; a Java method with another signature would
// not be found.
void callStatic(const char* operation, const char* className, const char* method,
                std::initializer_list<engine::TraceArg> arguments = {}) {
    TraceShellCall(operation, arguments, className, method);
    JavaStaticMethod(className, method, kNoArguments).callVoid();
}

// The Java argument is traced as arg=.
void callWithString(const char* operation, std::initializer_list<engine::TraceArg> arguments,
                    const char* className, const char* method, std::string_view text) {
    // Traced before the lookup, so the call shows in the trace even when the Java method is
    // missing.
    TraceShellCall(operation, arguments, className, method);
    const JavaStaticMethod call(className, method, kOneString);
    if (!call.found()) return;
    // argument owns the Java string and has to live until callVoid returns, since get() only lends
    // the reference.
    const LocalRef<jstring> argument = NewJavaString(call.env(), text);
    if (!argument) return;
    call.callVoid({JavaArg(argument.get())});
}

// The banner object of the main activity, then one of its no-argument methods.
void callOnBanner(const char* operation, const char* method) {
    TraceShellCall(operation, {{"then", method}}, shellclass::kMainActivity, "getAd");
    const LocalRef<jobject> banner =
        JavaStaticMethod(shellclass::kMainActivity, "getAd", kReturnsMainActivity).callObject();
    // Without a banner object nothing is called, though the trace line has already been written.
    if (banner) CallJavaVoidMethod(JavaShell::getEnv(), banner.get(), method, kNoArguments);
}

// n when the whole text is a decimal integer (an optional sign, then digits).
bool parseWholeNumber(std::string_view text, int* n) {
    // std::from_chars accepts a leading minus but not a plus, so the plus is taken off by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Catches an empty text and a lone "+".
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *n);
    // Both tests are needed: "12px" parses as 12 without an error but stops before the end, while
    // a number too large for int reports an error.
    return error == std::errc() && end == text.data() + text.size();
}

void storeFlag(const char* key, bool value) {
    engine::KeyValueStore& store = engine::context().store();
    store.setBoolForKey(key, value);
    // Flushed with each change instead of waiting for a later write.
    store.flush();
}

}  // namespace

void demoClass::ShowFullScreenAd() {
    // The cast gives null when there is no application or it is of another type, and the request
    // is then dropped.
    if (auto* application = dynamic_cast<GameApplication*>(engine::Application::getInstance())) {
        application->ShowFullScreenAd();
    }
}

void demoClass::ZELKPromotion_ShowMoreButton() {
    callMainActivity("ZELKPromotion_ShowMoreButton", "showMore");
}

void demoClass::ZELKPromotion_HideMoreButton() {
    callMainActivity("ZELKPromotion_HideMoreButton", "hideMore");
}

// The flag picks which Java method is called; it is not passed as an argument and appears only in
// the trace.
void demoClass::ZELKPromotion_ShowHomeScreenPopup(bool show) {
    callMainActivity("ZELKPromotion_ShowHomeScreenPopup", show ? "mainScreenTrue" : "mainScreenFalse",
                     {{"show", show}});
}

// languageId reaches the trace but not Java.
void demoClass::My_LanguageCodeIs(int languageId) {
    // The shell works in English only, so it is always told 13.
    const std::string code = engine::formatString("%d", 13);
    callWithString("My_LanguageCodeIs", {{"id", languageId}, {"arg", code}}, shellclass::kMainActivity,
                   "call_multilang", code);
}

// Java is given the file name, not the picture's data.
void demoClass::Open_Share_Sheet() {
    callWithString("Open_Share_Sheet", {{"arg", kShareImageFileName}}, shellclass::kJniBridge,
                   "SaveImageAndroidJNI", kShareImageFileName);
}

void demoClass::gameResumeCallback() {
    callStatic("gameResumeCallback", shellclass::kJniBridge, "gameResumeCallback");
}

// Writes a trace line and calls nothing in Java.
void demoClass::Initialize_AdmobBanner() {
    TraceShellCall("Initialize_AdmobBanner");
}

void demoClass::LoadZELKPromotion() {
    TraceShellCall("LoadZELKPromotion");
}

void demoClass::Show_Banner() {
    callOnBanner("Show_Banner", "adshow");
}

void demoClass::Hide_Banner() {
    callOnBanner("Hide_Banner", "adhide");
}

void demoClass::setMultiTouchOn(bool on) {
    callStatic("setMultiTouchOn", shellclass::kGameSurfaceView, on ? "multitouchon" : "multitouchoff",
               {{"on", on}});
}

void demoClass::ShowAdColonyAd() {
    callStatic("ShowAdColonyAd", shellclass::kVideoAdActivity, "showAdColonyVideoAd");
}

// Reads the stored flag and does not ask Java, so the answer is as of the last ad callback.
bool demoClass::isAdcolonyAdAvailable() {
    return engine::context().store().getBoolForKey(storekey::kIsAdColonyAdAvailable);
}

void demoClass::ResumeGame() {
    engine::log("Setting ResumeGame");
    isShare = false;
    engine::AudioEngine& audio = engine::context().audio();
    audio.resumeAllEffects();
    audio.resumeBackgroundMusic();
}

void demoClass::StartAnimation() {}

void demoClass::StopAnimation() {}

void demoClass::ConfigureAdColony() {}

// Works from ScalePixels, a percentage of full height, and squeezes the running scene vertically
// while its width stays at scale 1.
void demoClass::ScaleMyView_Global() {
    engine::Scene* scene = engine::context().sceneManager().getRunningScene();
    if (!scene) {
        engine::log("ScaleMyView: no running scene; nothing scaled");
        return;
    }
    scene->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    // A ScalePixels of 90 gives a ratio of 0.9.
    const float ratio = ScalePixels / 100.0f;
    engine::log("Scale : %f", static_cast<double>(ratio));
    // A banner at the bottom keeps the scene's top edge in place; one at the top keeps its bottom edge.
    const bool bannerAtBottom = engine::context().store().getBoolForKey(storekey::kAdGravityBottom);
    scene->setAnchorPoint(bannerAtBottom ? engine::Vec2(0.5f, 1.0f) : engine::Vec2(0.5f, 0.0f));
    // At the wanted height already: the anchor has been updated, but nothing is animated or
    // stored.
    if (scene->getScaleY() == ratio) return;
    // Each animation starts from full height, so going from 0.9 to 0.8 runs from 1 to 0.8.
    scene->setScaleY(1.0f);
    scene->runAction(engine::ScaleTo::create(kScaleSeconds, 1.0f, ratio));
    engine::KeyValueStore& store = engine::context().store();
    // Stored when the animation starts, so the saved value is the target and not a height in
    // between.
    store.setFloatForKey(storekey::kScaleRatio, ratio);
    store.flush();
}

// Called with the text "89", it parses 89, sets ScalePixels to 90 and has the scene scaled to 0.9.
// A rejected text leaves both ScalePixels and the scene as they were.
void demoClass::ScaleMyView(std::string_view text) {
    TraceShellCallback("ScaleMyView", {{"text", text}});
    int n = 0;
    if (!parseWholeNumber(text, &n)) {
        // The length is passed along because a string_view need not end in a zero byte.
        engine::logError("ScaleMyView: \"%.*s\" is not a whole number; ignored",
                         static_cast<int>(text.size()), text.data());
        return;
    }
    // A ratio outside (0, 1] would flip or stretch the scene instead of making room for the banner.
    if (n < 0 || n > 99) {
        engine::logError("ScaleMyView: %d gives a scale outside (0, 1]; ignored", n);
        return;
    }
    // The number is one less than the percentage, so the limits 0 and 99 give ratios of 0.01 and
    // 1.
    ScalePixels = static_cast<float>(n + 1);
    ScaleMyView_Global();
    // Logs the number as received, not the percentage made from it.
    engine::log("%d View Scale", n);
}

// Differs from isAdcolonyAdAvailable only in the capital C: this one is the callback that sets the
// flag, the other reads it.
void demoClass::isAdColonyAdAvailable() {
    TraceShellCallback("isAdColonyAdAvailable");
    engine::showMessageBox("AdColony ad Available", "AdColony ad Available");
    storeFlag(storekey::kIsAdColonyAdAvailable, true);
}

// Clears the flag, so the getter answers false until the next isAdColonyAdAvailable callback.
void demoClass::AdColonyVideoShown() {
    TraceShellCallback("AdColonyVideoShown");
    engine::showMessageBox("AdColony Video Compelte", "AdColony Video Compelte");
    storeFlag(storekey::kIsAdColonyAdAvailable, false);
}

// Does not touch isShare, which ResumeGame clears.
void demoClass::saveShareCallback() {
    TraceShellCallback("saveShareCallback");
    engine::log("Sharing Done");
}
