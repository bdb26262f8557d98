// Per-frame cost of the scheduler and action manager: N nodes, each running a three-step sequence
// inside a repeat-forever.
//   build-rel/bench/engine/bench_engine
//  - ActionsPerFrame: the whole frame loop (audio clock, actions, updates, timers, pool), so the loop's
//    fixed costs (the silent audio mix above all) weigh on small N; "ns_per_action" per running action;
//  - ActionStep: the action manager's step alone, on the same scene: "ns_per_action" is what one running
//    action costs, whatever N.
// Cost of one touch move in a scene of N nodes whose layer listens to the touch (the time per
// iteration; counter "nodes"): what a drag pays on every move event.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"

namespace {

using namespace engine;

// A running scene of `nodes` nodes, each with its repeat-forever sequence under way.
std::unique_ptr<testing::Harness> sceneOfActions(int nodes) {
    auto harness = std::make_unique<testing::Harness>();
    Scene* scene = Scene::create();
    for (int i = 0; i < nodes; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5f, {10, 0}), RotateBy::create(0.25f, 90), FadeTo::create(0.25f, 128)})));
    }
    harness->runScene(scene);
    harness->advanceFrames(2);
    return harness;
}

void reportPerAction(benchmark::State& state, int nodes) {
    state.counters["ns_per_action"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * nodes,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["actions"] = nodes;
}

void BM_ActionsPerFrame(benchmark::State& state) {
    const auto nodes = static_cast<int>(state.range(0));
    auto harness = sceneOfActions(nodes);
    SceneManager& scenes = harness->engine().sceneManager();
    for (auto _ : state) scenes.mainLoop(testing::Harness::kFrame);
    reportPerAction(state, nodes);
}
BENCHMARK(BM_ActionsPerFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ActionStep(benchmark::State& state) {
    const auto nodes = static_cast<int>(state.range(0));
    auto harness = sceneOfActions(nodes);
    ActionManager& actions = harness->engine().actions();
    for (auto _ : state) actions.update(testing::Harness::kFrame);
    reportPerAction(state, nodes);
}
BENCHMARK(BM_ActionStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TouchMove(benchmark::State& state) {
    const auto nodes = static_cast<int>(state.range(0));
    testing::Harness harness;
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < nodes; ++i) layer->addChild(Node::create(), i % 7);
    auto* listener = TouchListener::create();
    int moves = 0;
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&moves](Touch*, Event*) { ++moves; };
    harness.engine().events().addEventListenerWithSceneGraphPriority(listener, layer);
    harness.runScene(scene);
    harness.advanceFrames(2);
    harness.touchDown({100, 100});
    float x = 100;
    for (auto _ : state) {
        x = x > 900 ? 100 : x + 1;
        harness.touchMove({x, 200});
    }
    benchmark::DoNotOptimize(moves);
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_TouchMove)->Arg(100)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
