package com.orvanta.helper;

import com.orvanta.helper.testing.Recorder;

/** Lacks getSystemVersion. */
public final class HelperController {
    private HelperController() {}

    public static void openUrl(String url) {
        Recorder.record("openUrl", url);
    }
}
