package org.marevelle.shell;

/** The base activity: owns the full-screen (interstitial) advertisement. */
public class BaseActivity {
    static void say(String what) {
        ShellCalls.record();
        System.out.println("shell: " + what);
        System.out.flush();
    }

    public static void showInterstitialAd() {
        say("show the interstitial advertisement");
    }
}
