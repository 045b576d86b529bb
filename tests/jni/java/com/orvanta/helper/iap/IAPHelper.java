package com.orvanta.helper.iap;

import com.orvanta.helper.testing.Recorder;

public final class IAPHelper {
    private IAPHelper() {}

    public static void purchase(String productId) {
        Recorder.record("purchase", productId);
    }

    public static void queryPrice() {
        Recorder.record("queryPrice");
    }

    public static native void consumeEnd(boolean success, String productId);

    public static native void setPrice(String productId, String price);
}
