package org.marevelle.shell;

public class JniBridge {
    public static void SaveImageAndroidJNI(String fileName) {
        throw new IllegalStateException("JniBridge fails");
    }

    public static void gameResumeCallback() {
        throw new IllegalStateException("JniBridge fails");
    }

    public static native void ScaleMyView(String size);

    public static native void isAdColonyAdAvailable();

    public static native void AdColonyVideoShown();

    public static native void saveShareCallback();
}
