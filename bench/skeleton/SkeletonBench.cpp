// Skeleton runtime costs: one frame of a skeleton (advance 4 tracks, apply, world transforms, vertex
// generation) for generated skeletons of 10 to 120 bones, the 60-bone one with IK limbs (and with a
// clipping polygon over it), and loading a skeleton file with its atlas.
// Counters: bones, vertices, and per_bone (seconds per bone per frame, to see the growth is linear).
//   build-skel/bench/skeleton/bench_skeleton [--benchmark_filter=Frame]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "RigFiles.h"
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
// parent toward a bone of another branch. clip adds a slot drawn first with a concave 8-point clipping
// polygon (a U about 60 units across on the root) that cuts every other slot.
// meshes: each slot shows a 3 x 3 mesh weighted to its bone and its parent instead of a region.
// transforms: that many transform constraints, each pulling a bone of the lower tree half way toward
// another bone's world transform.
struct Extras {
    bool meshes = false;
    int transforms = 0;
};

std::string meshAttachment(int slot, int bone, int parent) {
    std::string vertices, uvs;
    for (int gy = 0; gy < 3; ++gy) {
        for (int gx = 0; gx < 3; ++gx) {
            const std::string x = std::to_string(gx * 10), y = std::to_string(gy * 8 - 8);
            const std::string w = std::to_string(0.5 + gx * 0.2);
            const std::string rest = std::to_string(0.5 - gx * 0.2);
            vertices += (vertices.empty() ? "" : ", ") + std::string("2, ") + std::to_string(bone) + ", " +
                        x + ", " + y + ", " + w + ", " + std::to_string(parent) + ", " +
                        std::to_string(gx * 10 + 12) + ", " + y + ", " + rest;
            uvs += (uvs.empty() ? "" : ", ") + std::to_string(gx * 0.5) + ", " + std::to_string(1 - gy * 0.5);
        }
    }
    return "{\"type\": \"mesh\", \"path\": \"r" + std::to_string(slot % 8) + "\", \"uvs\": [" + uvs +
           "], \"triangles\": [0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4, 3, 4, 7, 3, 7, 6, 4, 5, 8, 4, 8, 7], "
           "\"hull\": 8, \"vertices\": [" +
           vertices + "]}";
}

GeneratedFiles generate(int bones, int ikLimbs = 0, bool clip = false, Extras extras = {}) {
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
    if (extras.transforms > 0) {
        j += ", \"transform\": [";
        for (int k = 0; k < extras.transforms; ++k) {
            j += (k ? "," : "") + std::string("{\"name\": \"tc") + std::to_string(k) + "\", \"bones\": [\"b" +
                 std::to_string(bones / 2 + 8 + k) + "\"], \"target\": \"b" + std::to_string(bones / 4 + k) +
                 "\", \"rotateMix\": 0.5, \"translateMix\": 0.5, \"scaleMix\": 0.5, \"shearMix\": 0.5}";
        }
        j += "]";
    }
    j += ", \"slots\": [";
    if (clip) j += R"({"name": "clip", "bone": "b0", "attachment": "clip"},)";
    for (int i = 0; i < bones; ++i) {
        j += (i ? "," : "") + std::string("{\"name\": \"s") + std::to_string(i) + "\", \"bone\": \"b" +
             std::to_string(i) + "\", \"attachment\": \"r" + std::to_string(i % 8) + "\"}";
    }
    j += "], \"skins\": [{\"name\": \"default\", \"attachments\": {";
    if (clip) {
        j +=
            R"("clip": {"clip": {"type": "clipping", "vertexCount": 8, "vertices": [-30, -30, 30, -30, 30, 30,
             10, 30, 10, -10, -10, -10, -10, 30, -30, 30]}},)";
    }
    for (int i = 0; i < bones; ++i) {
        j += (i ? "," : "") + std::string("\"s") + std::to_string(i) + "\": {\"r" + std::to_string(i % 8) +
             "\": ";
        j += extras.meshes ? meshAttachment(i, i, std::max(0, (i - 1) / 2))
                           : std::string("{\"width\": 20, \"height\": 16, \"x\": 6}");
        j += "}";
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
    files.atlas = skeleton_bench::regionsAtlas(8);
    return files;
}

// The pair read, or null after marking the run failed.
std::shared_ptr<const engine::SkeletonData> load(benchmark::State& run, const std::string& json,
                                                 const std::string& atlasText) {
    const auto atlas = engine::readAtlas(atlasText, "bench.atlas");
    auto data = engine::readSkeletonJson(json, "bench.json", &*atlas, 1.0f);
    if (!data) run.SkipWithError("skeleton did not load");
    return data;
}

void runFrames(benchmark::State& run, int bones, const GeneratedFiles& files) {
    const auto data = load(run, files.json, files.atlas);
    if (!data) return;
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

// The IK frame with the clipping polygon cutting every slot's triangles.
void FrameWithIkAndClip(benchmark::State& run) {
    const int bones = static_cast<int>(run.range(0));
    runFrames(run, bones, generate(bones, 8, true));
    run.counters["ik_constraints"] = 8;
}
BENCHMARK(FrameWithIkAndClip)->Arg(60)->Unit(benchmark::kMicrosecond);

// One frame of a skeleton of each kind, split into its three parts: animation apply (advance and apply
// every track), world transforms (bones and constraints in the update order) and vertices (every
// attachment's, clipping included). Counters: apply_us, world_us, vertices_us and frame_us, the mean
// per frame; the benchmark's own time is the same frame with the clock reads.
enum class Kind { Plain, Meshes, Ik, Transform, Path, Clipping, Limbs, ShippedBaby, ShippedSideCharacter };

// A skeleton of the app package and the clip the game plays on it most.
skeleton_bench::RigFiles shipped(const std::string& name, const std::string& animation) {
    const auto read = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const std::string base = std::string(MAREVELLE_ASSETS_DIR) + "/" + name;
    return {read(base + ".json"), read(base + ".atlas"), animation};
}

skeleton_bench::RigFiles kindFiles(Kind kind) {
    const auto generated = [](const GeneratedFiles& files) {
        return skeleton_bench::RigFiles{files.json, files.atlas, ""};
    };
    switch (kind) {
        case Kind::Plain:
            return generated(generate(60));
        case Kind::Meshes:
            return generated(generate(60, 0, false, {.meshes = true}));
        case Kind::Ik:
            return generated(generate(60, 8));
        case Kind::Transform:
            return generated(generate(60, 0, false, {.transforms = 8}));
        case Kind::Path:
            return skeleton_bench::tankRig();
        case Kind::Clipping:
            return generated(generate(60, 0, true));
        case Kind::Limbs:
            return skeleton_bench::limbRig();
        case Kind::ShippedBaby:
            return shipped("Baby", "Cry");
        case Kind::ShippedSideCharacter:
            return shipped("Side_charcter", "Walk_Back");
    }
    return {};
}

void KindFrame(benchmark::State& run, Kind kind) {
    const skeleton_bench::RigFiles files = kindFiles(kind);
    const auto data = load(run, files.json, files.atlas);
    if (!data) return;
    engine::Skeleton skeleton(data);
    engine::AnimationState state(data);
    if (!files.animation.empty()) {
        state.setAnimation(0, files.animation, true);
    } else {
        for (size_t track = 0; track < std::min<size_t>(kTracks, data->animations().size()); ++track)
            state.setAnimation(static_cast<int>(track), data->animations()[track]->name(), true);
    }
    engine::SkeletonGeometry geometry;
    using Clock = std::chrono::steady_clock;
    Clock::duration apply{}, world{}, vertices{};
    for (auto _ : run) {
        const auto start = Clock::now();
        state.update(1.0f / 60);
        state.apply(skeleton);
        const auto applied = Clock::now();
        skeleton.updateWorldTransform();
        const auto placed = Clock::now();
        engine::buildSkeletonGeometry(skeleton, engine::Color4F{}, geometry);
        benchmark::DoNotOptimize(geometry.vertices.data());
        const auto built = Clock::now();
        apply += applied - start;
        world += placed - applied;
        vertices += built - placed;
    }
    const auto perFrame = [&](Clock::duration total) {
        return benchmark::Counter(std::chrono::duration<double, std::micro>(total).count(),
                                  benchmark::Counter::kAvgIterations);
    };
    run.counters["apply_us"] = perFrame(apply);
    run.counters["world_us"] = perFrame(world);
    run.counters["vertices_us"] = perFrame(vertices);
    run.counters["frame_us"] = perFrame(apply + world + vertices);
    run.counters["bones"] = static_cast<double>(data->bones().size());
}
// The six kinds (the path one is the tank rig: constant speed, chain, weighted closed path), the
// limb rig, and two skeletons of the app package on one track.
BENCHMARK_CAPTURE(KindFrame, plain, Kind::Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KindFrame, meshes_and_weights, Kind::Meshes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KindFrame, ik, Kind::Ik)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KindFrame, transform, Kind::Transform)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KindFrame, path_tank_closed_40_bones, Kind::Path)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KindFrame, clipping, Kind::Clipping)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KindFrame, limbs_on_open_paths_with_ik, Kind::Limbs)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KindFrame, shipped_baby_cry, Kind::ShippedBaby)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KindFrame, shipped_side_character_walk, Kind::ShippedSideCharacter)
    ->Unit(benchmark::kMicrosecond);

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
