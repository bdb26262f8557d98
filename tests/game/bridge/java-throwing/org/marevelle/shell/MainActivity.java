package org.marevelle.shell;

public class MainActivity extends BaseActivity {

    public static MainActivity showMore() {
        throw new IllegalStateException("MainActivity fails");
    }

    public static MainActivity hideMore() {
        throw new IllegalStateException("MainActivity fails");
    }

    public static MainActivity mainScreenTrue() {
        throw new IllegalStateException("MainActivity fails");
    }

    public static MainActivity mainScreenFalse() {
        throw new IllegalStateException("MainActivity fails");
    }

    public static void call_multilang(String languageId) {
        throw new IllegalStateException("MainActivity fails");
    }

    public static MainActivity getAd() {
        throw new IllegalStateException("MainActivity fails");
    }

    public void adshow() {
        throw new IllegalStateException("MainActivity fails");
    }

    public void adhide() {
        throw new IllegalStateException("MainActivity fails");
    }
}
