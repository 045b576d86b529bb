package com.orvanta.engine;

import com.orvanta.helper.testing.Recorder;

public final class EngineHelper {
    private EngineHelper() {}

    public static String getCurrentLanguage() {
        Recorder.record("getCurrentLanguage");
        return "pt_BR";
    }
}
