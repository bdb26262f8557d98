// Per-frame cost of the scheduler and action manager: N nodes, each running a three-step sequence
// inside a repeat-forever. Reported as ns per running action per frame (counter "ns_per_action").
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/scene/Layer.h"

namespace {

using namespace engine;

void BM_ActionsPerFrame(benchmark::State& state) {
    const auto nodes = static_cast<int>(state.range(0));
    testing::Harness harness;
    Scene* scene = Scene::create();
    for (int i = 0; i < nodes; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5f, {10, 0}), RotateBy::create(0.25f, 90), FadeTo::create(0.25f, 128)})));
    }
    harness.runScene(scene);
    harness.advanceFrames(2);
    SceneManager& scenes = harness.engine().sceneManager();
    for (auto _ : state) scenes.mainLoop(testing::Harness::kFrame);
    state.counters["ns_per_action"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * nodes,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["actions"] = nodes;
}
BENCHMARK(BM_ActionsPerFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
