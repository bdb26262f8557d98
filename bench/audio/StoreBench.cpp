// How long one flush of the store takes with 20 keys (write, sync, rename, sync the folder). The
// figure depends on the disk: MAREVELLE_BENCH_DIR picks the folder (default: the temporary directory).
//   build/bench/audio/bench_audio --benchmark_filter=Store
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace {

void StoreFlushTwentyKeys(benchmark::State& state) {
    const char* chosen = std::getenv("MAREVELLE_BENCH_DIR");
    const std::filesystem::path base = chosen && *chosen ? chosen : std::filesystem::temp_directory_path();
    std::string folder = (base / "marevelle-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("cannot make a folder for the store");
        return;
    }
    {
        engine::KeyValueStore store(folder + "/marevelle.plist");
        for (int i = 0; i < 5; ++i) {
            const std::string n = std::to_string(i);
            store.setIntegerForKey("int " + n, i);
            store.setFloatForKey("real " + n, 0.5f * static_cast<float>(i));
            store.setBoolForKey("flag " + n, i % 2 == 0);
            store.setStringForKey("text " + n, "SpineDataFlag_" + n);
        }
        int value = 0;
        for (auto _ : state) {
            store.setIntegerForKey("int 0", ++value);
            if (!store.flush()) state.SkipWithError("the flush failed");
        }
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(StoreFlushTwentyKeys)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
