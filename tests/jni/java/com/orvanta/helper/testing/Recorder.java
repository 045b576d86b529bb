package com.orvanta.helper.testing;

import java.util.ArrayList;
import java.util.List;

/** Writes down each call the game makes of the host classes, as "method(arg, arg)". */
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();

    private Recorder() {}

    public static synchronized void record(String method, Object... arguments) {
        StringBuilder call = new StringBuilder(method).append('(');
        for (int i = 0; i < arguments.length; i++) {
            call.append(i > 0 ? ", " : "").append(arguments[i]);
        }
        calls.add(call.append(')').toString());
    }

    /** The calls so far, oldest first; forgets them. */
    public static synchronized String[] take() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /** A host method asked to fail does so the way a broken host would. */
    public static void throwIfAsked(String argument) {
        if ("throw".equals(argument)) {
            throw new IllegalStateException("the host failed on purpose");
        }
    }
}
