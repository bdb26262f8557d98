package org.marevelle.shell;

import org.marevelle.testing.Recorder;

public class AnalyticsBridge {
    public static void setTrackerWithTrackingId(String trackingId) {
        Recorder.record("AnalyticsBridge.setTrackerWithTrackingId(" + trackingId + ")");
    }

    public static void sendScreen(String screenName) {
        Recorder.record("AnalyticsBridge.sendScreen(" + screenName + ")");
    }

    public static void sendEvent(String category, String action, String label, int value) {
        Recorder.record("AnalyticsBridge.sendEvent(" + category + "," + action + "," + label + "," + value + ")");
    }

    public static void setCustomDimension(int index, String value) {
        Recorder.record("AnalyticsBridge.setCustomDimension(" + index + "," + value + ")");
    }

    public static void setTrackUncaughtExceptions(boolean track) {
        Recorder.record("AnalyticsBridge.setTrackUncaughtExceptions(" + track + ")");
    }

    public static void setDispatchInterval(int interval) {
        Recorder.record("AnalyticsBridge.setDispatchInterval(" + interval + ")");
    }
}
