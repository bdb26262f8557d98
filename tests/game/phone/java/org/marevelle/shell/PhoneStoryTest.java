package org.marevelle.shell;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The whole story as a phone plays it: the library loaded by this VM, the game on the surface view's
 * render thread (paced at 2 ms a frame, so that this thread can follow the scenes), the autoplay
 * touching as a child would, and the lifecycle from this main thread: a pause and resume on the splash,
 * then for every screen the game reports one at once (while the transition into it runs) and one 90
 * frames later (in the scene itself); a shell callback made from this thread, callbacks before the
 * surface and after destroy. Checks the milestones in the trace, that the Java side saw every shell call the game
 * traced, that every pause had the store on disk, and that no native call left an exception behind.
 * Exit status 0 when all hold; each failure is one line on stderr.
 */
public final class PhoneStoryTest {
    private static final List<String> failures = new ArrayList<>();

    private PhoneStoryTest() {}

    public static void main(String[] args) throws Exception {
        GameRenderer.Settings settings = new GameRenderer.Settings();
        String library = "marevelle_autoplay";
        for (int i = 0; i + 1 < args.length; i += 2) {
            switch (args[i]) {
                case "--library" -> library = args[i + 1];
                case "--assets" -> settings.assetsDirectory = args[i + 1];
                case "--data-dir" -> settings.dataDirectory = args[i + 1];
                case "--trace" -> settings.traceFile = args[i + 1];
                case "--seed" -> settings.seed = Long.parseLong(args[i + 1]);
                default -> throw new IllegalArgumentException("unknown argument " + args[i]);
            }
        }
        MainActivity activity = MainActivity.getInstance();
        activity.onCreate(library, settings);
        // A second load of the same library is the VM's no-op; callbacks with no game are dropped.
        System.loadLibrary(library);
        JniBridge.ScaleMyView("89");
        StoryAutoplay.nativeInstall();

        GameSurfaceView view = activity.getSurfaceView();
        view.setFrameInterval(2_000_000);
        activity.onSurfaceReady();
        activity.onResume();
        int pauses = 0;
        waitForFrames(view, 30);
        pauses += pauseAndResume(activity);
        int screensSeen = 0;
        long inSceneAt = -1;
        final long deadline = System.nanoTime() + 240_000_000_000L;
        while (!view.finished()) {
            int screens = count(ShellCalls.all(), "AnalyticsBridge.sendScreen");
            if (screens > screensSeen) {
                screensSeen = screens;
                pauses += pauseAndResume(activity);
                inSceneAt = view.frames() + 90;
                // A callback made on this thread waits for the render thread's next frame.
                if (screensSeen == 1) JniBridge.ScaleMyView("0");
            }
            if (inSceneAt >= 0 && view.frames() >= inSceneAt) {
                inSceneAt = -1;
                pauses += pauseAndResume(activity);
            }
            if (System.nanoTime() > deadline) {
                fail("the story did not end within 240 s (" + view.frames() + " frames)");
                break;
            }
            Thread.sleep(1);
        }
        activity.onDestroy();
        JniBridge.isAdColonyAdAvailable();

        if (view.failure() != null) fail("the render thread stopped: " + view.failure());
        check(pauses == 11, "pauses: " + pauses + " of 11 (the splash and two for each of five screens)");
        checkTrace(Path.of(settings.traceFile), ShellCalls.all(), pauses);
        if (failures.isEmpty()) {
            System.out.println("PhoneStoryTest: the story played to the end in " + view.frames() + " frames, "
                    + pauses + " pauses");
            System.exit(0);
        }
        for (String failure : failures) System.err.println("PhoneStoryTest: " + failure);
        System.exit(1);
    }

    private static int pauseAndResume(MainActivity activity) {
        check(activity.onPause(), "the store was not on disk when pause returned");
        activity.onResume();
        return 1;
    }

    private static void waitForFrames(GameSurfaceView view, long frames) throws InterruptedException {
        while (view.frames() < frames && !view.finished()) Thread.sleep(1);
    }

    private static void checkTrace(Path traceFile, List<String> javaCalls, int pauses) throws Exception {
        List<String> lines = Files.readAllLines(traceFile);
        List<String> scenes = new ArrayList<>();
        List<String> tracedCalls = new ArrayList<>();
        List<String> scenesPaused = new ArrayList<>();
        int tasks = 0, paused = 0, resumed = 0, screens = 0, callbacks = 0;
        Pattern scene = Pattern.compile("scene replaced scene=(\\S+)");
        Pattern call = Pattern.compile("shell call .* java=(\\S+)$");
        for (String line : lines) {
            Matcher m = scene.matcher(line);
            if (m.find()) scenes.add(m.group(1));
            m = call.matcher(line);
            if (m.find()) tracedCalls.add(m.group(1));
            if (line.contains("game task done")) tasks++;
            if (line.contains("phone pause stored=true")) {
                paused++;
                if (!scenes.isEmpty() && !scenesPaused.contains(scenes.get(scenes.size() - 1)))
                    scenesPaused.add(scenes.get(scenes.size() - 1));
            }
            if (line.contains("phone resume")) resumed++;
            if (line.contains("analytics screen")) screens++;
            if (line.contains("shell callback op=ScaleMyView")) callbacks++;
        }
        List<String> story = List.of("SplashScreen", "Main_Screen", "Phase1_TelephoneView", "ivra_hospital_outer",
                "Phase3_OperationRoomView", "Brith_care");
        check(scenes.equals(story), "scenes " + scenes + ", not " + story);
        check(tasks == 12, "tasks done: " + tasks + " of 12");
        check(lines.stream().anyMatch(l -> l.contains("game task done task=bed step=10")), "the baby never went to bed");
        check(paused == pauses && resumed == pauses,
                "the trace shows " + paused + " pauses and " + resumed + " resumes, not " + pauses);
        check(scenesPaused.equals(story), "paused in " + scenesPaused + ", not in every scene of " + story);
        check(callbacks == 1, "ScaleMyView reached the game " + callbacks + " times, not once");
        List<String> javaSide = javaCalls.stream().filter(c -> !c.startsWith("AnalyticsBridge.")).toList();
        check(javaSide.equals(tracedCalls), "the shell saw " + javaSide + " but the game traced " + tracedCalls);
        check(count(javaCalls, "AnalyticsBridge.sendScreen") == screens,
                "the shell saw " + count(javaCalls, "AnalyticsBridge.sendScreen") + " screens, the trace " + screens);
    }

    private static int count(List<String> calls, String name) {
        return (int) calls.stream().filter(name::equals).count();
    }

    private static void check(boolean holds, String failure) {
        if (!holds) fail(failure);
    }

    private static void fail(String failure) {
        failures.add(failure);
    }
}
