package org.marevelle.shell;

/**
 * The main activity: the game's surface view and its lifecycle, cross-promotion controls, the banner
 * and the language hand-off. The lifecycle calls come on the main (UI) thread; each reaches the game
 * through the surface view's render thread.
 */
public class MainActivity extends BaseActivity {
    private static final MainActivity instance = new MainActivity();
    private GameSurfaceView surfaceView;

    public static MainActivity getInstance() {
        return instance;
    }

    /** Loads the game's library and makes the surface view; the game itself starts with the surface. */
    public void onCreate(String library, GameRenderer.Settings settings) {
        System.loadLibrary(library);
        surfaceView = new GameSurfaceView(new GameRenderer(settings));
    }

    public GameSurfaceView getSurfaceView() {
        return surfaceView;
    }

    /** The window's surface is ready. */
    public void onSurfaceReady() {
        surfaceView.surfaceCreated();
    }

    /** True when the game's store was on disk before this returned. */
    public boolean onPause() {
        return surfaceView.onPause();
    }

    public void onResume() {
        surfaceView.onResume();
    }

    public void onBackPressed() {
        surfaceView.queueEvent(() -> surfaceView.getRenderer().onBackKey());
    }

    public void onDestroy() throws InterruptedException {
        surfaceView.surfaceDestroyed();
    }

    public static MainActivity showMore() {
        say("show the \"more\" button");
        return instance;
    }

    public static MainActivity hideMore() {
        say("hide the \"more\" button");
        return instance;
    }

    public static MainActivity mainScreenTrue() {
        say("show the home-screen promotion popup");
        return instance;
    }

    public static MainActivity mainScreenFalse() {
        say("hide the home-screen promotion popup");
        return instance;
    }

    public static void call_multilang(String languageId) {
        say("the game speaks language " + languageId);
    }

    public static MainActivity getAd() {
        return instance;
    }

    public void adshow() {
        say("show the banner advertisement");
    }

    public void adhide() {
        say("hide the banner advertisement");
    }
}
