package org.marevelle.shell;

/**
 * The desktop's stand-in for the phone's framework: in a plain `java` process it creates the main
 * activity, which loads the game's library, makes the surface (the render thread starts the game),
 * and delivers the lifecycle from this, the main thread, until the game has nothing more to draw or
 * the time is up; then it destroys the activity.
 *
 * java -Djava.library.path=DIR -cp marevelle-shell.jar org.marevelle.shell.ActivityHost
 *      --assets DIR --data-dir DIR [--trace FILE] [--seed N] [--seconds S] [--draw] [--library NAME]
 */
public final class ActivityHost {
    private ActivityHost() {}

    public static void main(String[] args) throws Exception {
        GameRenderer.Settings settings = new GameRenderer.Settings();
        String library = "marevelle";
        double seconds = 10;
        for (int i = 0; i < args.length; i++) {
            String value = i + 1 < args.length ? args[i + 1] : "";
            switch (args[i]) {
                case "--assets" -> { settings.assetsDirectory = value; i++; }
                case "--data-dir" -> { settings.dataDirectory = value; i++; }
                case "--trace" -> { settings.traceFile = value; i++; }
                case "--lang" -> { settings.language = value; i++; }
                case "--seed" -> { settings.seed = Long.parseLong(value); i++; }
                case "--seconds" -> { seconds = Double.parseDouble(value); i++; }
                case "--library" -> { library = value; i++; }
                case "--draw" -> settings.draw = true;
                default -> {
                    System.err.println("ActivityHost: unknown argument " + args[i]);
                    System.exit(2);
                }
            }
        }
        MainActivity activity = MainActivity.getInstance();
        activity.onCreate(library, settings);
        activity.onSurfaceReady();
        activity.onResume();
        GameSurfaceView view = activity.getSurfaceView();
        long frames = Math.round(seconds * 60);
        while (!view.finished() && view.frames() < frames) Thread.sleep(5);
        boolean stored = activity.onPause();
        activity.onDestroy();
        if (view.failure() != null) {
            view.failure().printStackTrace();
            System.exit(1);
        }
        System.exit(stored ? 0 : 1);
    }
}
