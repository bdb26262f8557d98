package org.marevelle.shell;

/**
 * The surface view's renderer: the library's native side, called on the render thread only. The game is
 * made when the surface is, runs one frame per draw call and ends when the activity is destroyed.
 */
public class GameRenderer {
    /** What the game is started with (the app's folders, the surface and the run's seed). */
    public static final class Settings {
        public String assetsDirectory = "";
        public String dataDirectory = "";
        public String traceFile = "";
        public String language = "";
        public long seed = 0;
        public int width = 1024;
        public int height = 768;
        public boolean draw = false;
    }

    private final Settings settings;

    public GameRenderer(Settings settings) {
        this.settings = settings;
    }

    boolean onSurfaceCreated() {
        return nativeSurfaceCreated(settings.assetsDirectory, settings.dataDirectory, settings.traceFile,
                settings.language, settings.seed, settings.width, settings.height, settings.draw);
    }

    /** False once the game has nothing more to draw. */
    boolean onDrawFrame() {
        return nativeDrawFrame();
    }

    /** True when the game's store is on disk. */
    boolean onPause() {
        return nativePause();
    }

    void onResume() {
        nativeResume();
    }

    void onBackKey() {
        nativeBackKey();
    }

    /** phase 0 down, 1 moved, 2 up, 3 cancelled; surface pixels, origin top left. */
    void onTouch(int phase, float x, float y) {
        nativeTouch(phase, x, y);
    }

    void onSurfaceDestroyed() {
        nativeDestroy();
    }

    static native boolean nativeSurfaceCreated(String assets, String data, String trace, String language,
            long seed, int width, int height, boolean draw);

    static native boolean nativeDrawFrame();

    static native boolean nativePause();

    static native void nativeResume();

    static native void nativeBackKey();

    static native void nativeTouch(int phase, float x, float y);

    static native void nativeDestroy();
}
