package com.orvanta.helper.ad;

public final class AdController {
    private AdController() {}

    public static native boolean getTestMode();

    public static native String getTestDeviceIDString();

    public static native void showInterstitialCallBack();

    public static native void closedInterstitialCallBack();
}
