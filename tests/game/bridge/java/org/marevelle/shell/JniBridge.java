package org.marevelle.shell;

import org.marevelle.testing.Recorder;

public class JniBridge {
    public static void SaveImageAndroidJNI(String fileName) {
        Recorder.record("JniBridge.SaveImageAndroidJNI(" + fileName + ")");
    }

    public static void gameResumeCallback() {
        Recorder.record("JniBridge.gameResumeCallback()");
    }

    public static native void ScaleMyView(String size);

    public static native void isAdColonyAdAvailable();

    public static native void AdColonyVideoShown();

    public static native void saveShareCallback();
}
