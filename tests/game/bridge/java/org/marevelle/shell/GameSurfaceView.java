package org.marevelle.shell;

import org.marevelle.testing.Recorder;

public class GameSurfaceView {
    public static void multitouchon() {
        Recorder.record("GameSurfaceView.multitouchon()");
    }

    public static void multitouchoff() {
        Recorder.record("GameSurfaceView.multitouchoff()");
    }
}
