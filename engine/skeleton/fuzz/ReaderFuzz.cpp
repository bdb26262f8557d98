// Fuzz entry for the skeleton readers. An input is "ATLAS TEXT\0JSON TEXT" (or JSON alone, also read
// as an atlas). Whatever loads is then played: every animation set, advanced, applied, posed and turned
// into vertices, so that odd but well-formed files are exercised past the reader too.
// Built as a libFuzzer target with MAREVELLE_FUZZ (see engine/skeleton/README.md) and replayed over
// the seed corpus and truncated files by the skeleton tests.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonGeometry.h"
#include "engine/skeleton/SkeletonJson.h"

namespace {

constexpr size_t kMaxAnimationsPlayed = 8;

void play(const std::shared_ptr<const engine::SkeletonData>& data) {
    engine::Skeleton skeleton(data);
    engine::AnimationState state(data);
    engine::SkeletonGeometry geometry;
    size_t played = 0;
    for (const auto& animation : data->animations()) {
        if (++played > kMaxAnimationsPlayed) break;
        state.setAnimation(0, *animation, played % 2 == 0);
        state.addAnimation(1, *animation, true, 0);
        for (float step : {0.0f, 0.3f, 1.7f}) {
            state.update(step);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
        buildSkeletonGeometry(skeleton, engine::Color4F{}, geometry);
        (void)engine::skeletonBounds(skeleton);
    }
    for (const auto& skin : data->skins()) skeleton.setSkin(skin->name());
    skeleton.setToSetupPose();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const size_t split = input.find('\0');
    const std::string_view atlasText = split == std::string_view::npos ? input : input.substr(0, split);
    const std::string_view jsonText = split == std::string_view::npos ? input : input.substr(split + 1);
    const auto atlas = engine::readAtlas(atlasText, "fuzz.atlas");
    const engine::Atlas* usedAtlas = split == std::string_view::npos ? nullptr : (atlas ? &*atlas : nullptr);
    std::vector<std::string> missingRegions;  // read as the game loads: parts the atlas lacks keep no page
    if (auto data =
            engine::readSkeletonJson(jsonText, "fuzz.json", usedAtlas, 1.0f, nullptr, &missingRegions))
        play(data);
    return 0;
}
