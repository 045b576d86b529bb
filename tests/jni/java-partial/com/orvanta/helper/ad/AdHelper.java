package com.orvanta.helper.ad;

import com.orvanta.helper.testing.Recorder;

/** Lacks the full-screen methods; showADBanner has the wrong signature. */
public final class AdHelper {
    private AdHelper() {}

    public static void showADBanner(String unit, int position) {
        Recorder.record("showADBanner", unit, position);
    }

    public static void removeADBanner() {
        Recorder.record("removeADBanner");
    }
}
