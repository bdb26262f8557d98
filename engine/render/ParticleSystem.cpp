// Depends on: render/Texture, platform/Image, scene/Node, context (random, files, texture cache), tinyxml2,
// zlib.
#include "engine/render/ParticleSystem.h"
#include "engine/files/FileUtils.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>

#include "engine/context/Context.h"
#include "engine/log/Log.h"
#include "engine/platform/Renderer.h"
#include "engine/render/Create.h"

namespace engine {

namespace {

// Reads particle settings from a property list and runs, then draws, the emitter they describe.
// The parser turns XML into a key table and then into a ParticleConfig with bounded numbers;
// initWithConfig derives the emission rate from it, sizes the buffers and finds the texture. Each
// update first emits what is due, then ages and moves the live particles, and draw turns them into
// textured quads in batches. Particle positions are relative to the node, so they move with it. A
// file that cannot be used gives an emitter that stays empty instead of a null result.
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Four vertices per quad make 64000 at most, which stays below the 65536 that a 16-bit index can
// address.
constexpr size_t kQuadsPerCall = 16000;     // 16-bit indices
constexpr double kMaxMagnitude = 1e6;       // pixels, seconds, degrees, colours
constexpr double kMaxBlendFactor = 0xffff;  // GL blend enums are 16-bit

// One value in both forms, so that a number saved as a string, such as "1.5", can still be read as
// a number. True and false become 1 and 0.
struct PlistValue {
    double number = 0;
    std::string text;
};

// Pairs each key with the element right after it in the first dict, with or without a plist root.
// A repeated key keeps its last value. Gives nullopt, with the reason in error when that is given,
// if the text is not XML or has no dict.
std::optional<std::map<std::string, PlistValue>> readDict(std::string_view xml, std::string* error) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        if (error) *error = std::string("not XML: ") + document.ErrorStr();
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement("plist");
    const tinyxml2::XMLElement* dict =
        root ? root->FirstChildElement("dict") : document.FirstChildElement("dict");
    if (!dict) {
        if (error) *error = "no <dict> in the property list";
        return std::nullopt;
    }
    std::map<std::string, PlistValue> values;
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value) break;
        const std::string type = value->Name();
        PlistValue entry;
        const char* text = value->GetText();
        if (type == "integer" || type == "real") {
            entry.number = text ? std::strtod(text, nullptr) : 0;
            // Text such as "nan", or "1e999" which overflows to infinity, becomes 0. The range
            // check further on relies on this, because a NaN would pass through std::clamp
            // unchanged.
            if (!std::isfinite(entry.number)) entry.number = 0;
        } else if (type == "true" || type == "false") {
            entry.number = type == "true" ? 1 : 0;
        } else if (type == "string") {
            entry.text = text ? text : "";
            entry.number = std::strtod(entry.text.c_str(), nullptr);
            if (!std::isfinite(entry.number)) entry.number = 0;
        } else {
            // Nested arrays, dicts and other types are skipped, and so is a key followed directly
            // by another key.
            continue;
        }
        values[key->GetText() ? key->GetText() : ""] = std::move(entry);
    }
    return values;
}

// Collects 6 bits per character and writes a byte as soon as 8 are there. For "TWFu", T (19) and W
// (22) give 12 bits with the value 1238; shifted right by 4 that is 77, the letter M, and 4 bits
// wait for the next character. Both the standard and the URL alphabets are accepted and white
// space is skipped. Decoding ends at the first "=", left-over bits are dropped, and any other
// character fails the whole text.
std::optional<std::string> base64Decode(std::string_view text) {
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+' || c == '-')
            value = 62;
        else if (c == '/' || c == '_')
            value = 63;
        else if (c == '=')
            break;
        else if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        else
            return std::nullopt;
        // Old bits fall off the top of the unsigned buffer, which does no harm: at most 12 bits
        // are still needed at this point.
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    return out;
}

// Unpacks in 16 KB steps until zlib reports the end of the stream. Truncated input makes inflate
// return an error once it can make no progress, so it yields nullopt and not a partial result.
std::optional<std::string> inflateAuto(const std::string& compressed) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;  // 32: gzip or zlib by header
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string out;
    char chunk[16384];
    int result = Z_OK;
    constexpr size_t kLimit = 64u << 20;  // a picture bigger than this is not a particle texture
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) break;
        out.append(chunk, sizeof(chunk) - stream.avail_out);
        // Replaces even Z_STREAM_END, so output over the limit is refused although the stream was
        // complete. The check follows the append, so the string can pass the limit by at most one
        // chunk.
        if (out.size() > kLimit) result = Z_MEM_ERROR;
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    return out;
}

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Rounds to the nearest step: 0.5 x 255 = 127.5 becomes 128. Values outside 0 to 1 are clamped
// first, which keeps the cast in range.
uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::lround(clamp01(value) * 255.0f));
}

}  // namespace

// A missing key reads as 0 and not as the default in ParticleConfig, except for the blend factors,
// the texture entries and yCoordFlipped. A file without a duration thus gets 0 and stops emitting
// at its first step of more than zero seconds. Values held back are listed in clamped when it is
// given; they do not make the parse fail.
std::optional<ParticleConfig> parseParticleConfig(std::string_view xml, std::string* error,
                                                  std::string* clamped) {
    auto dict = readDict(xml, error);
    if (!dict) return std::nullopt;
    // Every number is held to a range far wider than any designer saves, so that the casts and the
    // simulation stay defined; what was held back is reported.
    auto numberWithin = [&](const char* key, double low, double high) -> double {
        const auto found = dict->find(key);
        if (found == dict->end()) return 0;
        const double value = found->second.number;
        if (value >= low && value <= high) return value;
        // Adds the key with the value as it was in the file: a speed of 5000000 is reported as
        // "speed 5e+06" and used as 1000000.
        if (clamped) *clamped += formatString("%s%s %g", clamped->empty() ? "" : ", ", key, value);
        return std::clamp(value, low, high);
    };
    auto number = [&](const char* key) {
        return static_cast<float>(numberWithin(key, -kMaxMagnitude, kMaxMagnitude));
    };
    auto blendFactor = [&](const char* key) {
        return static_cast<BlendFactor>(static_cast<int>(numberWithin(key, 0, kMaxBlendFactor)));
    };
    auto has = [&](const char* key) { return dict->count(key) > 0; };
    auto color = [&](const char* prefix) {
        const std::string p = prefix;
        return Color4F{number((p + "Red").c_str()), number((p + "Green").c_str()),
                       number((p + "Blue").c_str()), number((p + "Alpha").c_str())};
    };
    ParticleConfig c;
    c.maxParticles = static_cast<int>(numberWithin("maxParticles", 0, kMaxParticlesPerEmitter));
    c.duration = number("duration");
    // Exactly 1 selects radius mode; every other value, and a missing key, means gravity mode.
    c.emitterType = number("emitterType") == 1 ? ParticleConfig::EmitterType::Radius
                                               : ParticleConfig::EmitterType::Gravity;
    c.angle = number("angle");
    c.angleVariance = number("angleVariance");
    c.lifespan = number("particleLifespan");
    c.lifespanVariance = number("particleLifespanVariance");
    c.startSize = number("startParticleSize");
    c.startSizeVariance = number("startParticleSizeVariance");
    c.finishSize = number("finishParticleSize");
    c.finishSizeVariance = number("finishParticleSizeVariance");
    c.rotationStart = number("rotationStart");
    c.rotationStartVariance = number("rotationStartVariance");
    c.rotationEnd = number("rotationEnd");
    c.rotationEndVariance = number("rotationEndVariance");
    c.startColor = color("startColor");
    c.startColorVariance = color("startColorVariance");
    c.finishColor = color("finishColor");
    c.finishColorVariance = color("finishColorVariance");
    c.sourcePosition = {number("sourcePositionx"), number("sourcePositiony")};
    c.sourcePositionVariance = {number("sourcePositionVariancex"), number("sourcePositionVariancey")};
    c.gravity = {number("gravityx"), number("gravityy")};
    c.speed = number("speed");
    c.speedVariance = number("speedVariance");
    c.radialAcceleration = number("radialAcceleration");
    c.radialAccelVariance = number("radialAccelVariance");
    c.tangentialAcceleration = number("tangentialAcceleration");
    c.tangentialAccelVariance = number("tangentialAccelVariance");
    c.rotationIsDir = number("rotationIsDir") != 0;
    c.maxRadius = number("maxRadius");
    c.maxRadiusVariance = number("maxRadiusVariance");
    c.minRadius = number("minRadius");
    c.minRadiusVariance = number("minRadiusVariance");
    c.rotatePerSecond = number("rotatePerSecond");
    c.rotatePerSecondVariance = number("rotatePerSecondVariance");
    // One key is enough to replace the default blend, and the other factor then reads as 0. With
    // neither key the default stays.
    if (has("blendFuncSource") || has("blendFuncDestination")) {
        c.blend = {blendFactor("blendFuncSource"), blendFactor("blendFuncDestination")};
    }
    if (auto found = dict->find("textureFileName"); found != dict->end())
        c.textureFileName = found->second.text;
    if (auto found = dict->find("textureImageData"); found != dict->end())
        c.textureImageData = found->second.text;
    // Used as a factor on vertical movement, so a missing key must give 1; the usual 0 would hold
    // gravity particles at their starting height.
    c.yCoordFlipped = has("yCoordFlipped") ? number("yCoordFlipped") : 1.0f;
    return c;
}

// Undoes the layers in order: base64, then gzip or zlib, then the picture format. A failure in the
// first two, or text that decodes to no bytes, gives nullopt.
std::optional<Image> decodeEmbeddedImage(std::string_view base64) {
    const auto compressed = base64Decode(base64);
    if (!compressed || compressed->empty()) return std::nullopt;
    const auto bytes = inflateAuto(*compressed);
    if (!bytes) return std::nullopt;
    return decodeImage({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
}

// --- ParticleSystem -------------------------------------------------------------------------------

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    ParticleConfig config;
    // With room for no particles the emission rate becomes 0, so a file that cannot be read or
    // parsed leaves an emitter that emits nothing.
    config.maxParticles = 0;
    std::string folder;
    if (const size_t slash = plistFile.find_last_of('/'); slash != std::string::npos) {
        // Keeps the slash, so that "fx/fire.plist" gives "fx/" and the texture name can be
        // appended directly.
        folder = plistFile.substr(0, slash + 1);
    }
    const std::optional<std::string> text = context().files().readFile(plistFile);
    if (!text) {
        logError("particles: cannot read the particle file \"%s\"; the emitter stays empty",
                 plistFile.c_str());
    } else {
        std::string error;
        std::string clamped;
        if (auto parsed = parseParticleConfig(*text, &error, &clamped)) {
            config = std::move(*parsed);
            if (!clamped.empty())
                logError("particles: \"%s\" has values out of range (%s); they are clamped",
                         plistFile.c_str(), clamped.c_str());
        } else {
            logError("particles: the particle file \"%s\" is malformed (%s); the emitter stays empty",
                     plistFile.c_str(), error.c_str());
        }
    }
    if (config.maxParticles > 0 && config.textureFileName.empty() && config.textureImageData.empty()) {
        logError("particles: \"%s\" names no texture; particles are drawn as plain squares",
                 plistFile.c_str());
    }
    return detail::finishCreate(system, system->initWithConfig(config, plistFile, folder));
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, const std::string& name) {
    auto* system = new ParticleSystem();
    return detail::finishCreate(system, system->initWithConfig(config, name, ""));
}

bool ParticleSystem::init() {
    return initWithConfig(ParticleConfig{}, "particles", "");
}

// Prepares the emitter for any config, including one built in code that never went through the
// parser's limits; that is why the particle count is clamped again here. It always returns true,
// since problems are logged and replaced by a fallback.
bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& name,
                                    const std::string& folder) {
    config_ = config;
    if (config_.maxParticles > kMaxParticlesPerEmitter) {
        logError("particles: \"%s\" asks for %d particles; capped at %d", name.c_str(), config_.maxParticles,
                 kMaxParticlesPerEmitter);
    }
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticlesPerEmitter);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(config_.sourcePosition);
    particles_.clear();
    // Emission never exceeds maxParticles, so with this reserve adding a particle does not
    // reallocate the list.
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    // The draw's buffers at their largest, so that no frame grows them.
    const size_t quads = std::min(kQuadsPerCall, static_cast<size_t>(config_.maxParticles));
    vertices_.reserve(quads * 4);
    fillQuadIndices(quads);
    const float life = config_.lifespan > 0 ? config_.lifespan : 0;
    // Spreads the full count over one lifespan, so births balance deaths once the system is full:
    // 100 particles that live 2 seconds give 50 per second. With no lifespan the rate is 0, which
    // also avoids the division.
    emissionRate_ = config_.maxParticles == 0 ? 0 : life > 0 ? config_.maxParticles / life : 0;
    if (config_.maxParticles > 0 && life <= 0) {
        logError("particles: \"%s\" has no particle lifespan; it emits nothing", name.c_str());
    }
    BlendFunc blend = config_.blend;
    if (!isBlendFuncSupported(blend)) {
        logError("particles: \"%s\" names blend factors %d/%d that are not drawn; using normal alpha",
                 name.c_str(), static_cast<int>(blend.src), static_cast<int>(blend.dst));
        blend = BlendFunc::ALPHA;
    }
    const bool namesTexture = !config_.textureFileName.empty() || !config_.textureImageData.empty();
    if (config_.maxParticles > 0 && namesTexture) loadTexture(name, folder);
    setBlendFunc(blend);
    active_ = emissionRate_ > 0;
    elapsed_ = 0;
    emitCounter_ = 0;
    scheduleUpdate();
    return true;
}

// Tries the cache, the file as named, the file beside the particle file, the embedded picture and
// last the placeholder for a missing file. If there is no file name and the embedded data fails,
// the texture is left unset and draw passes none.
void ParticleSystem::loadTexture(const std::string& name, const std::string& folder) {
    TextureCache& cache = textureCache();
    const std::string& file = config_.textureFileName;
    if (!file.empty()) {
        if (Texture* cached = cache.getTextureForKey(file)) {
            texture_ = cached;
            return;
        }
        FileUtils& files = context().files();
        if (files.isFileExist(file)) {
            texture_ = cache.addImage(file);
            return;
        }
        if (!folder.empty() && files.isFileExist(folder + file)) {
            texture_ = cache.addImage(folder + file);
            return;
        }
    }
    // An embedded picture is stored under the file name it stands for, so the next emitter that
    // names this file finds it in the cache and does not decode it again.
    const std::string key = file.empty() ? name + ":texture" : file;
    if (!config_.textureImageData.empty()) {
        if (auto image = decodeEmbeddedImage(config_.textureImageData)) {
            texture_ = cache.addImage(std::move(*image), key);
            return;
        }
        logError("particles: the embedded picture of \"%s\" cannot be decoded", name.c_str());
    }
    if (!file.empty()) texture_ = cache.addImage(file);  // logs the missing picture and gives the placeholder
}

void ParticleSystem::setBlendFunc(BlendFunc blend) {
    blend_ = blend;
}

// Ends emission only; particles already alive go on until their time runs out.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// Starts over with no particles, unlike stopSystem. An emitter whose rate is 0 stays inactive.
void ParticleSystem::resetSystem() {
    active_ = emissionRate_ > 0;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Draws one particle's start and end values, each as base plus variance times a random factor from
// -1 to 1, and stores the change per second, so update only has to add. A size going from 20 to 10
// over 2 seconds gets a deltaSize of -5. The caller checks that there is room.
void ParticleSystem::emit() {
    Random& random = context().random();
    auto var = [&random](float base, float variance) { return base + variance * random.nextMinus1To1(); };
    Particle p;
    p.timeToLive = std::max(0.0f, var(config_.lifespan, config_.lifespanVariance));
    // The changes below are divided by the lifetime, so it must not be 0.
    if (p.timeToLive <= 0) p.timeToLive = 1e-4f;
    const float life = p.timeToLive;
    p.position = {config_.sourcePositionVariance.x * random.nextMinus1To1(),
                  config_.sourcePositionVariance.y * random.nextMinus1To1()};
    auto colorVar = [&](const Color4F& base, const Color4F& variance) {
        const float r = var(base.r, variance.r);
        const float g = var(base.g, variance.g);
        const float b = var(base.b, variance.b);
        const float a = var(base.a, variance.a);
        return Color4F{clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
    };
    const Color4F start = colorVar(config_.startColor, config_.startColorVariance);
    const Color4F end = colorVar(config_.finishColor, config_.finishColorVariance);
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    const float startSize = std::max(0.0f, var(config_.startSize, config_.startSizeVariance));
    // A finish size of -1 means that the particle keeps its start size; minRadius uses -1 in the
    // same way.
    const float endSize = config_.finishSize == -1
                              ? startSize
                              : std::max(0.0f, var(config_.finishSize, config_.finishSizeVariance));
    p.size = startSize;
    p.deltaSize = (endSize - startSize) / life;
    const float startSpin = var(config_.rotationStart, config_.rotationStartVariance);
    const float endSpin = var(config_.rotationEnd, config_.rotationEndVariance);
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    const float angle = var(config_.angle, config_.angleVariance) * kDegToRad;
    if (config_.emitterType == ParticleConfig::EmitterType::Gravity) {
        const float speed = var(config_.speed, config_.speedVariance);
        p.direction = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAccel = var(config_.radialAcceleration, config_.radialAccelVariance);
        p.tangentialAccel = var(config_.tangentialAcceleration, config_.tangentialAccelVariance);
        // Turns the picture to face along its velocity. The minus sign cancels the one in draw,
        // where positive rotation is clockwise: movement straight up gives -90 here and a quarter
        // turn counterclockwise on screen. This sets the starting angle only; deltaRotation still
        // applies.
        if (config_.rotationIsDir) p.rotation = -std::atan2(p.direction.y, p.direction.x) / kDegToRad;
    } else {
        const float startRadius = var(config_.maxRadius, config_.maxRadiusVariance);
        const float endRadius =
            config_.minRadius == -1 ? startRadius : var(config_.minRadius, config_.minRadiusVariance);
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        // Holds radians per second despite the member's name: 360 degrees in the config become
        // about 6.28.
        p.degreesPerSecond = var(config_.rotatePerSecond, config_.rotatePerSecondVariance) * kDegToRad;
        // Replaces the random offset set above, so the source position variance has no effect in
        // radius mode. The particle sits opposite its angle: angle 0 and radius 100 give (-100,
        // 0).
        p.position = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    particles_.push_back(p);
}

// Emits first and moves afterwards, so new particles also take this frame's full step. A negative
// dt counts as 0.
void ParticleSystem::update(float dt) {
    if (dt <= 0) dt = 0;
    if (active_ && emissionRate_ > 0) {
        emitCounter_ += dt;
        // Only whole particles are emitted and the rest of the time is carried over: at 50 per
        // second a step of 0.05 makes 2.5 due, so 2 are emitted and 0.01 seconds stay in the
        // counter.
        const float due = std::floor(emitCounter_ * emissionRate_);
        const auto free = static_cast<float>(config_.maxParticles) - static_cast<float>(particles_.size());
        const int count = static_cast<int>(std::min(due, std::max(0.0f, free)));
        for (int i = 0; i < count; ++i) emit();
        // What was due but found no room is dropped, so a full system does not burst later.
        emitCounter_ -= due / emissionRate_;
        elapsed_ += dt;
        // A duration of -1 emits without end. The check comes after the emission, so the particles
        // due in the last step are still born.
        if (config_.duration != -1 && elapsed_ > config_.duration) stopSystem();
    }
    const bool gravityMode = config_.emitterType == ParticleConfig::EmitterType::Gravity;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Fills the gap with the last particle and leaves i alone, so that the moved particle
            // is handled next. This avoids shifting the list but does not keep its order.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (gravityMode) {
            Vec2 radial;
            const float length = p.position.length();
            // At the exact centre there is no outward direction; radial stays zero, which avoids
            // dividing by 0, and only gravity acts.
            if (length > 0) radial = p.position * (1.0f / length);
            // The outward direction turned a quarter counterclockwise: for (1, 0) and an
            // acceleration of 10 this is (0, 10).
            const Vec2 tangential{-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel};
            const Vec2 acceleration = radial * p.radialAccel + tangential + config_.gravity;
            p.direction += acceleration * dt;
            Vec2 step = p.direction * dt;
            // Flips the movement only. The stored velocity keeps its sign, so the acceleration of
            // later steps builds on the unflipped value.
            step.y *= config_.yCoordFlipped;
            p.position += step;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.position = {-std::cos(p.angle) * p.radius,
                          -std::sin(p.angle) * p.radius * config_.yCoordFlipped};
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // Size is kept from going negative here, while the colours may drift out of range and are
        // clamped when drawn.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Must stay the last statement, because removal may release the last reference to this system.
    // An emitter that can never emit is also removed, at its first update.
    if (autoRemove_ && !active_ && particles_.empty() && getParent()) removeFromParent();
}

// Two triangles share the diagonal of each quad: quad 1 gets 4, 5, 6 and 6, 5, 7. Callers must not
// ask for more than kQuadsPerCall, or the 16-bit cast could wrap.
void ParticleSystem::fillQuadIndices(size_t quads) {
    // Quad q's six indices depend on q alone, so the list only ever grows.
    for (size_t q = indices_.size() / 6; q < quads; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        const uint16_t quad[6] = {base,
                                  static_cast<uint16_t>(base + 1),
                                  static_cast<uint16_t>(base + 2),
                                  static_cast<uint16_t>(base + 2),
                                  static_cast<uint16_t>(base + 1),
                                  static_cast<uint16_t>(base + 3)};
        indices_.insert(indices_.end(), quad, quad + 6);
    }
}

// Builds four vertices per particle and hands them over in batches: 20000 particles would go out
// as 16000 and then 4000. Size, spin and offset are applied in the node's own space, and
// nodeToWorld then carries the corners to the world.
void ParticleSystem::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    if (particles_.empty()) return;
    // A source factor of One does not multiply by alpha while blending, so both the texture and
    // the vertex colours must already contain it. The tint's alpha is part of a, so opacity fades
    // such particles too.
    const bool premultiply = blend_.src == BlendFactor::One;
    const Texture* texture =
        texture_ ? (premultiply ? texture_->premultipliedVariant() : texture_.get()) : nullptr;
    const Color4B tint = displayColor();
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f, ta = tint.a / 255.0f;
    size_t done = 0;
    while (done < particles_.size()) {
        const size_t count = std::min(kQuadsPerCall, particles_.size() - done);
        vertices_.resize(count * 4);
        fillQuadIndices(count);
        for (size_t q = 0; q < count; ++q) {
            const Particle& p = particles_[done + q];
            const float half = p.size * 0.5f;
            const float radians = -p.rotation * kDegToRad;  // clockwise spin
            const float cs = std::cos(radians), sn = std::sin(radians);
            float a = clamp01(p.color.a) * ta;
            float r = clamp01(p.color.r) * tr, g = clamp01(p.color.g) * tg, b = clamp01(p.color.b) * tb;
            if (premultiply) {
                r *= a;
                g *= a;
                b *= a;
            }
            const Color4B color{toByte(r), toByte(g), toByte(b), toByte(a)};
            const Vec2 corners[4] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
            // Matches the corner order above. The corners with negative y take v = 1, which places
            // the start of the texture's v axis at the top of the quad.
            const Vec2 uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
            for (int k = 0; k < 4; ++k) {
                const Vec2 local{p.position.x + corners[k].x * cs - corners[k].y * sn,
                                 p.position.y + corners[k].x * sn + corners[k].y * cs};
                vertices_[q * 4 + k] = {nodeToWorld.apply(local), uvs[k], color};
            }
        }
        // Passes just this batch's indices, since the shared list may be longer than a smaller
        // last batch needs.
        list.addTriangles(texture, blend_, vertices_, std::span<const uint16_t>(indices_.data(), count * 6),
                          getGlobalZOrder());
        done += count;
    }
}

}  // namespace engine
