// Particle files and emitters on the harness: parsing, emission rate, duration, stop/reset,
// remove-when-finished, embedded pictures, bad files and repeatability.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "RenderTestScene.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/render/Render.h"

namespace engine::rendertest {
namespace {

// Feeds hand-written particle files and configs through the parser and a drawing harness, then
// checks what the emitters do over simulated time. The helpers build inputs: XML text, and a PNG
// that is deflated and base64-encoded for embedding. A fixture writes them to a private asset
// folder and puts emitters into one running scene. Most checks rest on one steady file whose rate
// is maxParticles / lifespan, 100 / 2 = 50 a second, so expected counts follow from elapsed time.
// Positions are read back from the draw list, so at least one frame must be drawn after an emitter
// is added.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body +
           "</dict></plist>\n";
}

// Encodes three bytes to four characters. The tail is padded: the single byte 0x4D gives indices
// 19 and 16, so "TQ==".
std::string base64(const std::string& bytes) {
    static const char* kTable = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Testing i + 2 instead of subtracting from size() keeps the unsigned bound from wrapping on
    // inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kTable[(v >> s) & 63];
        if (out.size() % 77 == 76) out += '\n';  // line breaks as the tools write them
    }
    if (i < bytes.size()) {
        uint32_t v = uint8_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= uint8_t(bytes[i + 1]) << 8;
        out += kTable[(v >> 18) & 63];
        out += kTable[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kTable[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Packs the bytes in one deflate call. Window bits of 15 select a zlib wrapper, and adding 16 (31)
// selects a gzip one, so both headers can be tried on the same picture.
std::string compress(const std::string& bytes, bool gzip) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    // The buffer is at least deflateBound, which is what lets a single Z_FINISH call complete the
    // stream without a loop. The unused tail is cut off afterwards by total_out.
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Each test gets a fresh harness, asset folder and empty scene. The harness is declared first
// because the constructor body takes the folder path and the engine from it.
class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() : harness_(options()) {
        assets_ = harness_.dataDirectory() + "/assets";
        std::filesystem::create_directories(assets_);
        // The search path is limited to the private folder, so a file a test leaves out really is
        // absent.
        harness_.engine().files().setSearchPaths({assets_});
        scene_ = Scene::create();
        harness_.runScene(scene_);
        harness_.advanceFrames(1);
    }
    // Static because it runs in the initialiser list, before harness_ exists. The fixed seed keeps
    // emission the same from run to run.
    static testing::Harness::Options options() {
        testing::Harness::Options o;
        o.drawing = true;
        o.seed = 42;
        return o;
    }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // an emitter opens the file.
        std::ofstream(assets_ + "/" + name) << text;
    }
    // Goes through a temporary file, since savePng writes to a path, and removes it so that only
    // the returned bytes remain.
    std::string pngBytes(const Image& image) {
        const std::string path = assets_ + "/.tmp.png";
        savePng(image, path, true);
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::filesystem::remove(path);
        return bytes.str();
    }
    ParticleSystem* add(const std::string& file) {
        ParticleSystem* system = ParticleSystem::create(file);
        scene_->addChild(system);
        return system;
    }
    // Particle centres of the last drawn frame.
    std::vector<Vec2> centres() {
        const auto& v = harness_.engine().sceneManager().drawList().vertices();
        std::vector<Vec2> out;
        // Each particle is four vertices, and corners 0 and 3 are diagonal opposites, so their
        // midpoint is the centre even for a turned quad. Anything else drawn in the scene would be
        // counted as particles too.
        for (size_t i = 0; i + 3 < v.size(); i += 4) {
            out.push_back((v[i].position + v[i + 3].position) * 0.5f);
        }
        return out;
    }

    testing::Harness harness_;
    std::string assets_;
    Scene* scene_ = nullptr;
};

// Base file for most tests: no speed and no gravity, so particles stay at (160, 240). Some tests
// replace the first match of a value and others append keys, so the order of entries here matters.
const char* kSteady = R"(<key>maxParticles</key><integer>100.000000</integer>
<key>duration</key><real>-1</real>
<key>emitterType</key><integer></integer>
<key>particleLifespan</key><real>2</real>
<key>startParticleSize</key><real>8</real>
<key>finishParticleSize</key><real>-1</real>
<key>startColorRed</key><real>1</real><key>startColorAlpha</key><real>1</real>
<key>speed</key><real>0</real>
<key>sourcePositionx</key><real>160</real><key>sourcePositiony</key><real>240</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
)";

TEST_F(ParticleTest, FileValuesReadAsTheToolsWriteThem) {
    std::string error;
    const auto config = parseParticleConfig(plist(kSteady), &error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->maxParticles, 100);  // written as a real inside <integer>
    EXPECT_EQ(config->emitterType, ParticleConfig::EmitterType::Gravity);  // empty <integer>
    EXPECT_EQ(config->duration, -1);
    EXPECT_EQ(config->finishSize, -1);
    EXPECT_EQ(config->gravity, Vec2(0, 0));  // missing
    EXPECT_EQ(config->blend, BlendFunc::ADDITIVE);
    EXPECT_EQ(config->yCoordFlipped, 1);
    EXPECT_EQ(config->sourcePosition, Vec2(160, 240));
}

TEST_F(ParticleTest, EmitsMaxParticlesOverLifespanPerSecondForever) {
    write("steady.plist", plist(kSteady));
    ParticleSystem* system = add("steady.plist");
    EXPECT_EQ(system->getPosition(), Vec2(160, 240));
    // 100 particles over a lifespan of 2 seconds.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 50);
    harness_.advance(1.0);
    EXPECT_NEAR(static_cast<double>(system->getParticleCount()), 50, 1);
    harness_.advance(10.0);
    EXPECT_TRUE(system->isActive());
    // After 11 seconds births and deaths balance at 50 a second times 2 seconds of life.
    EXPECT_NEAR(static_cast<double>(system->getParticleCount()), 100, 2);  // capped, steady
    // Missing finish size -1: every particle keeps its start size of 8.
    const auto& v = harness_.engine().sceneManager().drawList().vertices();
    ASSERT_FALSE(v.empty());
    EXPECT_NEAR(v[3].position.x - v[0].position.x, 8, 1e-3);
}

TEST_F(ParticleTest, TimedEmissionEndsAndLiveParticlesFinishThenTheEmitterGoes) {
    std::string timed = kSteady;
    // Duration is the first "-1" in the text; finishParticleSize holds the same string further
    // down. Moving the entries would change the wrong one. The 15 is the length of the replaced
    // text.
    timed.replace(timed.find("<real>-1</real>"), 15, "<real>0.5</real>");
    write("timed.plist", plist(timed));
    ParticleSystem* system = add("timed.plist");
    system->setAutoRemoveOnFinish(true);
    // Emission ends at 0.5 seconds, having made 0.5 * 50 = 25 particles.
    harness_.advance(0.6);
    EXPECT_FALSE(system->isActive());
    const size_t live = system->getParticleCount();
    EXPECT_NEAR(static_cast<double>(live), 25, 1);
    harness_.advance(1.0);
    EXPECT_EQ(system->getParticleCount(), live);  // none born, none old enough to die
    // Now at 3.1 seconds, while the last particle was born near 0.5 and dies near 2.5. The scene
    // is asked rather than the emitter, because removal may have released it.
    harness_.advance(1.5);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ParticleTest, StopLetsParticlesFinishAndResetStartsAgain) {
    write("steady.plist", plist(kSteady));
    ParticleSystem* system = add("steady.plist");
    harness_.advance(0.5);
    system->stopSystem();
    const size_t live = system->getParticleCount();
    harness_.advance(1.0);
    EXPECT_EQ(system->getParticleCount(), live);
    // The clock reaches 3 seconds, past the 2.5 at which the youngest particle dies.
    harness_.advance(1.5);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);  // no remove-when-finished
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    harness_.advance(0.5);
    EXPECT_NEAR(static_cast<double>(system->getParticleCount()), 25, 1);
}

TEST_F(ParticleTest, GravityAndRadiusEmittersMoveParticlesAsTheFileSays) {
    std::string falling = kSteady;
    // The appended maxParticles repeats a key of the base text. The test relies on the later value
    // winning, which the single point expected below confirms.
    falling += "<key>gravityy</key><real>-100</real><key>maxParticles</key><integer>1</integer>";
    falling.replace(falling.find("<real>2</real>"), 14, "<real>1</real>");  // one a second
    write("falling.plist", plist(falling));
    ParticleSystem* system = add("falling.plist");
    // At one particle a second the first birth is not on the first frame. Stepping to it makes the
    // following half second the particle's own age; the limit of 120 frames keeps a silent emitter
    // from looping forever.
    for (int i = 0; i < 120 && system->getParticleCount() == 0; ++i) harness_.advanceFrames(1);
    harness_.advance(0.5);
    auto points = centres();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].x, 160, 1e-3);
    EXPECT_NEAR(points[0].y, 240 - 12.5, 1.5);  // 1/2 g t^2 after half a second
    // Takes the falling particle out of the draw list, so that the next centres() holds the ring
    // alone.
    system->removeFromParent();

    // Equal radii with no variance hold particles 50 points from the emitter while they rotate,
    // and an angle variance of 180 spreads them round the whole circle. The rate is 30 / 3 = 10 a
    // second, so about ten exist after one second.
    write("ring.plist",
          plist(R"(<key>maxParticles</key><integer>30</integer><key>duration</key><real>-1</real>
<key>emitterType</key><integer>1</integer><key>particleLifespan</key><real>3</real>
<key>startParticleSize</key><real>4</real><key>finishParticleSize</key><real>4</real>
<key>startColorAlpha</key><real>1</real><key>angleVariance</key><real>180</real>
<key>maxRadius</key><real>50</real><key>minRadius</key><real>50</real><key>rotatePerSecond</key><real>90</real>)"));
    ParticleSystem* ring = add("ring.plist");
    ring->setPosition(500, 400);
    harness_.advance(1.0);
    points = centres();
    ASSERT_GT(points.size(), 5u);
    for (Vec2 p : points) EXPECT_NEAR(p.distance({500, 400}), 50, 0.5);
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
    std::string spread = kSteady;
    spread +=
        "<key>speed</key><real>80</real><key>speedVariance</key><real>40</real><key>angleVariance</"
        "key><real>180</real>";
    write("spread.plist", plist(spread));
    // Reseeds the engine's shared generator before the emitter is created, so every draw it makes
    // comes after the seed. Removing the emitter and stepping a frame leaves nothing of this run
    // for the next.
    auto run = [&](uint64_t seed) {
        harness_.engine().random().seed(seed);
        ParticleSystem* system = add("spread.plist");
        harness_.advance(0.5);
        auto points = centres();
        system->removeFromParent();
        harness_.advanceFrames(1);
        return points;
    };
    const auto first = run(5);
    // Two empty lists would compare equal, so the run must first prove it drew something; about 25
    // are expected.
    ASSERT_GT(first.size(), 10u);
    EXPECT_EQ(first, run(5));
    EXPECT_NE(first, run(6));
}

TEST_F(ParticleTest, EmbeddedPictureIsUsedWhenTheNamedFileIsMissing) {
    for (bool gzip : {true, false}) {
        SCOPED_TRACE(gzip ? "gzip" : "zlib");
        // PNG, deflate and base64 are all lossless, so the pixel can be compared exactly below.
        const std::string data = base64(compress(pngBytes(solidImage(6, 6, {10, 200, 30, 255})), gzip));
        // A different absent name in each pass keeps a picture held under the first name from
        // standing in for the second.
        const std::string name = gzip ? "embedded_gz.png" : "embedded_z.png";
        write("embedded.plist", plist(std::string(kSteady) + "<key>textureFileName</key><string>" + name +
                                      "</string><key>textureImageData</key><string>" + data + "</string>"));
        ParticleSystem* system = add("embedded.plist");
        ASSERT_NE(system->getTexture(), nullptr);
        EXPECT_FALSE(system->getTexture()->isPlaceholder());
        EXPECT_EQ(system->getTexture()->image().pixel(2, 2), (Color4B{10, 200, 30, 255}));
        EXPECT_EQ(harness_.log().count(name), 0u);  // no error for the missing file
    }
}

// Covers a cut-off document, a root that is not a dictionary and a file that does not exist. The
// emitter must still be created.
TEST_F(ParticleTest, BadFilesGiveAnEmitterThatEmitsNothing) {
    write("broken.plist", "<plist><dict><key>maxParticles</key><integer>5");
    write("list.plist", "<plist><array/></plist>");
    for (const char* name : {"broken.plist", "list.plist", "absent.plist"}) {
        SCOPED_TRACE(name);
        ParticleSystem* system = add(name);
        ASSERT_NE(system, nullptr);
        harness_.advance(0.5);
        EXPECT_EQ(system->getParticleCount(), 0u);
        // Counted after half a second of frames, so a message repeated per frame would fail here.
        EXPECT_EQ(harness_.log().count(std::string("\"") + name + "\""), 1u);
    }
}

// One row: a key, the text saved for it, how to read the parsed field, and the value it must be
// limited to. Fields of different types are compared as double.
struct ClampCase {
    const char* key;
    const char* saved;
    std::function<double(const ParticleConfig&)> field;
    double expected;
};

// The rows mix values too big for int (1e20) or float (1e300, -1e39) with ones that fit but exceed
// the limit, such as 3e38 against 1e6.
TEST_F(ParticleTest, NumbersOutOfRangeAreClampedAndListed) {
    const std::vector<ClampCase> cases = {
        {"maxParticles", "2000000000", [](const ParticleConfig& c) { return c.maxParticles; },
         kMaxParticlesPerEmitter},
        {"maxParticles", "-5", [](const ParticleConfig& c) { return c.maxParticles; }, 0},
        {"blendFuncSource", "1e20", [](const ParticleConfig& c) { return static_cast<int>(c.blend.src); },
         65535},
        {"blendFuncDestination", "-3e9",
         [](const ParticleConfig& c) { return static_cast<int>(c.blend.dst); }, 0},
        {"speed", "1e300", [](const ParticleConfig& c) { return c.speed; }, 1e6},
        {"particleLifespan", "-1e39", [](const ParticleConfig& c) { return c.lifespan; }, -1e6},
        {"sourcePositionx", "3e38", [](const ParticleConfig& c) { return c.sourcePosition.x; }, 1e6},
    };
    for (const ClampCase& row : cases) {
        SCOPED_TRACE(std::string(row.key) + " " + row.saved);
        std::string error, clamped;
        const auto config = parseParticleConfig(
            plist(std::string("<key>") + row.key + "</key><real>" + row.saved + "</real>"), &error, &clamped);
        ASSERT_TRUE(config) << error;
        EXPECT_EQ(row.field(*config), row.expected);
        // Only one key is in the file, so the report must begin with it.
        EXPECT_EQ(clamped.find(row.key), 0u) << clamped;
    }
    std::string clamped;
    ASSERT_TRUE(parseParticleConfig(plist(kSteady), nullptr, &clamped));
    // The -1 used for endless duration and for finish size must not count as out of range.
    EXPECT_EQ(clamped, "");
}

TEST_F(ParticleTest, AFileWithHugeValuesPlaysCappedWithOneLineAboutThem) {
    std::filesystem::copy_file(RENDER_FIXTURES "/huge_values.plist", assets_ + "/huge.plist");
    ParticleSystem* system = add("huge.plist");
    EXPECT_EQ(harness_.log().count("values out of range"), 1u);
    EXPECT_EQ(harness_.log().count("maxParticles 2e+09"), 1u);
    EXPECT_EQ(system->getTotalParticles(), kMaxParticlesPerEmitter);
    // The cap is checked after each second, not just at the end.
    for (int second = 0; second < 2; ++second) {
        harness_.advance(1.0);
        EXPECT_LE(system->getParticleCount(), static_cast<size_t>(kMaxParticlesPerEmitter));
    }
    EXPECT_GT(system->getParticleCount(), 0u);
    for (const Vec2& centre : centres()) ASSERT_TRUE(std::isfinite(centre.x) && std::isfinite(centre.y));
}

// A config built in code never passes the parser's clamping, so createWithConfig has to apply the
// cap itself.
TEST_F(ParticleTest, AnEmitterMadeInCodeIsCappedToo) {
    ParticleConfig config;
    config.maxParticles = 50000000;
    config.lifespan = 1;
    ParticleSystem* system = ParticleSystem::createWithConfig(config, "from code");
    EXPECT_EQ(system->getTotalParticles(), kMaxParticlesPerEmitter);
    EXPECT_EQ(harness_.log().count("\"from code\" asks for 50000000 particles"), 1u);
}

TEST_F(ParticleTest, UnknownBlendFactorsFallBackToNormalAlphaWithOneLine) {
    std::string odd = kSteady;
    // 32769 lies below the parser's limit of 65535, so it is not clamped and reaches the blend
    // check. The destination stays 1, yet the whole pair falls back.
    odd.replace(odd.find("<integer>770</integer>"), 22, "<integer>32769</integer>");
    write("odd.plist", plist(odd));
    ParticleSystem* system = add("odd.plist");
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ALPHA);
    EXPECT_EQ(harness_.log().count("blend factors"), 1u);
}

}  // namespace
}  // namespace engine::rendertest
