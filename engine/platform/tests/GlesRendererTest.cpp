// Our GL ES 2 path against SDL's renderer on the same headless EGL surface: small draw lists drawn by
// both give the same bytes (textured, untextured, every blend pair, pictures replaced or evicted, frames
// of other shapes, pictures of other sizes), and without a GL ES 2 context the engine draws through SDL.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/context/Context.h"
#include "engine/platform/SdlGlesRenderer.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Every texel differs and alpha runs from opaque to clear, so filtering and blending both show.
Image gradient(int width, int height, int seed) {
    Image image = Image::blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* texel = &image.pixels[static_cast<size_t>(y * width + x) * 4];
            // Red reaches 255 in the last column: 16 wide, x = 1 gives 17 and x = 15 gives 255.
            // The max keeps a picture one texel wide from dividing by zero.
            texel[0] = static_cast<uint8_t>(x * 255 / std::max(1, width - 1));
            texel[1] = static_cast<uint8_t>(y * 255 / std::max(1, height - 1));
            // Wraps at 256: seed 170 with x = 8 and y = 8 makes 554, stored as 42. The seed sets
            // two pictures of one size apart.
            texel[2] = static_cast<uint8_t>(seed + x * 37 + y * 11);
            // Falls from 255 at the first texel to 55 at the opposite corner.
            texel[3] = static_cast<uint8_t>(255 - (x + y) * 200 / std::max(1, width + height - 2));
        }
    }
    return image;
}

// A square of the half size turned by the angle (degrees), its corners coloured apart.
void addSquare(DrawList& list, const Texture* texture, BlendFunc blend, Vec2 center, float half, float angle,
               Color4B color) {
    const float radians = angle * 3.14159265f / 180.0f;
    // Half an edge along the turned x axis; up is the same vector a quarter turn further. For half
    // 9 and angle 0 at (70, 20) the square spans 61 to 79 by 11 to 29.
    const Vec2 right{std::cos(radians) * half, std::sin(radians) * half};
    const Vec2 up{-right.y, right.x};
    // The channels moved on by one place, so (255, 200, 120) also gives (120, 255, 200); white
    // stays white. Opposite corners share a colour, so the shading depends on which diagonal
    // splits the square into triangles.
    const Color4B other{color.b, color.r, color.g, color.a};
    const Vertex corners[4] = {{center - right - up, {0, 1}, color},
                               {center + right - up, {1, 1}, other},
                               {center - right + up, {0, 0}, other},
                               {center + right + up, {1, 0}, color}};
    list.addQuad(texture, blend, corners, 0);
}

// The first pixel where two frames differ, as text; empty when they are the same.
std::string firstDifference(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) {
        return formatString("sizes %d x %d and %d x %d", a.width, a.height, b.width, b.height);
    }
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const Color4B p = a.pixel(x, y), q = b.pixel(x, y);
            if (!(p == q)) {
                return formatString("(%d, %d): %u %u %u %u against %u %u %u %u", x, y, p.r, p.g, p.b, p.a,
                                    q.r, q.g, q.b, q.a);
            }
        }
    }
    return {};
}

// Holds one renderer of each path and the pictures drawn by both. A test calls open() first, then
// texture() and expectSameFrame() as often as it needs.
class BothPaths : public ::testing::Test {
protected:
    void SetUp() override {
        context_.log().setEcho(false);
        context_.log().setCapture(true);
    }
    void TearDown() override {
        // Both renderers go before the pictures are released, so neither outlives a picture it has
        // drawn.
        own_.reset();
        sdl_.reset();
        for (Texture* texture : held_) texture->release();
    }
    // The ASSERTs return from this function alone, so callers check HasFatalFailure() before they
    // touch the renderers.
    void open(int width, int height) {
        Renderer::Options options;
        options.width = width;
        options.height = height;
        std::string whyNot;
        own_ = GlesRenderer::create(options, whyNot);
        ASSERT_NE(own_, nullptr) << whyNot;
        sdl_ = SdlRenderer::create(options);
        ASSERT_NE(sdl_, nullptr);
        // SDL may pick another driver, such as its software one; the comparison is meant to be
        // with its GLES2 renderer.
        ASSERT_EQ(sdl_->rendererName(), "opengles2");
    }
    Texture* texture(int width, int height, int seed) {
        Texture* made = Texture::createWithImage(gradient(width, height, seed), "gradient");
        made->retain();
        held_.push_back(made);
        return made;
    }
    // Draws the list as a frame on both paths and compares what each reads back.
    void expectSameFrame(const DrawList& list, Size design) {
        // Both draw before either reads back, so our path has to return to its own GL context
        // after SDL's has been in use.
        own_->drawFrame(list, design);
        sdl_->drawFrame(list, design);
        const Image ours = own_->readFrame();
        // Two empty images would compare as equal, so a failed read-back must stop here.
        ASSERT_FALSE(ours.empty());
        EXPECT_EQ(firstDifference(ours, sdl_->readFrame()), "");
    }

    Context context_;
    std::unique_ptr<GlesRenderer> own_;
    std::unique_ptr<SdlRenderer> sdl_;
    std::vector<Texture*> held_;
};

// One frame to draw on both paths. width and height are its pixels, design the units in which fill
// places the squares; the name also makes the test's name.
struct FrameCase {
    const char* name;
    int width, height;  // the frame
    Size design;
    std::function<void(DrawList&, const std::vector<Texture*>&)> fill;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in ::testing::Test a
// second time beside the fixture's.
class SameFrame : public BothPaths, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SameFrame, BothPathsDrawTheSameBytes) {
    const FrameCase& frame = GetParam();
    open(frame.width, frame.height);
    if (HasFatalFailure()) return;
    const std::vector<Texture*> textures = {texture(16, 16, 0), texture(7, 5, 90)};
    DrawList list;
    frame.fill(list, textures);
    list.finish();
    expectSameFrame(list, frame.design);
    // Equal bytes do not show how the squares were batched; the draw calls do.
    EXPECT_EQ(own_->lastFrameStats().drawCalls, sdl_->lastFrameStats().drawCalls);
}

const FrameCase kFrames[] = {
    {"textured, turned and tinted",
     96,
     64,
     {96, 64},
     [](DrawList& list, const std::vector<Texture*>& t) {
         // The fractional centre and the turn put the edges off the pixel grid, where a difference
         // in rounding would show.
         addSquare(list, t[0], BlendFunc::ALPHA, {40.3f, 30.7f}, 21.5f, 17, {255, 200, 120, 230});
         addSquare(list, t[1], BlendFunc::ALPHA, {70, 20}, 9, 0, {255, 255, 255, 255});
     }},
    {"untextured, a colour per corner",
     96,
     64,
     {96, 64},
     [](DrawList& list, const std::vector<Texture*>&) {
         addSquare(list, nullptr, BlendFunc::ALPHA, {48, 32}, 25, 33, {250, 10, 60, 180});
     }},
    {"textured and untextured in turn, alpha and additive",
     96,
     64,
     {96, 64},
     [](DrawList& list, const std::vector<Texture*>& t) {
         // Each square differs from the one before in both texture and blend, and they overlap, so
         // a wrong order or stale state changes bytes.
         addSquare(list, t[0], BlendFunc::ALPHA, {30, 30}, 20, 5, {255, 255, 255, 255});
         addSquare(list, nullptr, BlendFunc::ADDITIVE, {40, 34}, 14, 40, {40, 80, 200, 160});
         addSquare(list, t[1], BlendFunc::PREMULTIPLIED, {50, 30}, 18, 75, {200, 200, 200, 200});
         addSquare(list, t[0], BlendFunc::ADDITIVE, {60, 36}, 12, 60, {255, 128, 64, 255});
     }},
    {"stretched onto a frame of another shape",
     80,
     45,
     {64, 64},
     [](DrawList& list, const std::vector<Texture*>& t) {
         // The frame is 80 / 64 = 1.25 times as wide as the design and 45 / 64, about 0.7, times
         // as high, so the centre (32, 32) belongs at (40, 22.5).
         addSquare(list, t[0], BlendFunc::ALPHA, {32, 32}, 20.25f, 10, {255, 255, 255, 255});
         addSquare(list, nullptr, BlendFunc::ALPHA, {10, 50}, 6, 0, {0, 255, 0, 128});
     }},
    {"over the frame's edges and wholly off it",
     64,
     48,
     {64, 48},
     [](DrawList& list, const std::vector<Texture*>& t) {
         // Crosses the left and upper edges; the next square spans x 190 to 210, wholly outside
         // the 64 wide frame.
         addSquare(list, t[0], BlendFunc::ALPHA, {2, 46}, 15, 30, {255, 255, 255, 255});
         addSquare(list, t[1], BlendFunc::ALPHA, {200, 20}, 10, 0, {255, 255, 255, 255});
     }},
};

INSTANTIATE_TEST_SUITE_P(GlesRenderer, SameFrame, ::testing::ValuesIn(kFrames), [](const auto& info) {
    // gtest does not take spaces or punctuation in these names, so they go. The names must still
    // differ once stripped.
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

TEST_F(BothPaths, EveryBlendPairBlendsTheSame) {
    // One frame, a cell per pair: source factors along x, destination factors along y, each cell a
    // picture drawn with normal alpha under a turned picture and a solid square drawn with the pair.
    constexpr int kCell = 12;
    const BlendFactor factors[] = {BlendFactor::Zero,     BlendFactor::One,
                                   BlendFactor::SrcColor, BlendFactor::OneMinusSrcColor,
                                   BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha,
                                   BlendFactor::DstAlpha, BlendFactor::OneMinusDstAlpha,
                                   BlendFactor::DstColor, BlendFactor::OneMinusDstColor};
    constexpr int kSide = kCell * static_cast<int>(std::size(factors));
    open(kSide, kSide);
    if (HasFatalFailure()) return;
    Texture* under = texture(16, 16, 3);
    Texture* over = texture(9, 9, 170);
    // Half transparent, so that the destination-alpha factors have something other than 0 or 1 to
    // work on.
    own_->setClearColor({30, 60, 90, 128});
    sdl_->setClearColor({30, 60, 90, 128});
    DrawList list;
    for (size_t s = 0; s < std::size(factors); ++s) {
        for (size_t d = 0; d < std::size(factors); ++d) {
            const BlendFunc blend{factors[s], factors[d]};
            ASSERT_TRUE(isBlendFuncSupported(blend));
            // The middle of the cell: s = 3 gives x = 42. The turned picture reaches about 4 *
            // (cos 25 + sin 25) + 0.5 = 5.8 pixels from it, within the 6 that keep it off its
            // neighbour.
            const Vec2 cell{static_cast<float>(s * kCell) + 6, static_cast<float>(d * kCell) + 6};
            addSquare(list, under, BlendFunc::ALPHA, cell, 5, 0, {255, 255, 255, 220});
            addSquare(list, over, blend, cell + Vec2(0.5f, -0.25f), 4, 25, {230, 120, 40, 170});
            addSquare(list, nullptr, blend, cell + Vec2(-2, 2), 2.5f, 0, {20, 200, 90, 100});
        }
    }
    list.finish();
    expectSameFrame(list, {kSide, kSide});
}

TEST_F(BothPaths, APictureReplacedOrEvictedDrawsTheSameAgain) {
    open(64, 48);
    if (HasFatalFailure()) return;
    Texture* picture = texture(12, 12, 5);
    DrawList list;
    addSquare(list, picture, BlendFunc::ALPHA, {32, 24}, 18, 12, {255, 255, 255, 255});
    list.finish();
    expectSameFrame(list, {64, 48});
    // Counts the last frame alone: the picture went to the GPU once, in this frame.
    EXPECT_EQ(own_->lastFrameStats().uploads, 1u);

    picture->setImage(gradient(12, 12, 77));  // same size: the GL texture is refilled
    expectSameFrame(list, {64, 48});
    EXPECT_EQ(own_->lastFrameStats().uploads, 1u);
    picture->setImage(gradient(5, 20, 9));  // another size: made anew
    expectSameFrame(list, {64, 48});
    EXPECT_EQ(own_->lastFrameStats().uploads, 1u);

    // Unused for long enough, the copy goes; drawn again, it comes back the same.
    const DrawList empty;
    // These frames without the picture have to be enough for our path to evict it, or the upload
    // count below is 0. SDL's path gets the same frames.
    for (int frame = 0; frame < 360; ++frame) {
        own_->drawFrame(empty, {64, 48});
        sdl_->drawFrame(empty, {64, 48});
    }
    expectSameFrame(list, {64, 48});
    EXPECT_EQ(own_->lastFrameStats().uploads, 1u);  // none had it not been evicted
}

TEST_F(BothPaths, APictureOfAnotherSizeIsTheSameAndLeavesTheFrameAlone) {
    open(64, 48);
    if (HasFatalFailure()) return;
    DrawList frame;
    addSquare(frame, nullptr, BlendFunc::ALPHA, {20, 20}, 10, 0, {200, 0, 0, 255});
    frame.finish();
    expectSameFrame(frame, {64, 48});
    const Image before = own_->readFrame();

    DrawList list;
    addSquare(list, texture(10, 10, 40), BlendFunc::ALPHA, {32, 24}, 20, 30, {255, 255, 255, 200});
    list.finish();
    // The target has its own size and clear colour, so neither the frame's 64 x 48 nor its clear
    // colour may leak in.
    const std::optional<Image> ours = own_->renderToImage(list, {64, 48}, 50, 70, {10, 20, 30, 255});
    const std::optional<Image> sdls = sdl_->renderToImage(list, {64, 48}, 50, 70, {10, 20, 30, 255});
    ASSERT_TRUE(ours && sdls);
    EXPECT_EQ(ours->width, 50);
    EXPECT_EQ(firstDifference(*ours, *sdls), "");
    EXPECT_EQ(firstDifference(own_->readFrame(), before), "");
}

// Sets an environment variable for the scope and puts back what was there.
class ScopedEnv {
public:
    // Keeps the pointer, not a copy, so the name has to outlive the scope; the callers pass
    // literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before setenv, which may invalidate getenv's pointer. old_ stays empty when the
        // variable was unset, and the destructor then unsets it.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(RenderPath, TheSwitchPicksOursOrSdlsRenderer) {
    Context context;
    context.log().setEcho(false);
    Renderer::Options options;
    options.width = 32;
    options.height = 32;
    {
        ScopedEnv path("ENGINE_RENDER_PATH", "sdl");
        EXPECT_EQ(Renderer::create(options)->rendererName(), "opengles2");
    }
    ScopedEnv path("ENGINE_RENDER_PATH", "gles");
    EXPECT_EQ(Renderer::create(options)->rendererName(), "gles2");
    // The switch still says gles, but a software frame has no GL context, so SDL's software
    // renderer is expected.
    options.mode = Renderer::Mode::Software;
    EXPECT_EQ(Renderer::create(options)->rendererName(), "software");
}

TEST(RenderPath, WithoutAGlContextTheEngineDrawsThroughSdlAndSaysSoOnce) {
    Context context;
    context.log().setEcho(false);
    context.log().setCapture(true);
    ScopedEnv path("ENGINE_RENDER_PATH", "gles");
    ScopedEnv noGl("ENGINE_SOFTWARE_RENDERER", "1");  // the headless surfaces then find no EGL
    Renderer::Options options;
    options.width = 32;
    options.height = 32;
    // The request still succeeds: with no EGL to be had, create() falls back to drawing in
    // software.
    const std::unique_ptr<Renderer> renderer = Renderer::create(options);
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->isSoftware());
    EXPECT_EQ(context.log().count("our GL ES 2 path has no context"), 1u);
    std::string whyNot;
    // Asked for directly, our path has no fallback: it gives null and the reason.
    EXPECT_EQ(GlesRenderer::create(options, whyNot), nullptr);
    EXPECT_FALSE(whyNot.empty());
}

}  // namespace
}  // namespace engine
