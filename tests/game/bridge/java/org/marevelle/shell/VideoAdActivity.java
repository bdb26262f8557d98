package org.marevelle.shell;

import org.marevelle.testing.Recorder;

public class VideoAdActivity {
    public static void showAdColonyVideoAd() {
        Recorder.record("VideoAdActivity.showAdColonyVideoAd()");
    }
}
