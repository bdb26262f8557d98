package org.marevelle.shell;

import org.marevelle.testing.Recorder;

public class BaseActivity {
    public static void showInterstitialAd() {
        Recorder.record("BaseActivity.showInterstitialAd()");
    }
}
