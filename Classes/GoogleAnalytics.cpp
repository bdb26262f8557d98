// Depends on: the analytics JNI glue; the engine trace.
#include "GoogleAnalytics.h"

#include "GameTraceKinds.h"
#include "GoogleAnalyticsJni.h"
#include "engine/context/Context.h"

namespace {

// With or without the shell.
void traceAnalytics(const game_trace::Kind& kind, std::initializer_list<engine::TraceArg> fields) {
    // A null trace means nobody is listening, and the record is skipped; the calling method goes
    // on to its JNI function either way.
    if (engine::Trace* trace = engine::Context::listeningTrace()) trace->record(kind, fields);
}

}  // namespace

// The trace record comes first, so it exists even when the glue finds no Java method and drops the
// call. The character pointer is valid only while trackingId lives, which covers the whole JNI
// call.
void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId) {
    traceAnalytics(game_trace::kAnalyticsTracker, {{"id", trackingId}});
    setTrackerWithTrackingIdJni(trackingId.c_str());
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    traceAnalytics(game_trace::kAnalyticsScreen, {{"name", screenName}});
    sendScreenJni(screenName.c_str());
}

// The trace names the four fields in the same order as the JNI call, and value stays an int in
// both.
void GoogleAnalytics::sendEvent(const std::string& category, const std::string& action,
                                const std::string& label, int value) {
    traceAnalytics(game_trace::kAnalyticsEvent,
                   {{"category", category}, {"action", action}, {"label", label}, {"value", value}});
    sendEventJni(category.c_str(), action.c_str(), label.c_str(), value);
}

void GoogleAnalytics::setCustomDimension(int index, const std::string& value) {
    traceAnalytics(game_trace::kAnalyticsDimension, {{"index", index}, {"value", value}});
    setCustomDimensionJni(index, value.c_str());
}

void GoogleAnalytics::setTrackUncaughtExceptions(bool track) {
    traceAnalytics(game_trace::kAnalyticsExceptions, {{"track", track}});
    setTrackUncaughtExceptionsJni(track);
}

// The interval is passed on as given, with no range check on this side.
void GoogleAnalytics::setDispatchInterval(int interval) {
    traceAnalytics(game_trace::kAnalyticsDispatch, {{"interval", interval}});
    setDispatchIntervalJni(interval);
}
