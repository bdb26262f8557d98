// A Java VM started once per test process with the class path of the build (BRIDGE_TEST_CLASS_PATH),
// a fresh harness per test with a running scene, and the recorder of the shell doubles.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameGlobals.h"
#include "JavaShell.h"
#include "JavaShellHost.h"
#include "engine/harness/Harness.h"
#include "engine/scene/Layer.h"
#include "engine/store/KeyValueStore.h"

namespace bridge_test {

class JvmTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartJavaShell(BRIDGE_TEST_CLASS_PATH)); }

    void SetUp() override {
        ScalePixels = 100.0f;
        isShare = false;
        engine::testing::Harness::Options options;
        options.designSize = {};
        harness_ = std::make_unique<engine::testing::Harness>(options);
        harness_->engine().files().setSearchPaths({MAREVELLE_ASSETS_DIR});
        scene_ = engine::Scene::create();
        harness_->runScene(scene_);
        harness_->advanceFrames(1);
        ASSERT_NE(env(), nullptr);
        takeCalls();
    }

    void TearDown() override {
        EXPECT_FALSE(env()->ExceptionCheck()) << "a Java exception was left pending";
        harness_->engine().store().flush();
        harness_.reset();
        ScalePixels = 100.0f;
        towerPositions = nullptr;
    }

    static JNIEnv* env() { return JavaShell::getEnv(); }

    // The calls the doubles recorded since the last take (none when the recorder is absent).
    static std::vector<std::string> takeCalls() {
        const JavaStaticMethod take("org/marevelle/testing/Recorder", "take", "()Ljava/lang/String;");
        EXPECT_TRUE(take.found());
        const LocalRef<jobject> text = take.callObject();
        std::vector<std::string> calls;
        if (!text) return calls;
        const char* chars = env()->GetStringUTFChars(static_cast<jstring>(text.get()), nullptr);
        std::istringstream lines(chars);
        env()->ReleaseStringUTFChars(static_cast<jstring>(text.get()), chars);
        for (std::string line; std::getline(lines, line);) calls.push_back(line);
        return calls;
    }

    engine::testing::Harness& harness() { return *harness_; }
    engine::KeyValueStore& store() { return harness_->engine().store(); }
    engine::Scene* scene() const { return scene_; }

private:
    std::unique_ptr<engine::testing::Harness> harness_;
    engine::Scene* scene_ = nullptr;
};

}  // namespace bridge_test
