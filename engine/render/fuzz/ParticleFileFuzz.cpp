// Fuzz entry for the particle file reader: a text is a configuration or an error, never a crash. What
// loads is also run: an emitter made from it (its embedded picture decoded), then, with at most
// kSimulated particles so that a run stays quick, stepped through its emission and drawn, so that the
// clamps are exercised past the reader. An emitter never holds more than kMaxParticlesPerEmitter
// particles, and an embedded picture that decodes is never larger than kMaxImageSide on a side. The
// whole path too: the input as a particle file, made into an emitter as the game makes one (the same
// particle budget as the parsed configuration's); a folder, a FIFO, a file over the asset limit and a
// missing file give an empty emitter. A broken rule aborts.
// Depends on: render/ParticleSystem, render/Texture, scene/DrawList, the engine context.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/context/Context.h"
#include "engine/files/FileUtils.h"
#include "engine/files/fuzz/FuzzFiles.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/DrawList.h"

namespace {

engine::Context& quietContext() {
    return engine::testing::quietFuzzContext();
}

constexpr int kSimulated = 64;

[[noreturn]] void broken(const char* rule, size_t value) {
    std::fprintf(stderr, "particle file: %s (%zu)\n", rule, value);
    std::abort();
}

void run(const engine::ParticleConfig& config) {
    if (!config.textureImageData.empty()) {
        if (const auto image = engine::decodeEmbeddedImage(config.textureImageData)) {
            const int side = std::max(image->width, image->height);
            if (side > engine::kMaxImageSide) broken("an embedded picture over the size limit", side);
        }
    }
    const engine::RefPtr<engine::ParticleSystem> full =
        engine::ParticleSystem::createWithConfig(config, "fuzz");
    if (full && full->getTotalParticles() > engine::kMaxParticlesPerEmitter)
        broken("an emitter over the cap", static_cast<size_t>(full->getTotalParticles()));
    engine::ParticleConfig small = config;
    small.maxParticles = std::min(small.maxParticles, kSimulated);
    const engine::RefPtr<engine::ParticleSystem> system =
        engine::ParticleSystem::createWithConfig(small, "fuzz");
    if (!system) return;
    engine::DrawList list;
    for (const float step : {0.0f, 1.0f / 60, 0.5f, 3.0f}) {
        system->update(step);
        if (system->getParticleCount() > static_cast<size_t>(engine::kMaxParticlesPerEmitter))
            broken("more particles than the cap", system->getParticleCount());
        list.clear();
        system->draw(list, engine::AffineTransform::identity());
    }
}

// The emitter made from the file as the game makes one.
void checkLoadPath(std::string_view text, const engine::ParticleConfig* parsed) {
    const std::string path = engine::testing::FuzzFiles::instance().write("fuzz.plist", text);
    const engine::RefPtr<engine::ParticleSystem> system(engine::ParticleSystem::create(path));
    if (!system) return;
    const int expected = parsed ? parsed->maxParticles : 0;
    if (system->getTotalParticles() != expected)
        broken("the file makes another emitter than its text",
               static_cast<size_t>(system->getTotalParticles()));
}

void checkOddFiles() {
    const engine::testing::FuzzFiles& files = engine::testing::FuzzFiles::instance();
    for (const std::string& odd : {files.folderEntry(), files.fifoEntry(),
                                   files.oversized(engine::FileUtils::kMaxAssetBytes), files.path("none")}) {
        const engine::RefPtr<engine::ParticleSystem> system(engine::ParticleSystem::create(odd));
        if (system && system->getTotalParticles() != 0)
            broken("an emitter from what is not a particle file", 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    engine::Context& context = quietContext();
    static const bool oddFilesChecked = (checkOddFiles(), true);
    (void)oddFilesChecked;
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    std::string clamped;
    const auto config = engine::parseParticleConfig(text, &error, &clamped);
    checkLoadPath(text, config ? &*config : nullptr);
    if (config) {
        if (config->maxParticles < 0 || config->maxParticles > engine::kMaxParticlesPerEmitter)
            broken("maxParticles past its clamp", static_cast<size_t>(config->maxParticles));
        run(*config);
    } else if (error.empty()) {
        broken("a refused file without a reason", size);
    }
    context.pool().drain();
    context.textures().removeAllTextures();
    return 0;
}
