package com.orvanta.helper.testing;

/** Loads the game's natives for the classes of this class loader, as the Android host does. */
public final class NativeLibrary {
    private NativeLibrary() {}

    public static void load(String path) {
        System.load(path);
    }
}
