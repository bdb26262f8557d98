package org.marevelle.shell;

public class BaseActivity {
    public static void showInterstitialAd() {
        throw new IllegalStateException("BaseActivity fails");
    }
}
