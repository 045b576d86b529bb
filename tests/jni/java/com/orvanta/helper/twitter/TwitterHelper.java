package com.orvanta.helper.twitter;

import com.orvanta.helper.testing.Recorder;

public final class TwitterHelper {
    private TwitterHelper() {}

    public static void sharedTwitter(String text, String picturePath, String link) {
        Recorder.record("sharedTwitter", text, picturePath, link);
    }

    public static void saveImageToSDCard(String path) {
        Recorder.record("saveImageToSDCard", path);
    }

    public static native String getTwitterConsumerKey();

    public static native String getTwitterConsumerSecret();
}
