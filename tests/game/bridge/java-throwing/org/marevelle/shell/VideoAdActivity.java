package org.marevelle.shell;

public class VideoAdActivity {
    public static void showAdColonyVideoAd() {
        throw new IllegalStateException("VideoAdActivity fails");
    }
}
