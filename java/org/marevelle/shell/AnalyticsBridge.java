package org.marevelle.shell;

/** The analytics bridge: screen reports and events for the analytics service. */
public class AnalyticsBridge {
    public static void setTrackerWithTrackingId(String trackingId) {
        BaseActivity.say("analytics tracker " + trackingId);
    }

    public static void sendScreen(String screenName) {
        BaseActivity.say("analytics screen \"" + screenName + "\"");
    }

    public static void sendEvent(String category, String action, String label, int value) {
        BaseActivity.say("analytics event " + category + " / " + action + " / " + label + " = " + value);
    }

    public static void setCustomDimension(int index, String value) {
        BaseActivity.say("analytics dimension " + index + " = " + value);
    }

    public static void setTrackUncaughtExceptions(boolean track) {
        BaseActivity.say("analytics tracks uncaught exceptions: " + track);
    }

    public static void setDispatchInterval(int interval) {
        BaseActivity.say("analytics dispatch interval " + interval);
    }
}
