// What drawing costs: 500 sprites (64 px, rotated, blended) over 10 textures, 5 running particle
// systems and a full-screen background at 1024 x 768, headless on the offscreen EGL backend.
//   build/bench/render/bench_render
// Reports:
//   BuildFrame        the engine's own CPU work up to the submission: visit, transforms, vertex and
//                     batch building (us per frame; "ns_per_sprite")
//   FullFrame         that plus the backend's submission and the GPU finishing the frame (llvmpipe), on
//                     the renderer the engine draws with (our GL ES 2 path, or SDL's with
//                     ENGINE_RENDER_PATH=sdl)
//   BareMinimum       the same triangles handed straight to SDL's renderer (one of its own beside the
//                     engine's), one call per batch, each with the blend mode the engine draws that batch
//                     with, same GPU wait
//   "main_cpu_us"     (FullFrame, BareMinimum) the main thread's CPU per frame up to the GPU wait: what
//                     the engine costs the frame thread, against bare SDL
//   the summary line  full / bare ratio of whole frames (goal: within 1.15; the rasteriser dominates
//                     both), the same ratio of main-thread CPU, and draw calls per frame
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "RenderTestScene.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/platform/bench/BareSdlFrame.h"
#include "engine/render/Render.h"
#include "engine/scene/Layer.h"

namespace {

using engine::Vec2;

constexpr int kSprites = 500;
constexpr int kTextures = 10;
constexpr int kParticleSystems = 5;

struct BenchScene {
    BenchScene() : harness(options()) {
        engine::Renderer::Options backend;
        backend.mode = std::getenv("ENGINE_SOFTWARE_RENDERER") ? engine::Renderer::Mode::Software
                                                               : engine::Renderer::Mode::Headless;
        auto created = engine::Renderer::create(backend);
        renderer = created.get();
        bareRenderer = engine::SdlRenderer::create(backend);
        harness.engine().sceneManager().setRenderBackend(std::move(created));
        scene = engine::Scene::create();
        scene->retain();
        scene->addChild(engine::Sprite::createWithTexture(engine::Texture::createWithImage(
                            engine::rendertest::quadrantImage(256), "background")),
                        -1);
        scene->getChildren().front()->setPosition(512, 384);
        scene->getChildren().front()->setScale(4, 3);
        engine::Random& random = harness.engine().random();
        for (int t = 0; t < kTextures; ++t) {
            // Sprites of one texture sit under one parent, as a scene's props usually do.
            engine::Node* group = engine::Node::create();
            scene->addChild(group);
            auto* texture = engine::Texture::createWithImage(engine::rendertest::discImage(64),
                                                             "sprite " + std::to_string(t));
            for (int i = 0; i < kSprites / kTextures; ++i) {
                engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
                sprite->setPosition(random.nextFloat() * 1024, random.nextFloat() * 768);
                sprite->setRotation(random.nextFloat() * 360);
                sprite->setOpacity(static_cast<uint8_t>(128 + random.next() % 128));
                sprite->setColor({static_cast<uint8_t>(random.next()), 200, 255});
                group->addChild(sprite);
            }
        }
        engine::ParticleConfig config;
        config.maxParticles = 150;
        config.duration = -1;
        config.lifespan = 2;
        config.angleVariance = 180;
        config.speed = 80;
        config.startSize = 24;
        config.finishSize = 8;
        config.startColor = {1, 0.8f, 0.4f, 1};
        config.finishColor = {1, 0.2f, 0.1f, 0};
        config.blend = engine::BlendFunc::ADDITIVE;
        for (int p = 0; p < kParticleSystems; ++p) {
            engine::ParticleSystem* system = engine::ParticleSystem::createWithConfig(config);
            system->setTexture(
                engine::Texture::createWithImage(engine::rendertest::discImage(32), "particle"));
            system->setPosition(150 + 180 * static_cast<float>(p), 384);
            scene->addChild(system, 10);
        }
        harness.runScene(static_cast<engine::Scene*>(scene));
        harness.advance(3.0);  // particle systems at their steady count
    }
    ~BenchScene() { scene->release(); }
    static engine::testing::Harness::Options options() {
        engine::testing::Harness::Options o;
        o.drawing = false;  // the benchmarks drive the drawing themselves
        return o;
    }
    void build(engine::DrawList& list) {
        list.clear();
        scene->visit(list, engine::AffineTransform::identity());
        list.finish();
    }

    engine::testing::Harness harness;
    engine::Renderer* renderer = nullptr;
    std::unique_ptr<engine::SdlRenderer> bareRenderer;  // the bare baseline's SDL renderer
    engine::Node* scene = nullptr;
};

BenchScene& benchScene() {
    static BenchScene instance;
    return instance;
}

void BuildFrame(benchmark::State& state) {
    BenchScene& bench = benchScene();
    engine::DrawList list;
    for (auto _ : state) {
        bench.build(list);
        benchmark::DoNotOptimize(list.indices().data());
    }
    state.counters["batches"] = static_cast<double>(list.batches().size());
    // Seconds of build time per sprite (shown with an SI prefix: "n" is nanoseconds).
    state.counters["per_sprite"] = benchmark::Counter(
        kSprites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BuildFrame)->Unit(benchmark::kMicrosecond);

double drawFull(BenchScene& bench, engine::DrawList& list);
void reportMainCpu(benchmark::State& state, double cpuSeconds);

void FullFrame(benchmark::State& state) {
    BenchScene& bench = benchScene();
    engine::DrawList list;
    double cpu = 0;
    for (auto _ : state) cpu += drawFull(bench, list);
    reportMainCpu(state, cpu);
    state.counters["draw_calls"] = bench.renderer->lastFrameStats().drawCalls;
    state.counters["triangles"] = bench.renderer->lastFrameStats().triangles;
}
BENCHMARK(FullFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// CPU seconds the calling thread has used.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The same triangles handed straight to SDL.
std::unique_ptr<engine::bench::BareSdlFrame> bareFrame(BenchScene& bench) {
    engine::DrawList list;
    bench.build(list);
    return std::make_unique<engine::bench::BareSdlFrame>(*bench.bareRenderer, list, engine::Size(1024, 768));
}

// Each returns the main thread's CPU seconds up to the GPU wait.
double drawBare(BenchScene& bench, engine::bench::BareSdlFrame& bare) {
    const double begin = threadCpuSeconds();
    bare.submit();
    const double cpu = threadCpuSeconds() - begin;
    bench.bareRenderer->finish();
    return cpu;
}

double drawFull(BenchScene& bench, engine::DrawList& list) {
    const double begin = threadCpuSeconds();
    bench.build(list);
    bench.renderer->drawFrame(list, {1024, 768});
    const double cpu = threadCpuSeconds() - begin;
    bench.renderer->finish();
    return cpu;
}

void reportMainCpu(benchmark::State& state, double cpuSeconds) {
    state.counters["main_cpu_us"] = 1e6 * cpuSeconds / static_cast<double>(state.iterations());
}

void BareMinimum(benchmark::State& state) {
    BenchScene& bench = benchScene();
    const auto bare = bareFrame(bench);
    double cpu = 0;
    for (auto _ : state) cpu += drawBare(bench, *bare);
    state.counters["draw_calls"] = static_cast<double>(bare->batchCount());
    reportMainCpu(state, cpu);
}
BENCHMARK(BareMinimum)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("renderer: %s\n", benchScene().renderer->rendererName().c_str());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The ratio, from alternating rounds so that both see the same machine load.
    BenchScene& bench = benchScene();
    const auto bareFrames = bareFrame(bench);
    engine::DrawList list;
    using Clock = std::chrono::steady_clock;
    Clock::duration full{}, bare{};
    double fullCpu = 0, bareCpu = 0;
    constexpr int kRounds = 20, kFrames = 20;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        for (int i = 0; i < kFrames; ++i) fullCpu += drawFull(bench, list);
        full += Clock::now() - start;
        start = Clock::now();
        for (int i = 0; i < kFrames; ++i) bareCpu += drawBare(bench, *bareFrames);
        bare += Clock::now() - start;
    }
    const double frames = kRounds * kFrames;
    std::printf("full frame %.2f ms, bare minimum %.2f ms, ratio %.3f (goal <= 1.15), draw calls %u\n",
                std::chrono::duration<double, std::milli>(full).count() / frames,
                std::chrono::duration<double, std::milli>(bare).count() / frames,
                std::chrono::duration<double>(full).count() / std::chrono::duration<double>(bare).count(),
                bench.renderer->lastFrameStats().drawCalls);
    std::printf("main-thread CPU per frame: engine %.1f us, bare SDL %.1f us, ratio %.3f\n",
                1e6 * fullCpu / frames, 1e6 * bareCpu / frames, fullCpu / bareCpu);
    return 0;
}
