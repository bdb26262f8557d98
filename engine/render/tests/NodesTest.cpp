// Draw lists of render nodes (no GPU needed): visit order, global z, batching, frame animations,
// progress bars and labels.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/actions/Actions.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/render/Render.h"

namespace engine::rendertest {
namespace {

// Checks what nodes put into the scene manager's draw list, reading batches, vertices and indices
// in place of pixels. A test builds a scene, runs it, and calls frame() or batchTextures(), each
// of which advances one harness frame before reading. Time therefore moves on with every look at
// the list, which matters to tests with running actions. Where textures differ, each sprite gets
// its own batch, so the sequence of batch textures is the draw order.
class DrawListTest : public ::testing::Test {
protected:
    static testing::Harness::Options drawing() {
        testing::Harness::Options options;
        options.drawing = true;
        return options;
    }
    // Returns a reference to the manager's list, not a copy, so read it before advancing further.
    const DrawList& frame() {
        harness_.advanceFrames(1);
        return harness_.engine().sceneManager().drawList();
    }
    std::vector<const Texture*> batchTextures() {
        std::vector<const Texture*> textures;
        for (const DrawBatch& batch : frame().batches()) textures.push_back(batch.texture);
        return textures;
    }
    // Held by the test: a texture no node uses yet would go with the frame's pool.
    Texture* texture(const char* name) {
        kept_.emplace_back(Texture::createWithImage(solidImage(8, 8, {255, 255, 255, 255}), name));
        return kept_.back().get();
    }

    // Declared before kept_, so it is destroyed after it: the textures are released while the
    // engine still exists.
    testing::Harness harness_{drawing()};
    std::vector<RefPtr<Texture>> kept_;
};

TEST_F(DrawListTest, OrderFollowsLocalZThenArrivalThenGlobalZ) {
    Texture *a = texture("a"), *b = texture("b"), *c = texture("c"), *d = texture("d");
    Scene* scene = Scene::create();
    Sprite* parent = Sprite::createWithTexture(a);
    scene->addChild(parent);
    parent->addChild(Sprite::createWithTexture(b), -1);  // below its parent
    parent->addChild(Sprite::createWithTexture(c), 2);
    parent->addChild(Sprite::createWithTexture(d), 2);  // same z: after c
    harness_.runScene(scene);
    // The parent counts as 0 among its children: b at -1 comes before it, c and d at 2 after it.
    EXPECT_EQ(batchTextures(), (std::vector<const Texture*>{b, a, c, d}));
    parent->getChildren().front()->setGlobalZOrder(5);  // b now draws over everything
    EXPECT_EQ(batchTextures(), (std::vector<const Texture*>{a, c, d, b}));
}

TEST_F(DrawListTest, InvisibleNodesAndTheirChildrenAreSkipped) {
    Texture *a = texture("a"), *b = texture("b");
    Scene* scene = Scene::create();
    Sprite* hidden = Sprite::createWithTexture(a);
    hidden->addChild(Sprite::createWithTexture(b));
    hidden->setVisible(false);
    scene->addChild(hidden);
    scene->addChild(Sprite::createWithTexture(b));
    harness_.runScene(scene);
    EXPECT_EQ(batchTextures(), (std::vector<const Texture*>{b}));
    // Six indices are one quad. The batches alone could not show this, as a hidden child drawn
    // with b would share the batch of the visible sprite.
    EXPECT_EQ(frame().indices().size(), 6u);
}

TEST_F(DrawListTest, QuadsOfOneTextureAndBlendShareABatch) {
    Texture *a = texture("a"), *b = texture("b");
    Scene* scene = Scene::create();
    for (int i = 0; i < 50; ++i) scene->addChild(Sprite::createWithTexture(a));
    harness_.runScene(scene);
    EXPECT_EQ(frame().batches().size(), 1u);
    scene->addChild(Sprite::createWithTexture(b));
    Sprite* additive = Sprite::createWithTexture(b);
    additive->setBlendFunc(BlendFunc::ADDITIVE);
    scene->addChild(additive);
    scene->addChild(Sprite::createWithTexture(a));
    // The batches are a, b, b additive, a. The last sprite cannot join the first batch without
    // being drawn too early.
    EXPECT_EQ(frame().batches().size(), 4u);
}

TEST_F(DrawListTest, SpriteQuadCarriesTransformAnchorAndColour) {
    Scene* scene = Scene::create();
    Sprite* sprite =
        Sprite::createWithTexture(Texture::createWithImage(solidImage(20, 10, {255, 255, 255, 255})));
    sprite->setPosition(100, 200);
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(2, -1);
    sprite->setColor({10, 20, 30});
    sprite->setOpacity(40);
    scene->addChild(sprite);
    harness_.runScene(scene);
    const std::vector<Vertex>& v = frame().vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].position, Vec2(100, 200));
    // The far corner is 100 + 20 * 2 = 140 across and 200 - 10 = 190 up, measured from the anchor
    // at the picture's bottom left.
    EXPECT_EQ(v[3].position, Vec2(140, 190));  // x doubled, y mirrored downwards
    EXPECT_EQ(v[0].color, (Color4B{10, 20, 30, 40}));
    EXPECT_EQ(v[0].uv, Vec2(0, 1));  // bottom left of the box shows the bottom left of the picture
}

TEST_F(DrawListTest, FrameAnimationStepsThroughItsFramesOnTime) {
    std::vector<Texture*> pictures;
    // The three share a name but are separate textures, told apart by their pointers below.
    for (int i = 0; i < 3; ++i) pictures.push_back(texture("frame"));
    Sprite* sprite = Sprite::createWithTexture(texture("start"));
    RefPtr<Texture> start(sprite->getTexture());
    RefPtr<AnimationFrames> frames(AnimationFrames::create(0.1f));
    for (Texture* picture : pictures)
        frames->addSpriteFrame(SpriteFrame::createWithTexture(picture, Rect(0, 0, 8, 8)));
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    harness_.runScene(scene);
    harness_.advanceFrames(1);
    sprite->runAction(FrameAnimation::create(frames.get()));
    harness_.advanceFrames(1);
    EXPECT_EQ(sprite->getTexture(), pictures[0]);
    // Six harness frames make up one 0.1 s animation frame.
    harness_.advanceFrames(6);  // 0.1 s in
    EXPECT_EQ(sprite->getTexture(), pictures[1]);
    harness_.advanceFrames(6);
    EXPECT_EQ(sprite->getTexture(), pictures[2]);
    harness_.advanceFrames(12);  // done: the last frame stays (no restore)
    EXPECT_EQ(sprite->getTexture(), pictures[2]);

    frames->setRestoreOriginalFrame(true);
    // The sprite must show this texture again before the action starts, since that is the picture
    // restored at the end.
    sprite->setTexture(start.get());
    // The reversed animation begins with the last picture and still carries the restore setting.
    sprite->runAction(FrameAnimation::create(frames.get())->reverse());
    harness_.advanceFrames(2);
    EXPECT_EQ(sprite->getTexture(), pictures[2]);
    harness_.advanceFrames(30);
    EXPECT_EQ(sprite->getTexture(), start.get());
}

TEST_F(DrawListTest, ProgressBarShowsItsShareAndFollowsProgressFromTo) {
    ProgressBar* bar = ProgressBar::create(
        Sprite::createWithTexture(Texture::createWithImage(solidImage(100, 200, {255, 255, 255, 255}))));
    // The bar grows from its bottom edge, and the change rate lets only its height vary, so the
    // width stays whole.
    bar->setMidpoint({0.5f, 0});
    bar->setBarChangeRate({0, 1});
    bar->setAnchorPoint({0, 0});
    Scene* scene = Scene::create();
    scene->addChild(bar);
    harness_.runScene(scene);
    EXPECT_TRUE(frame().vertices().empty());  // 0 %: nothing
    bar->runAction(ProgressFromTo::create(3.0f, 0, 100));
    harness_.advance(1.5);
    EXPECT_NEAR(bar->getPercentage(), 50, 1.0);
    const std::vector<Vertex>& v = frame().vertices();
    ASSERT_EQ(v.size(), 4u);
    // Half of 200 is 100. The tolerance covers the extra frame that frame() runs: 1/60 s of 3 s is
    // about 0.6 %, or 1.1 points.
    EXPECT_NEAR(v[3].position.y, 100, 2.0);   // the top edge is half way up
    EXPECT_NEAR(v[3].position.x, 100, 1e-3);  // the full width
    EXPECT_NEAR(v[3].uv.y, 0.5f, 0.01f);
    // Runs past the 3 s in total, so the value must stop at exactly 100.
    harness_.advance(2.0);
    EXPECT_EQ(bar->getPercentage(), 100);
}

TEST_F(DrawListTest, LabelsAlignInsideTheirBoxAndSurviveAMissingFont) {
    Label* left = Label::createWithSystemFont("I", "DejaVu Sans", 30, {200, 60}, TextHAlignment::Left);
    Label* right = Label::createWithSystemFont("I", "DejaVu Sans", 30, {200, 60}, TextHAlignment::Right);
    ASSERT_NE(left->getTexture(), nullptr);
    EXPECT_EQ(left->getContentSize(), Size(200, 60));
    // Finds the first and last picture columns holding a pixel more than half opaque, or -1 for
    // both if there are none.
    auto inkColumns = [](Label* label) {
        const Image& image = label->getTexture()->image();
        int first = -1, last = -1;
        for (int x = 0; x < image.width; ++x) {
            for (int y = 0; y < image.height; ++y) {
                if (image.pixel(x, y).a > 128) {
                    if (first < 0) first = x;
                    last = x;
                }
            }
        }
        return std::pair{first, last};
    };
    // In a box 200 wide the letter must lie within 30 columns of its own side.
    EXPECT_LT(inkColumns(left).second, 30);
    EXPECT_GT(inkColumns(right).first, 170);

    Label* broken = Label::createWithTTF("text", "no-such-font.ttf", 30);
    // A font that cannot be loaded still yields a label, only one without a texture, and is logged
    // once.
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->getTexture(), nullptr);
    EXPECT_EQ(harness_.log().count("no-such-font.ttf"), 1u);
    broken->setString("other");  // still harmless
}

}  // namespace
}  // namespace engine::rendertest
