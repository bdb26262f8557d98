// The JNI glue of the analytics wrapper: each function calls the static method of the same name on the
// shell's analytics bridge class, and logs under the tag "GoogleAnalyticsJni" when it cannot be found.
// Depends on: the Java shell access.
#pragma once

void setTrackerWithTrackingIdJni(const char* trackingId);
void sendScreenJni(const char* screenName);
void sendEventJni(const char* category, const char* action, const char* label, int value);
void setCustomDimensionJni(int index, const char* value);
void setTrackUncaughtExceptionsJni(bool track);
void setDispatchIntervalJni(int interval);
