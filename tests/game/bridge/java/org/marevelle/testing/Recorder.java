package org.marevelle.testing;

import java.util.ArrayList;
import java.util.List;

/** What the shell doubles were asked, in order; a double can be told to throw on its next call. */
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();
    private static boolean throwOnNext = false;

    private Recorder() {}

    public static void record(String call) {
        calls.add(call);
        if (throwOnNext) {
            throwOnNext = false;
            throw new IllegalStateException("the shell double threw in " + call);
        }
    }

    /** The calls since the last take, one per line. */
    public static String take() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static void throwOnNextCall() {
        throwOnNext = true;
    }
}
