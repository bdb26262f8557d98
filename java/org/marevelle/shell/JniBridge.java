package org.marevelle.shell;

/** The JNI bridge: the share sheet, the resume notice, and the game's native callbacks. */
public class JniBridge {
    public static void SaveImageAndroidJNI(String fileName) {
        BaseActivity.say("open the share sheet with " + fileName);
    }

    public static void gameResumeCallback() {
        BaseActivity.say("the game has resumed");
    }

    /** The banner is n pixels percent high: the game squeezes its scene to make room. */
    public static native void ScaleMyView(String size);

    public static native void isAdColonyAdAvailable();

    public static native void AdColonyVideoShown();

    public static native void saveShareCallback();
}
