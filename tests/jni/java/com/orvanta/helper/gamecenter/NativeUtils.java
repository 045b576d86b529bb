package com.orvanta.helper.gamecenter;

import com.orvanta.helper.testing.Recorder;

public final class NativeUtils {
    private NativeUtils() {}

    public static void showLeaderboard(String leaderboardId) {
        Recorder.record("showLeaderboard", leaderboardId);
    }

    public static void submitScore(String leaderboardId, long score) {
        Recorder.record("submitScore", leaderboardId, score);
    }

    public static boolean isSignedIn() {
        Recorder.record("isSignedIn");
        return true;
    }

    public static void gameServicesSignIn() {
        Recorder.record("gameServicesSignIn");
    }

    public static void loadLeaderboardScore(String leaderboardId) {
        Recorder.record("loadLeaderboardScore", leaderboardId);
    }

    public static long getLeaderboardScore(String leaderboardId) {
        Recorder.record("getLeaderboardScore", leaderboardId);
        Recorder.throwIfAsked(leaderboardId);
        return 5_000_000_000L;
    }

    public static native void loginSucceeded();
}
