package org.marevelle.shell;

/** The main activity: cross-promotion controls, the banner and the language hand-off. */
public class MainActivity extends BaseActivity {
    private static final MainActivity instance = new MainActivity();

    public static MainActivity getInstance() {
        return instance;
    }

    public static MainActivity showMore() {
        say("show the \"more\" button");
        return instance;
    }

    public static MainActivity hideMore() {
        say("hide the \"more\" button");
        return instance;
    }

    public static MainActivity mainScreenTrue() {
        say("show the home-screen promotion popup");
        return instance;
    }

    public static MainActivity mainScreenFalse() {
        say("hide the home-screen promotion popup");
        return instance;
    }

    public static void call_multilang(String languageId) {
        say("the game speaks language " + languageId);
    }

    public static MainActivity getAd() {
        return instance;
    }

    public void adshow() {
        say("show the banner advertisement");
    }

    public void adhide() {
        say("hide the banner advertisement");
    }
}
