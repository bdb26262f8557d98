// A harness with a running scene and a layer to put things on, the toolkit's fixtures ahead of the
// app's assets, a timeline whose scene time starts with the fixture, and readers for the log and mix.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/harness/Harness.h"
#include "engine/harness/Timeline.h"
#include "engine/log/TraceKinds.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonNode.h"

namespace toolkit_test {

// A hand-made skeleton: "front_face" is a root bone at (100, 200) turned 30 degrees and scaled (1, 2);
// "Idle" (1 s, looping in tests) slides it 10 points right. Clip lengths come from their last key.
inline constexpr const char* kFaceJson = R"({
  "skeleton": { "spine": "3.8.99" },
  "bones": [
    { "name": "root" },
    { "name": "front_face", "x": 100, "y": 200, "rotation": 30, "scaleY": 2 },
    { "name": "arm", "parent": "root", "x": 5 }
  ],
  "slots": [
    { "name": "left_eye", "bone": "front_face" },
    { "name": "mouth", "bone": "front_face" },
    { "name": "right_eye", "bone": "front_face" },
    { "name": "Eyebrow", "bone": "front_face" }
  ],
  "animations": {
    "Idle": { "bones": { "front_face": { "translate": [ { "x": 0 }, { "time": 1, "x": 10 } ] } } },
    "TapHappy": { "bones": { "root": { "rotate": [ { "angle": 0 }, { "time": 0.5, "angle": 0 } ] } } },
    "sad": { "bones": { "root": { "rotate": [ { "angle": 0 }, { "time": 0.75, "angle": 0 } ] } } },
    "mouth_taP": { "bones": { "root": { "rotate": [ { "angle": 0 }, { "time": 0.25, "angle": 0 } ] } } }
  }
})";

// One clip and no "tap" in any name.
inline constexpr const char* kPlainJson = R"({
  "skeleton": { "spine": "3.8.99" },
  "bones": [ { "name": "root" } ],
  "animations": { "walk": { "bones": { "root": { "rotate": [ { "angle": 0 }, { "time": 2, "angle": 0 } ] } } } }
})";

class ToolkitTest : public ::testing::Test {
protected:
    explicit ToolkitTest(engine::testing::Harness::Options options = {}) : harness_(options) {
        harness_.engine().files().setSearchPaths({TOOLKIT_FIXTURES_DIR, MAREVELLE_ASSETS_DIR});
        scene_ = engine::Scene::create();
        layer_ = engine::Layer::create();
        scene_->addChild(layer_);
        harness_.runScene(scene_);
        harness_.advanceFrames(1);
        audio().setCapture(true);
        audio().clearCapture();
        timeline_.restartClock();
    }

    engine::AudioEngine& audio() { return harness_.engine().audio(); }

    // A skeleton node on the JSON text, added to the layer (not owned by the caller).
    engine::SkeletonNode* addSkeleton(const char* json = kFaceJson) {
        engine::SkeletonNode* node = engine::SkeletonNode::createWithData(
            engine::readSkeletonJson(json, "fixture.json", nullptr, 1.0f));
        layer_->addChild(node);
        return node;
    }

    // Root mean square of the captured mix between two times, in seconds since the fixture started.
    double loudness(double from, double to) const {
        const std::vector<float> samples = const_cast<ToolkitTest*>(this)->audio().capturedSamples();
        const double rate = const_cast<ToolkitTest*>(this)->audio().sampleRate();
        const auto first = static_cast<size_t>(std::lround(from * rate)) * 2;
        const auto last = std::min(samples.size(), static_cast<size_t>(std::lround(to * rate)) * 2);
        if (first >= last) return 0;
        double sum = 0;
        for (size_t i = first; i < last; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        return std::sqrt(sum / static_cast<double>(last - first));
    }

    // Number of captured log lines whose message equals the text.
    size_t logLines(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : harness_.log().lines()) n += line.message == text ? 1 : 0;
        return n;
    }

    // Trace lines of sounds started from the file.
    size_t soundsStarted(const std::string& file) {
        return harness_.trace().count(
            engine::TracePattern::of(engine::trace::kEffectStart, {{"file", file}}));
    }

    engine::testing::Harness harness_;
    engine::testing::Timeline timeline_{harness_};
    engine::Scene* scene_ = nullptr;
    engine::Layer* layer_ = nullptr;
};

}  // namespace toolkit_test
