// Screen reports and the other analytics calls of the shell's analytics bridge. Every operation
// forwards its arguments unchanged to the JNI glue; the game never learns the outcome. Each call is
// traced first ("analytics screen name=...", "analytics tracker id=...", event, dimension, exceptions,
// dispatch), with or without the shell.
// Depends on: the analytics JNI glue.
#pragma once

#include <string>

class GoogleAnalytics {
public:
    GoogleAnalytics() = delete;

    static void setTrackerWithTrackingId(const std::string& trackingId);
    static void sendScreen(const std::string& screenName);
    static void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                          int value);
    static void setCustomDimension(int index, const std::string& value);
    static void setTrackUncaughtExceptions(bool track);
    static void setDispatchInterval(int interval);
};
