package org.marevelle.shell;

public class GameSurfaceView {
    public static void multitouchon() {
        throw new IllegalStateException("GameSurfaceView fails");
    }

    public static void multitouchoff() {
        throw new IllegalStateException("GameSurfaceView fails");
    }
}
