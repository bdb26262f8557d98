package org.marevelle.shell;

import java.util.ArrayDeque;
import java.util.concurrent.CompletableFuture;

/**
 * The GL surface view: multi-touch on or off, and the render thread the game runs on. Every call into
 * the game is queued to that thread (queueEvent) and runs there before the next frame; pause waits
 * until the game has gone to the background, as a phone may end a paused app without a word.
 */
public class GameSurfaceView {
    public static void multitouchon() {
        BaseActivity.say("multi-touch on");
    }

    public static void multitouchoff() {
        BaseActivity.say("multi-touch off");
    }

    private final GameRenderer renderer;
    private final ArrayDeque<Runnable> events = new ArrayDeque<>();
    private final Thread thread;
    private boolean paused = false;
    private boolean exiting = false;
    private volatile long frames = 0;
    private volatile boolean finished = false;
    private volatile Throwable failure = null;
    private long frameIntervalNanos = 0;

    public GameSurfaceView(GameRenderer renderer) {
        this.renderer = renderer;
        this.thread = new Thread(this::renderLoop, "render");
    }

    /** The surface is ready: the render thread starts, makes the game and draws. */
    public void surfaceCreated() {
        thread.start();
    }

    /**
     * Frames at most every `nanos` (a phone's display paces them: 16,666,667 for 60 Hz); 0, the
     * default of this headless stand-in, draws them as fast as they come. Before the surface is made.
     */
    public void setFrameInterval(long nanos) {
        frameIntervalNanos = nanos;
    }

    /** Runs `event` on the render thread before its next frame. */
    public void queueEvent(Runnable event) {
        synchronized (events) {
            events.add(event);
            events.notifyAll();
        }
    }

    /** Pauses the game; returns once it is in the background: true when its store is on disk. */
    public boolean onPause() {
        CompletableFuture<Boolean> done = new CompletableFuture<>();
        queueEvent(() -> {
            paused = true;
            done.complete(renderer.onPause());
        });
        try {
            return done.get();
        } catch (Exception stopped) {
            return false;
        }
    }

    public void onResume() {
        queueEvent(() -> {
            paused = false;
            renderer.onResume();
        });
    }

    /** Ends the game on the render thread and waits for the thread to finish. */
    public void surfaceDestroyed() throws InterruptedException {
        queueEvent(() -> {
            renderer.onSurfaceDestroyed();
            exiting = true;
        });
        thread.join();
    }

    public GameRenderer getRenderer() {
        return renderer;
    }

    /** Frames drawn so far. */
    public long frames() {
        return frames;
    }

    /** True once the game has nothing more to draw (its frames end; events still run). */
    public boolean finished() {
        return finished;
    }

    /** What went wrong on the render thread (a native call that threw), or null. */
    public Throwable failure() {
        return failure;
    }

    private void renderLoop() {
        try {
            if (!renderer.onSurfaceCreated()) {
                failure = new IllegalStateException("the game did not start");
                finished = true;
            }
            long nextFrame = System.nanoTime();
            while (true) {
                Runnable event;
                synchronized (events) {
                    while (events.isEmpty() && !exiting) {
                        if (paused || finished) {
                            events.wait();
                            continue;
                        }
                        long early = nextFrame - System.nanoTime();
                        if (early <= 0) break;
                        events.wait(early / 1_000_000, (int) (early % 1_000_000));
                    }
                    event = events.poll();
                }
                if (event != null) {
                    event.run();
                    if (exiting) return;
                    continue;
                }
                if (!renderer.onDrawFrame()) finished = true;
                frames++;
                nextFrame = Math.max(nextFrame + frameIntervalNanos, System.nanoTime() - frameIntervalNanos);
            }
        } catch (Throwable thrown) {
            failure = thrown;
            finished = true;
        }
    }
}
