package org.marevelle.shell;

/** In a test build of the library: the autoplay plays every game started from now on. */
public final class StoryAutoplay {
    private StoryAutoplay() {}

    public static native void nativeInstall();
}
