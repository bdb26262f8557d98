// Depends on: the analytics JNI glue; the engine trace.
#include "GoogleAnalytics.h"

#include "GoogleAnalyticsJni.h"
#include "engine/context/Context.h"

namespace {

// "analytics <what> key=value ...", with or without the shell.
void traceAnalytics(const char* what, std::initializer_list<engine::TraceArg> fields) {
    if (engine::Trace* trace = engine::Context::listeningTrace())
        trace->record(engine::TraceEvent(std::string("analytics ") + what).add(fields));
}

}  // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId) {
    traceAnalytics("tracker", {{"id", trackingId}});
    setTrackerWithTrackingIdJni(trackingId.c_str());
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    traceAnalytics("screen", {{"name", screenName}});
    sendScreenJni(screenName.c_str());
}

void GoogleAnalytics::sendEvent(const std::string& category, const std::string& action,
                                const std::string& label, int value) {
    traceAnalytics("event", {{"category", category}, {"action", action}, {"label", label}, {"value", value}});
    sendEventJni(category.c_str(), action.c_str(), label.c_str(), value);
}

void GoogleAnalytics::setCustomDimension(int index, const std::string& value) {
    traceAnalytics("dimension", {{"index", index}, {"value", value}});
    setCustomDimensionJni(index, value.c_str());
}

void GoogleAnalytics::setTrackUncaughtExceptions(bool track) {
    traceAnalytics("exceptions", {{"track", track}});
    setTrackUncaughtExceptionsJni(track);
}

void GoogleAnalytics::setDispatchInterval(int interval) {
    traceAnalytics("dispatch", {{"interval", interval}});
    setDispatchIntervalJni(interval);
}
