package com.orvanta.helper.notification;

import com.orvanta.helper.testing.Recorder;

public final class NotificationHelper {
    private NotificationHelper() {}

    public static void notifycation() {
        Recorder.record("notifycation");
    }

    public static void cancelNotification() {
        Recorder.record("cancelNotification");
    }

    public static void setNotifyMessages(String first, String second, String third, String fourth) {
        Recorder.record("setNotifyMessages", first, second, third, fourth);
    }

    public static void setNotifyTime(long first, long second, long third, long fourth) {
        Recorder.record("setNotifyTime", first, second, third, fourth);
    }
}
