package com.orvanta.helper;

import com.orvanta.helper.testing.Recorder;

public final class HelperController {
    private HelperController() {}

    public static int getSystemVersion() {
        Recorder.record("getSystemVersion");
        return 21;
    }

    public static void openUrl(String url) {
        Recorder.record("openUrl", url);
    }

    public static native void nativeKeyUp(int androidKeyCode);

    public static native void setFireTV(boolean isFireTV);

    public static native void policyDialogClick(int answer);

    public static native boolean getIsADsEnabled();
}
