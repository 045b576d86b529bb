package com.orvanta.helper.ad;

import com.orvanta.helper.testing.Recorder;

public final class AdHelper {
    private AdHelper() {}

    public static void showADBanner(String unit) {
        Recorder.record("showADBanner", unit);
        Recorder.throwIfAsked(unit);
    }

    public static void removeADBanner() {
        Recorder.record("removeADBanner");
    }

    public static void preloadADFullScreen(String unit) {
        Recorder.record("preloadADFullScreen", unit);
    }

    public static boolean isADFullScreenReady(String unit) {
        Recorder.record("isADFullScreenReady", unit);
        Recorder.throwIfAsked(unit);
        return true;
    }

    public static boolean showADFullScreen(String unit) {
        Recorder.record("showADFullScreen", unit);
        return true;
    }
}
