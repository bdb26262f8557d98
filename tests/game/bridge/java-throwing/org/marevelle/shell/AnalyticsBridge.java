package org.marevelle.shell;

public class AnalyticsBridge {
    public static void setTrackerWithTrackingId(String trackingId) {
        throw new IllegalStateException("AnalyticsBridge fails");
    }

    public static void sendScreen(String screenName) {
        throw new IllegalStateException("AnalyticsBridge fails");
    }

    public static void sendEvent(String category, String action, String label, int value) {
        throw new IllegalStateException("AnalyticsBridge fails");
    }

    public static void setCustomDimension(int index, String value) {
        throw new IllegalStateException("AnalyticsBridge fails");
    }

    public static void setTrackUncaughtExceptions(boolean track) {
        throw new IllegalStateException("AnalyticsBridge fails");
    }

    public static void setDispatchInterval(int interval) {
        throw new IllegalStateException("AnalyticsBridge fails");
    }
}
