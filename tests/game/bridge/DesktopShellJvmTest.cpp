// The desktop Java shell built with the game: its bridge class declares the callbacks the game binds,
// every operation reaches a shell method without leaving an exception, and a banner size sent through
// the shell's own declaration arrives in the game. The JDK's libjvm.so is opened only when a shell is
// started: a library that cannot be opened, or is not a Java VM, is one log line and no VM.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameApplication.h"
#include "GameGlobals.h"
#include "GoogleAnalytics.h"
#include "JavaShell.h"
#include "JavaShellHost.h"
#include "ShellCallbacks.h"
#include "ShellOperations.h"
#include "demoClass.h"
#include "engine/harness/Harness.h"
#include "engine/scene/Layer.h"
#include "engine/store/KeyValueStore.h"

namespace {

struct UnusableVmLibrary {
    const char* path;
    const char* logged;
};

TEST(DesktopShell, ALibraryThatIsNoJavaVmIsOneLogLineAndNoVm) {
    const UnusableVmLibrary cases[] = {
        {"/nonexistent/jvm/lib/server/libjvm.so",
         "java shell: cannot open the Java VM library \"/nonexistent/jvm/lib/server/libjvm.so\": "},
        {"libm.so.6", "java shell: \"libm.so.6\" has no JNI_CreateJavaVM; not a Java VM library"},
    };
    for (const UnusableVmLibrary& library : cases) {
        SCOPED_TRACE(library.path);
        engine::testing::Harness harness;
        EXPECT_EQ(OpenJavaVmLibrary(library.path), nullptr);
        EXPECT_EQ(harness.log().count(library.logged), 1u);
    }
}

TEST(DesktopShell, AShellAskedForWithAMissingVmLibraryDoesNotStartAndALaterOneDoes) {
    engine::testing::Harness harness;
    ASSERT_EQ(setenv("MAREVELLE_LIBJVM", "/nonexistent/libjvm.so", 1), 0);
    EXPECT_EQ(JavaVmLibraryPath(), "/nonexistent/libjvm.so");
    EXPECT_FALSE(StartJavaShell(DefaultJavaShellClassPath()));
    EXPECT_EQ(harness.log().count("cannot open the Java VM library \"/nonexistent/libjvm.so\""), 1u);
    EXPECT_EQ(JavaShell::getEnv(), nullptr);

    ASSERT_EQ(unsetenv("MAREVELLE_LIBJVM"), 0);
    EXPECT_NE(JavaVmLibraryPath(), "/nonexistent/libjvm.so");
    EXPECT_TRUE(StartJavaShell(DefaultJavaShellClassPath()));
    EXPECT_NE(JavaShell::getEnv(), nullptr);
}

TEST(DesktopShell, TheGameBindsToTheDesktopShellAndEveryOperationReachesIt) {
    ASSERT_TRUE(StartJavaShell(DefaultJavaShellClassPath()));
    JNIEnv* env = JavaShell::getEnv();
    ASSERT_NE(env, nullptr);
    EXPECT_TRUE(RegisterShellCallbacks(env));

    engine::testing::Harness harness;
    engine::Scene* scene = engine::Scene::create();
    harness.runScene(scene);
    harness.advanceFrames(1);
    GameApplication application;
    bridge_test::CallEveryBridgeOperation();
    bridge_test::CallEveryAnalyticsOperation(AnalyticsTrackingId());
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(harness.log().count("Failed to find static method"), 0u);
    EXPECT_EQ(harness.log().count("threw"), 0u);

    harness.engine().store().setBoolForKey("Ad_Gravity_Bottom", true);
    const JavaStaticMethod scaleMyView(shellclass::kJniBridge, "ScaleMyView", "(Ljava/lang/String;)V");
    ASSERT_TRUE(scaleMyView.found());
    const LocalRef<jstring> size = NewJavaString(env, "49");
    scaleMyView.callVoid({JavaArg(size.get())});
    EXPECT_EQ(ScalePixels, 50.0f);
    EXPECT_FLOAT_EQ(harness.engine().store().getFloatForKey("Scale_Ratio"), 0.5f);
    harness.engine().store().flush();
    ScalePixels = 100.0f;
}

}  // namespace
