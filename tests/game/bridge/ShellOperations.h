// The whole list of calls the game makes into the Java shell, for tests that check each one behaves.
#pragma once

#include <string>

#include "GoogleAnalytics.h"
#include "demoClass.h"

namespace bridge_test {

// Every call the game makes into the shell's bridge and main activity, once each.
inline void CallEveryBridgeOperation() {
    demoClass::ShowFullScreenAd();
    demoClass::ZELKPromotion_ShowMoreButton();
    demoClass::ZELKPromotion_HideMoreButton();
    demoClass::ZELKPromotion_ShowHomeScreenPopup(true);
    demoClass::ZELKPromotion_ShowHomeScreenPopup(false);
    demoClass::My_LanguageCodeIs(19);
    demoClass::Open_Share_Sheet();
    demoClass::gameResumeCallback();
    demoClass::Show_Banner();
    demoClass::Hide_Banner();
    demoClass::setMultiTouchOn(true);
    demoClass::setMultiTouchOn(false);
    demoClass::ShowAdColonyAd();
}

// Every analytics call, once each.
inline void CallEveryAnalyticsOperation(const std::string& trackingId) {
    GoogleAnalytics::setTrackerWithTrackingId(trackingId);
    GoogleAnalytics::sendScreen("Marevelle : Main_Screen");
    GoogleAnalytics::sendEvent("a", "b", "c", 1);
    GoogleAnalytics::setCustomDimension(1, "v");
    GoogleAnalytics::setTrackUncaughtExceptions(true);
    GoogleAnalytics::setDispatchInterval(30);
}

}  // namespace bridge_test
