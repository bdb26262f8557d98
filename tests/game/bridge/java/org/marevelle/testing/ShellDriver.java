package org.marevelle.testing;

import org.marevelle.shell.JniBridge;

/** Plays the shell's side: calls the game's native callbacks as the Android shell would. */
public final class ShellDriver {
    private ShellDriver() {}

    public static void scaleMyView(String size) {
        JniBridge.ScaleMyView(size);
    }

    public static void videoAdAvailable() {
        JniBridge.isAdColonyAdAvailable();
    }

    public static void videoAdShown() {
        JniBridge.AdColonyVideoShown();
    }

    public static void shareDone() {
        JniBridge.saveShareCallback();
    }
}
