package org.marevelle.shell;

import java.util.ArrayList;
import java.util.List;

/** Every call the game made into the shell, as "Class.method", in order (for whoever watches the shell). */
public final class ShellCalls {
    private static final List<String> calls = new ArrayList<>();
    private static final StackWalker walker = StackWalker.getInstance();

    private ShellCalls() {}

    /** Records the shell method that called BaseActivity.say. */
    static void record() {
        String caller = walker.walk(frames -> frames.skip(2).findFirst()
                .map(frame -> simpleName(frame.getClassName()) + "." + frame.getMethodName())
                .orElse("?"));
        synchronized (calls) {
            calls.add(caller);
        }
    }

    public static List<String> all() {
        synchronized (calls) {
            return new ArrayList<>(calls);
        }
    }

    private static String simpleName(String className) {
        return className.substring(className.lastIndexOf('.') + 1);
    }
}
