// Depends on: the analytics JNI glue.
#include "GoogleAnalytics.h"

#include "GoogleAnalyticsJni.h"

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId) {
    setTrackerWithTrackingIdJni(trackingId.c_str());
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    sendScreenJni(screenName.c_str());
}

void GoogleAnalytics::sendEvent(const std::string& category, const std::string& action,
                                const std::string& label, int value) {
    sendEventJni(category.c_str(), action.c_str(), label.c_str(), value);
}

void GoogleAnalytics::setCustomDimension(int index, const std::string& value) {
    setCustomDimensionJni(index, value.c_str());
}

void GoogleAnalytics::setTrackUncaughtExceptions(bool track) {
    setTrackUncaughtExceptionsJni(track);
}

void GoogleAnalytics::setDispatchInterval(int interval) {
    setDispatchIntervalJni(interval);
}
