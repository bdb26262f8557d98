// The game's side of the Java shell: static calls into the shell (promotion, advertisements, the
// language hand-off, the share sheet, the resume notice) and the handlers of the shell's native
// callbacks (banner view scaling, video-ad availability, share done). The game never waits for or
// learns the outcome of a call; without the shell every call does nothing.
// Main thread only: the shell must deliver its callbacks on the engine's thread.
// Depends on: the Java shell access, the engine (scene manager, actions, store, audio, message box).
#pragma once

#include <string_view>

class demoClass {
public:
    demoClass() = delete;

    // The shell's interstitial advertisement, through the application object.
    static void ShowFullScreenAd();
    static void ZELKPromotion_ShowMoreButton();
    static void ZELKPromotion_HideMoreButton();
    // The home-screen promotion popup on (true) or off (false).
    static void ZELKPromotion_ShowHomeScreenPopup(bool show);
    // Tells the shell the language; the shell is always given English ("13"), whatever the id.
    static void My_LanguageCodeIs(int languageId);
    // The share sheet for the saved screenshot "Image_Save.png".
    static void Open_Share_Sheet();
    // Tells the shell that the game has resumed.
    static void gameResumeCallback();
    static void Initialize_AdmobBanner();
    static void LoadZELKPromotion();
    static void Show_Banner();
    static void Hide_Banner();
    static void setMultiTouchOn(bool on);
    static void ShowAdColonyAd();
    // The stored "isAdColonyAdAvailable" flag (false when never stored).
    static bool isAdcolonyAdAvailable();
    // The shell reports that the game has resumed: clears isShare, resumes effects and music.
    static void ResumeGame();
    static void StartAnimation();
    static void StopAnimation();
    static void ConfigureAdColony();

    // Squeezes the running scene vertically to ScalePixels percent to make room for the banner.
    static void ScaleMyView_Global();

    // Handlers of the shell's native callbacks.
    // The banner size n as decimal text: ScalePixels = n + 1, then the view scaling. Text that is not a
    // whole decimal number, or an n whose ratio (n + 1) / 100 lies outside (0, 1], is logged and ignored.
    static void ScaleMyView(std::string_view text);
    // A video ad is ready (note the capital C: the query above is isAdcolonyAdAvailable).
    static void isAdColonyAdAvailable();
    static void AdColonyVideoShown();
    static void saveShareCallback();
};

// The screenshot the share sheet is opened with, in the writable directory.
inline constexpr const char* kShareImageFileName = "Image_Save.png";
