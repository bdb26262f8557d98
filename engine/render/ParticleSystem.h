// Particle systems from particle-designer plist files: gravity and radius emitters, emission rate
// maxParticles / lifespan, endless (duration -1) or timed emission, blend factors, the texture by file
// name or from the file's embedded base64 + gzip picture. Particles live in the emitter's own space
// (they move, turn and scale with the node). Random values come from the context's seeded source, so
// a headless run with the same seed repeats exactly.
// Depends on: scene/Node, render/Texture, render/Sprite (nothing else), tinyxml2, zlib.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// The values of a particle file, as saved (missing numbers read as 0).
struct ParticleConfig {
    enum class EmitterType { Gravity = 0, Radius = 1 };
    int maxParticles = 0;
    float duration = -1;  // seconds of emission; -1 forever
    EmitterType emitterType = EmitterType::Gravity;
    float angle = 0, angleVariance = 0;  // degrees, counter-clockwise from +x
    float lifespan = 0, lifespanVariance = 0;
    float startSize = 0, startSizeVariance = 0, finishSize = 0, finishSizeVariance = 0;  // -1: keep start
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    Color4F startColor{0, 0, 0, 0}, startColorVariance{0, 0, 0, 0};
    Color4F finishColor{0, 0, 0, 0}, finishColorVariance{0, 0, 0, 0};
    Vec2 sourcePosition, sourcePositionVariance;
    // Gravity emitters.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;
    bool rotationIsDir = false;
    // Radius emitters.
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    BlendFunc blend = BlendFunc::ALPHA;
    std::string textureFileName;
    std::string textureImageData;  // base64 of a (gzip or zlib) compressed picture file
    float yCoordFlipped = 1;
};

// The most particles one emitter holds, whatever its file asks for.
inline constexpr int kMaxParticlesPerEmitter = 10000;

// Reads a particle file's XML text; nothing (with the reason in `error`) when it is not a plist dict.
// Numbers out of range are clamped (maxParticles to 0..kMaxParticlesPerEmitter, the blend factors to
// 0..65535, everything else to +-1e6) and listed in `clamped` ("maxParticles 2e+09, ...").
std::optional<ParticleConfig> parseParticleConfig(std::string_view xml, std::string* error,
                                                  std::string* clamped = nullptr);
// Decodes embedded picture data (base64, then gzip/zlib inflate, then PNG/TIFF...); nothing when broken.
std::optional<Image> decodeEmbeddedImage(std::string_view base64);

class ParticleSystem : public Node {
public:
    // An emitter from a particle file (asset name), placed at the file's source position and running.
    // A missing or malformed file logs one error and gives an emitter that emits nothing.
    static ParticleSystem* create(const std::string& plistFile);
    // An emitter from already read values (tests, tools); `name` for logs. A maxParticles past
    // kMaxParticlesPerEmitter is capped (logged).
    static ParticleSystem* createWithConfig(const ParticleConfig& config,
                                            const std::string& name = "particles");

    // No new particles; the live ones finish their lives.
    void stopSystem();
    // Clears the particles and starts emitting again from the beginning of the duration.
    void resetSystem();
    // True while emitting.
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    int getTotalParticles() const { return config_.maxParticles; }
    // When set, the emitter removes itself from its parent once it has stopped and every particle died.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    const ParticleConfig& getConfig() const { return config_; }
    // Particles per second (maxParticles / lifespan).
    float getEmissionRate() const { return emissionRate_; }
    Texture* getTexture() const { return texture_.get(); }
    // Draws the particles with this texture instead of the file's (null: plain squares).
    void setTexture(Texture* texture) { texture_ = texture; }
    BlendFunc getBlendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend);

    bool init() override;
    bool initWithConfig(const ParticleConfig& config, const std::string& name, const std::string& folder);
    void update(float dt) override;
    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override = default;

private:
    struct Particle {
        Vec2 position;  // emitter space
        Vec2 direction;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius emitters (radians)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;  // degrees clockwise
        float timeToLive = 0;
    };
    void emit();
    // Makes indices_ hold at least the triangles of `quads` quads.
    void fillQuadIndices(size_t quads);
    void loadTexture(const std::string& name, const std::string& folder);

    ParticleConfig config_;
    std::vector<Particle> particles_;
    RefPtr<Texture> texture_;
    BlendFunc blend_ = BlendFunc::ALPHA;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = false;
    bool autoRemove_ = false;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace engine
