package org.marevelle.shell;

/** The video-ad activity: rewarded video advertisements. */
public class VideoAdActivity {
    public static void showAdColonyVideoAd() {
        BaseActivity.say("show a video advertisement");
    }
}
