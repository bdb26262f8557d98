// Skeleton runtime costs: one frame of a skeleton (advance 4 tracks, apply, world transforms, vertex
// generation) for generated skeletons of 10 to 120 bones, the 60-bone one with IK limbs, and loading a
// skeleton file with its atlas.
// Counters: bones, vertices, and per_bone (seconds per bone per frame, to see the growth is linear).
//   build-skel/bench/skeleton/bench_skeleton [--benchmark_filter=Frame]
#include <benchmark/benchmark.h>

#include <string>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonGeometry.h"
#include "engine/skeleton/SkeletonJson.h"

namespace {

constexpr int kTracks = 4;

// A tree of `bones` bones (each the child of bone (i-1)/2), one region slot per bone, and one
// animation per track keying rotate, translate and scale (bezier) of its quarter of the bones plus
// the colour of its quarter of the slots.
struct GeneratedFiles {
    std::string json, atlas;
};

// ikLimbs > 0 adds that many two-bone IK constraints, each bending a bone of the lower tree and its
// parent toward a bone of another branch.
GeneratedFiles generate(int bones, int ikLimbs = 0) {
    GeneratedFiles files;
    std::string& j = files.json;
    j = R"({"skeleton": {"spine": "3.8.99"}, "bones": [)";
    for (int i = 0; i < bones; ++i) {
        j += i ? "," : "";
        j += "{\"name\": \"b" + std::to_string(i) + "\"";
        if (i) j += ", \"parent\": \"b" + std::to_string((i - 1) / 2) + "\", \"x\": 12, \"length\": 12";
        j += ", \"rotation\": " + std::to_string((i * 37) % 360) + "}";
    }
    j += "]";
    if (ikLimbs > 0) {
        j += ", \"ik\": [";
        for (int k = 0; k < ikLimbs; ++k) {
            const int child = bones / 2 + k;
            j += (k ? "," : "") + std::string("{\"name\": \"ik") + std::to_string(k) + "\", \"bones\": [\"b" +
                 std::to_string((child - 1) / 2) + "\", \"b" + std::to_string(child) +
                 "\"], \"target\": \"b" + std::to_string(bones - 1 - k) +
                 "\", \"bendPositive\": " + (k % 2 ? "true" : "false") + "}";
        }
        j += "]";
    }
    j += ", \"slots\": [";
    for (int i = 0; i < bones; ++i) {
        j += (i ? "," : "") + std::string("{\"name\": \"s") + std::to_string(i) + "\", \"bone\": \"b" +
             std::to_string(i) + "\", \"attachment\": \"r" + std::to_string(i % 8) + "\"}";
    }
    j += "], \"skins\": [{\"name\": \"default\", \"attachments\": {";
    for (int i = 0; i < bones; ++i) {
        j += (i ? "," : "") + std::string("\"s") + std::to_string(i) + "\": {\"r" + std::to_string(i % 8) +
             "\": {\"width\": 20, \"height\": 16, \"x\": 6}}";
    }
    j += "}}], \"animations\": {";
    for (int track = 0; track < kTracks; ++track) {
        j += (track ? "," : "") + std::string("\"a") + std::to_string(track) + "\": {\"bones\": {";
        bool first = true;
        for (int i = track; i < bones; i += kTracks) {
            const std::string curve = R"("curve": 0.25, "c3": 0.75)";
            j += (first ? "" : ",") + std::string("\"b") + std::to_string(i) + "\": {" +
                 R"("rotate": [{"angle": 0, )" + curve + R"(}, {"time": 0.5, "angle": 40, )" + curve +
                 R"(}, {"time": 1, "angle": 0}],)" + R"("translate": [{"x": 0, )" + curve +
                 R"(}, {"time": 1, "x": 5, "y": 3}],)" +
                 R"("scale": [{"x": 1}, {"time": 1, "x": 1.2, "y": 0.9}]})";
            first = false;
        }
        j += "}, \"slots\": {";
        first = true;
        for (int i = track; i < bones; i += kTracks) {
            j += (first ? "" : ",") + std::string("\"s") + std::to_string(i) +
                 R"(": {"color": [{"color": "ffffffff"}, {"time": 1, "color": "ff8080c0"}]})";
            first = false;
        }
        j += "}}";
    }
    j += "}}";
    files.atlas = "\npage.png\nsize: 256,256\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (int r = 0; r < 8; ++r) {
        files.atlas += "r" + std::to_string(r) + "\n  rotate: false\n  xy: " + std::to_string(r * 24) +
                       ", 0\n  size: 20, 16\n  orig: 20, 16\n  offset: 0, 0\n  index: -1\n";
    }
    return files;
}

void runFrames(benchmark::State& run, int bones, const GeneratedFiles& files) {
    const auto atlas = engine::readAtlas(files.atlas, "bench.atlas");
    const auto data = engine::readSkeletonJson(files.json, "bench.json", &*atlas, 1.0f);
    if (!data) {
        run.SkipWithError("generated skeleton did not load");
        return;
    }
    engine::Skeleton skeleton(data);
    engine::AnimationState state(data);
    for (int track = 0; track < kTracks; ++track)
        state.setAnimation(track, "a" + std::to_string(track), true);
    engine::SkeletonGeometry geometry;
    for (auto _ : run) {
        state.update(1.0f / 60);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        engine::buildSkeletonGeometry(skeleton, engine::Color4F{}, geometry);
        benchmark::DoNotOptimize(geometry.vertices.data());
    }
    run.counters["bones"] = bones;
    run.counters["vertices"] = static_cast<double>(geometry.vertices.size());
    run.counters["per_bone"] = benchmark::Counter(static_cast<double>(run.iterations()) * bones,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void Frame(benchmark::State& run) {
    const int bones = static_cast<int>(run.range(0));
    runFrames(run, bones, generate(bones));
}
BENCHMARK(Frame)->Arg(10)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMicrosecond);

// The same frame with 8 two-bone IK limbs solved in the update order.
void FrameWithIk(benchmark::State& run) {
    const int bones = static_cast<int>(run.range(0));
    runFrames(run, bones, generate(bones, 8));
    run.counters["ik_constraints"] = 8;
}
BENCHMARK(FrameWithIk)->Arg(60)->Unit(benchmark::kMicrosecond);

void Load(benchmark::State& run) {
    const int bones = static_cast<int>(run.range(0));
    const GeneratedFiles files = generate(bones);
    for (auto _ : run) {
        const auto atlas = engine::readAtlas(files.atlas, "bench.atlas");
        auto data = engine::readSkeletonJson(files.json, "bench.json", &*atlas, 1.0f);
        benchmark::DoNotOptimize(data.get());
    }
    run.counters["bones"] = bones;
    run.counters["json_bytes"] = static_cast<double>(files.json.size());
    run.SetBytesProcessed(static_cast<int64_t>(run.iterations()) * static_cast<int64_t>(files.json.size()));
}
BENCHMARK(Load)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
