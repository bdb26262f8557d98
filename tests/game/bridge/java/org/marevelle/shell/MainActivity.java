package org.marevelle.shell;

import org.marevelle.testing.Recorder;

public class MainActivity extends BaseActivity {
    private static final MainActivity instance = new MainActivity();

    public static MainActivity showMore() {
        Recorder.record("MainActivity.showMore()");
        return instance;
    }

    public static MainActivity hideMore() {
        Recorder.record("MainActivity.hideMore()");
        return instance;
    }

    public static MainActivity mainScreenTrue() {
        Recorder.record("MainActivity.mainScreenTrue()");
        return instance;
    }

    public static MainActivity mainScreenFalse() {
        Recorder.record("MainActivity.mainScreenFalse()");
        return instance;
    }

    public static void call_multilang(String languageId) {
        Recorder.record("MainActivity.call_multilang(" + languageId + ")");
    }

    public static MainActivity getAd() {
        Recorder.record("MainActivity.getAd()");
        return instance;
    }

    public void adshow() {
        Recorder.record("MainActivity.adshow()");
    }

    public void adhide() {
        Recorder.record("MainActivity.adhide()");
    }
}
