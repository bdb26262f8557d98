package org.marevelle.shell;

/** The GL surface view: multi-touch on or off. */
public class GameSurfaceView {
    public static void multitouchon() {
        BaseActivity.say("multi-touch on");
    }

    public static void multitouchoff() {
        BaseActivity.say("multi-touch off");
    }
}
