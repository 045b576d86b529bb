package com.orvanta.helper.testing;

import com.orvanta.helper.HelperController;
import com.orvanta.helper.ad.AdController;
import com.orvanta.helper.analytics.AnalyticsController;
import com.orvanta.helper.gamecenter.NativeUtils;
import com.orvanta.helper.iap.IAPHelper;
import com.orvanta.helper.twitter.TwitterHelper;

/** Calls every native method of the game once, as the host would. */
public final class NativeCaller {
    private NativeCaller() {}

    /** The answers of the natives that answer, as "name=value" lines. */
    public static String callEveryNative() {
        StringBuilder answers = new StringBuilder();
        answers.append("getIsADsEnabled=").append(HelperController.getIsADsEnabled()).append('\n');
        answers.append("getTestMode=").append(AdController.getTestMode()).append('\n');
        answers.append("getTestDeviceIDString=").append(AdController.getTestDeviceIDString()).append('\n');
        answers.append("getTwitterConsumerKey=").append(TwitterHelper.getTwitterConsumerKey()).append('\n');
        answers.append("getTwitterConsumerSecret=").append(TwitterHelper.getTwitterConsumerSecret()).append('\n');
        answers.append("getEnableAnalytics=").append(AnalyticsController.getEnableAnalytics()).append('\n');
        answers.append("getAnalyticsOptOut=").append(AnalyticsController.getAnalyticsOptOut()).append('\n');

        HelperController.nativeKeyUp(4);
        HelperController.nativeKeyUp(999);
        HelperController.policyDialogClick(1);
        HelperController.setFireTV(true);
        AdController.showInterstitialCallBack();
        AdController.closedInterstitialCallBack();
        NativeUtils.loginSucceeded();
        IAPHelper.setPrice("1", "0,99 \u20ac");
        IAPHelper.setPrice(null, "no product");
        IAPHelper.consumeEnd(true, "3");
        IAPHelper.consumeEnd(false, "6");
        IAPHelper.consumeEnd(true, null);
        return answers.toString();
    }
}
