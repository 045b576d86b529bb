package com.orvanta.helper.analytics;

import com.orvanta.helper.testing.Recorder;

public final class AnalyticsController {
    private AnalyticsController() {}

    public static void dispatchActionEvent(String first, String category, String action, String label) {
        Recorder.record("dispatchActionEvent", first, category, action, label);
    }

    public static void dispatchActionEvent(String first, String category, String action, String label, long value) {
        Recorder.record("dispatchActionEvent", first, category, action, label, value);
    }

    public static void dispatchScreenEvent(String screenName) {
        Recorder.record("dispatchScreenEvent", screenName);
    }

    public static native boolean getEnableAnalytics();

    public static native boolean getAnalyticsOptOut();
}
