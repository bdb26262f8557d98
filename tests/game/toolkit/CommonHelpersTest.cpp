// The shared helpers: sound shortcuts on the trace and mix, factories under the layout factors,
// the store counters, the effects' tags and guard, the hit test and the loading overlay.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CommonHelpers.h"
#include "GameGlobals.h"
#include "ToolkitFixture.h"
#include "engine/actions/Actions.h"
#include "engine/context/Context.h"
#include "engine/log/TraceKinds.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/store/KeyValueStore.h"

namespace {

using toolkit_test::ToolkitTest;

// The file number is the low two bits plus 2, so 4 (binary 100) wraps round to "Sparkle 2.mp3".
// The values with the top bit set show that a large random number is not taken as negative, which
// would upset a signed remainder.
TEST(SparkleFile, TheTwoLowestBitsPickTheFile) {
    struct Case {
        unsigned random;
        const char* file;
    };
    for (const Case& c :
         {Case{0, "Sparkle 2.mp3"}, Case{1, "Sparkle 3.mp3"}, Case{2, "Sparkle 4.mp3"},
          Case{3, "Sparkle 5.mp3"}, Case{4, "Sparkle 2.mp3"}, Case{0x80000001u, "Sparkle 3.mp3"},
          Case{0xFFFFFFFEu, "Sparkle 4.mp3"}, Case{0xFFFFFFFFu, "Sparkle 5.mp3"}}) {
        EXPECT_STREQ(SparkleFileFor(c.random), c.file) << c.random;
    }
}

// Of 800 calls each file should get about 200, and the bounds allow 151 to 249. For even,
// independent picks the standard deviation is about 12, so a fair choice very rarely strays that
// far.
TEST_F(ToolkitTest, PlaySparklePlaysTheFourFilesAboutEquallyAndNoOther) {
    constexpr int kCalls = 800;
    for (int i = 0; i < kCalls; ++i) PlaySparkle();
    size_t total = 0;
    for (const char* file : {"Sparkle 2.mp3", "Sparkle 3.mp3", "Sparkle 4.mp3", "Sparkle 5.mp3"}) {
        const size_t n = soundsStarted(file);
        EXPECT_GT(n, kCalls / 4 * 0.75) << file;
        EXPECT_LT(n, kCalls / 4 * 1.25) << file;
        total += n;
    }
    // A call that played some other file would leave this sum short of 800.
    EXPECT_EQ(total, static_cast<size_t>(kCalls));
}

// Silencing changes what is heard, not what is started: each shortcut still writes its start to
// the trace, and the mix stays at zero.
TEST_F(ToolkitTest, SoundShortcutsPlayTheirFilesOnceEvenWithEffectsSilenced) {
    audio().setEffectsVolume(0);
    // Two of the names differ only in their capitals. They are separate keys here and have to be
    // counted separately, or the second one played would show two starts.
    const std::map<std::string, void (*)()> shortcuts = {{"Tap Button.mp3", TapSound},
                                                         {"tap button.mp3", TapButtonSound},
                                                         {"window pop up open.mp3", PopupOpenSound},
                                                         {"window pop up close.mp3", PopupCloseSound},
                                                         {"put sound.mp3", PutSound},
                                                         {"tool entry.mp3", ToolEntrySound}};
    for (const auto& [file, play] : shortcuts) {
        play();
        EXPECT_EQ(soundsStarted(file), 1u) << file;
    }
    // The total matches the number of shortcuts, so none of them starts a second sound under
    // another name.
    EXPECT_EQ(harness_.trace().count(engine::trace::kEffectStart()), shortcuts.size());
    harness_.advance(0.3);
    EXPECT_EQ(loudness(0, 0.3), 0) << "heard only when the effect volume is above 0";
}

// A window twice as wide as the design space: fx = 2, fy = 1.
class WideWindowTest : public ToolkitTest {
protected:
    // options() is static because it runs before the base class is built, when no member of this
    // object may be used yet.
    WideWindowTest() : ToolkitTest(options()) {}
    static engine::testing::Harness::Options options() {
        engine::testing::Harness::Options o;
        // The factors are taken against 1024 x 768, so 2048 / 1024 gives 2 across and 768 / 768
        // gives 1 down. Unequal factors make a mix-up of the two axes visible.
        o.designSize = {2048, 768};
        o.frameSize = {2048, 768};
        return o;
    }
};

// The layout factors go on a sprite placed straight in a layer. Under a plain node or another
// sprite it keeps scale 1, since a child already takes on its parent's scale.
TEST_F(WideWindowTest, CreateSpriteScalesOnlyUnderALayer) {
    engine::Node* plain = engine::Node::create();
    engine::Sprite* sprite = engine::Sprite::create("open scissors.png");
    layer_->addChild(plain);
    layer_->addChild(sprite);
    struct Case {
        const char* what;
        engine::Node* parent;
        float scaleX, scaleY;
    };
    for (const Case& c :
         {Case{"layer", layer_, 2, 1}, Case{"plain node", plain, 1, 1}, Case{"sprite", sprite, 1, 1}}) {
        SCOPED_TRACE(c.what);
        engine::Sprite* made = createSprite(c.parent, "sweat.png", engine::Vec2(3, 4), 6);
        EXPECT_EQ(made->getParent(), c.parent);
        EXPECT_EQ(made->getPosition(), engine::Vec2(3, 4));
        EXPECT_EQ(made->getLocalZOrder(), 6);
        EXPECT_FLOAT_EQ(made->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(made->getScaleY(), c.scaleY);
    }
    // These calls go through the other overloads: without a z the sprite goes to 0, and separate x
    // and y values work like a Vec2.
    EXPECT_EQ(createSprite(layer_, "sweat.png", 1, 2)->getLocalZOrder(), 0);
    EXPECT_EQ(createSprite(layer_, "sweat.png", engine::Vec2(1, 2))->getLocalZOrder(), 0);
    EXPECT_EQ(createSprite(layer_, "sweat.png", 1, 2, 8)->getLocalZOrder(), 8);
    // The texture overload has to use the very texture it is given, hence the comparison of
    // pointers, and it scales under a layer just as the file overload does.
    engine::Texture* texture = sprite->getTexture();
    engine::Sprite* fromTexture = createSprite(layer_, texture, 5, 6, 11);
    EXPECT_EQ(fromTexture->getTexture(), texture);
    EXPECT_EQ(fromTexture->getLocalZOrder(), 11);
    EXPECT_FLOAT_EQ(fromTexture->getScaleX(), 2);
    // The mean of 2 and 1.
    EXPECT_FLOAT_EQ(LayoutFactorMean(), 1.5f);
}

// A scene layer with a member callback, as the scenes hand them to createButton.
class ButtonHost : public engine::Layer {
public:
    static ButtonHost* create() { return engine::createObject<ButtonHost>(); }
    // Keeps each sender in order, so a test can tell both how often the callback ran and which
    // item caused it.
    void pressed(engine::Ref* sender) { senders.push_back(sender); }
    std::vector<engine::Ref*> senders;
};

TEST_F(WideWindowTest, ButtonsLabelsAndBackgroundsFitTheLayout) {
    ButtonHost* host = ButtonHost::create();
    layer_->addChild(host);
    // The helper returns the item, but wraps it in a menu first. The scale goes on the item and
    // the position on the menu, so code that moves the button has to move the item's parent.
    engine::MenuItemImage* item =
        createButton(host, "open scissors.png", "closed scissors.png", &ButtonHost::pressed, 300, 200);
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->getScaleX(), 2);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1);
    engine::Node* menu = item->getParent();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), host);
    EXPECT_EQ(menu->getPosition(), engine::Vec2(300, 200));
    // Runs the callback without a touch. The list must then hold this item exactly once.
    item->activate();
    EXPECT_EQ(host->senders, (std::vector<engine::Ref*>{item}));

    // Both label helpers share anchor, place, scale, tag and z order. They differ in colour: the
    // system font label takes the red, while the font file label stays white. A font file that is
    // missing still gives a label.
    for (bool system : {false, true}) {
        SCOPED_TRACE(system ? "system font" : "font file");
        const engine::Color3B red{255, 0, 0};
        engine::Label* label = system ? createLabelSystem(layer_, "Hello", "cars.ttf", 10, 20, 24, red, 42)
                                      : createLabel(layer_, "Hello", "missing.ttf", 10, 20, 24, red, 42);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.7f));
        EXPECT_EQ(label->getPosition(), engine::Vec2(10, 20));
        EXPECT_FLOAT_EQ(label->getScaleX(), 2);
        EXPECT_EQ(label->getTag(), 42);
        EXPECT_EQ(label->getLocalZOrder(), 1);
        EXPECT_EQ(label->getColor(), system ? red : engine::Color3B::WHITE);
    }

    struct Case {
        bool widePhone;
        const char* phoneFile;
        const char* shown;
        float scaleX;
    };
    // The flag is a global that other tests can see, so it is put back at the end. The checks in
    // the loop are EXPECTs, which carry on after a failure and so reach that line.
    const bool saved = isIphone5;
    // The phone picture needs both the flag and a file name; with either one absent the normal
    // picture is used. The phone picture keeps its width at scale 1, while the normal one is
    // stretched by 2.
    for (const Case& c : {Case{false, "closed scissors.png", "open scissors.png", 2},
                          Case{true, nullptr, "open scissors.png", 2},
                          Case{true, "closed scissors.png", "closed scissors.png", 1}}) {
        isIphone5 = c.widePhone;
        engine::Sprite* background = createBackground(layer_, "open scissors.png", c.phoneFile);
        // Searches within the texture's name, which may hold more than the bare file name.
        EXPECT_NE(background->getTexture()->name().find(c.shown), std::string::npos) << c.shown;
        // The middle of the 2048 x 768 window.
        EXPECT_EQ(background->getPosition(), engine::Vec2(1024, 384));
        EXPECT_FLOAT_EQ(background->getScaleX(), c.scaleX);
        EXPECT_EQ(background->getLocalZOrder(), 0);
    }
    isIphone5 = saved;
}

// A key that was never written reads as 0, and counting down from there gives -1: the counter does
// not stop at zero.
TEST_F(ToolkitTest, CountersInTheStoreStartAtZeroAndAreFlushed) {
    EXPECT_EQ(GetValueForKey("never written"), 0);
    DecrementItem("never written");
    EXPECT_EQ(GetValueForKey("never written"), -1);
    IncrementItem("stars");
    IncrementItem("stars");
    EXPECT_EQ(GetValueForKey("stars"), 2);
    // One decrement and two increments make three writes, each of which has to reach the store's
    // flush. More flushes than that are allowed.
    EXPECT_GE(harness_.trace().count(engine::trace::kStoreFlush()), 3u);
}

// The format follows printf's rules, so a width and leading zeros work as well: "%03d" turns 7
// into "007".
TEST(FormatedString, FillsTheFormatWithOneInteger) {
    EXPECT_EQ(getFormatedString("Main_Title_%d.png", 13), "Main_Title_13.png");
    EXPECT_EQ(getFormatedString("%d", -1), "-1");
    EXPECT_EQ(getFormatedString("%03d", 7), "007");
}

// The delayed call leaves a node alone if it already carries the pulse tag, so two pulses cannot
// pull at the same scale. The count of one action shows that the second call added nothing.
TEST_F(ToolkitTest, ScaleInOutWithADelaySkipsANodeThatAlreadyPulses) {
    engine::Node* pulsing = engine::Node::create();
    engine::Node* quiet = engine::Node::create();
    layer_->addChild(pulsing);
    layer_->addChild(quiet);
    ScaleInOutEffect(pulsing);
    ScaleInOutEffect(pulsing, 0.5f);
    EXPECT_EQ(pulsing->getNumberOfRunningActions(), 1u);
    // Unequal scales away from 1 show that the pulse adds to the current scale and does not
    // multiply it: 2 and 3 become 2.1 and 3.1, where a factor of 1.05 would have given 3.15.
    quiet->setScale(2.0f, 3.0f);
    ScaleInOutEffect(quiet, 0.5f);
    EXPECT_EQ(quiet->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(quiet->getActionByTag(kScalePulseTag), nullptr) << "the outer wait carries no tag";
    harness_.advance(1.0);  // the wait, then half a pulse
    EXPECT_NEAR(quiet->getScaleX(), 2.1f, 1e-3);
    EXPECT_NEAR(quiet->getScaleY(), 3.1f, 1e-3);
    // At 1.5 s the wait of 0.5 s and one full pulse of 1 s are over, and the scale is back where
    // it began.
    harness_.advance(0.5);
    EXPECT_NEAR(quiet->getScaleX(), 2.0f, 1e-3);
}

// Other code finds a running effect by its tag. No time passes between the start and the check, so
// the tag must sit on the action that was started, not on a later step inside it.
TEST_F(ToolkitTest, EffectsCarryTheirTags) {
    struct Case {
        const char* what;
        // A plain function pointer, so helpers that take more than a node are wrapped in lambdas
        // without captures, which convert to it.
        void (*run)(engine::Node*);
        int tag;
    };
    const Case cases[] = {
        {"pulse", [](engine::Node* n) { ScaleInOutEffect(n); }, kScalePulseTag},
        {"one pulse", ScaleInOutEffectOnce, kScalePulseTag},
        {"tap pop", TapEffect, kTapPopTag},
        {"eased move", [](engine::Node* n) { MoveToPositionEffect(n, engine::Vec2(10, 10), 0.2f); },
         kEasedMoveTag},
    };
    for (const Case& c : cases) {
        engine::Node* node = engine::Node::create();
        layer_->addChild(node);
        c.run(node);
        EXPECT_NE(node->getActionByTag(c.tag), nullptr) << c.what;
    }
}

// Arrival falls between 1.4 s and 1.6 s here, although 0.5 is passed in. Until then the icon stays
// hidden and the tool is still on its way.
TEST_F(ToolkitTest, ToolBackToPositionParksTheToolAndShowsTheIconOnArrival) {
    engine::Node* tool = engine::Node::create();
    engine::Node* icon = engine::Node::create();
    icon->setVisible(false);
    layer_->addChild(tool);
    layer_->addChild(icon);
    ToolBackToPositionEffect(tool, icon, engine::Vec2(100, 50), 0.5f);
    EXPECT_NE(tool->getActionByTag(kEasedMoveTag), nullptr);
    harness_.advance(1.4);
    EXPECT_FALSE(icon->isVisible());
    // The parking place is far outside the window: the tool stays in the tree, but out of sight,
    // while the icon stands in for it.
    EXPECT_NE(tool->getPosition(), engine::Vec2(200000, 200000));
    harness_.advance(0.2);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(tool->getPosition(), engine::Vec2(200000, 200000));
}

// The box is 40 x 20 about (100, 100), so it spans 80 to 120 across and 90 to 110 up. Two opposite
// corners count as inside, and half a point beyond an edge is outside.
TEST_F(ToolkitTest, IsObjectIntersectCountsEdgesAsInside) {
    engine::Sprite* box = engine::Sprite::create("open scissors.png");  // 40 x 20
    box->setPosition(100, 100);
    layer_->addChild(box);
    engine::Node* holder = engine::Node::create();
    holder->setPosition(50, 0);
    layer_->addChild(holder);
    // Its parent's offset of 50 brings it to the same world place as the box, so both must give
    // the same answers. If the scale of 3 counted, the area would span 40 to 160 by 70 to 130 and
    // the two outside points would be hits.
    engine::Sprite* inner = engine::Sprite::create("open scissors.png");
    inner->setPosition(50, 100);  // world (100, 100)
    inner->setScale(3);           // ignored away from the space node
    holder->addChild(inner);
    struct Case {
        engine::Vec2 point;
        bool inside;
    };
    for (const Case& c : {Case{{100, 100}, true}, Case{{80, 90}, true}, Case{{120, 110}, true},
                          Case{{120.5f, 100}, false}, Case{{100, 89.5f}, false}}) {
        EXPECT_EQ(isObjectIntersect(c.point, box, layer_), c.inside) << c.point.x << "," << c.point.y;
        EXPECT_EQ(isObjectIntersect(c.point, inner, layer_), c.inside) << "through world space";
    }
}

// Languages 13 and 54 each have a title picture. An id without one, such as 99, gets the overlay
// and the spinner but no title, hence two children and not three.
TEST_F(ToolkitTest, LoadingScreenTitleFollowsTheLanguage) {
    struct Case {
        int language;
        size_t children;
        const char* title;
    };
    // The language is a global too, so it is kept here and put back after the loop.
    const int saved = LanguageID;
    for (const Case& c : {Case{13, 3, "Title_Engilsi.png"}, Case{54, 3, "Title_Chinese(Simplified).png"},
                          Case{99, 2, nullptr}}) {
        SCOPED_TRACE(c.language);
        LanguageID = c.language;
        engine::Node* node = engine::Node::create();
        layer_->addChild(node);
        AddLoadingScreen(node);
        EXPECT_EQ(node->getChildrenCount(), c.children);
        // Tag 7777 is the overlay, 7778 the spinner and 7779 the title. The lookups are asserted
        // before use because a missing tag gives null.
        ASSERT_NE(node->getChildByTag(7777), nullptr);
        EXPECT_EQ(node->getChildByTag(7777)->getLocalZOrder(), 455564566);
        ASSERT_NE(node->getChildByTag(7778), nullptr);
        EXPECT_EQ(node->getChildByTag(7778)->getPosition(), engine::Vec2(512, 200));
        EXPECT_EQ(node->getChildByTag(7778)->getNumberOfRunningActions(), 1u) << "the spinner turns";
        if (c.title) {
            auto* title = static_cast<engine::Sprite*>(node->getChildByTag(7779));
            ASSERT_NE(title, nullptr);
            EXPECT_NE(title->getTexture()->name().find(c.title), std::string::npos);
            EXPECT_EQ(title->getPosition(), engine::Vec2(512, 550));
        }
        // Takes away all the pieces that were added, with or without a title.
        RemoveLoadingScreen(node);
        EXPECT_EQ(node->getChildrenCount(), 0u);
    }
    LanguageID = saved;
    // Removing from a node that has no loading screen is allowed, and a child without the screen's
    // tags stays where it is.
    engine::Node* bare = engine::Node::create();
    bare->addChild(engine::Node::create());
    RemoveLoadingScreen(bare);
    EXPECT_EQ(bare->getChildrenCount(), 1u);
}

// The two flags are independent of each other. With true and false the emitter comes back stopped
// and is kept when finished; with false and true it removes itself at the end.
TEST_F(ToolkitTest, AddParticleSetsItsFlags) {
    engine::ParticleSystem* kept =
        AddParticle(layer_, "eventPartical1.plist", engine::Vec2(5, 6), true, false, 4);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getParent(), layer_);
    EXPECT_EQ(kept->getPosition(), engine::Vec2(5, 6));
    EXPECT_EQ(kept->getLocalZOrder(), 4);
    EXPECT_FALSE(kept->isActive());
    EXPECT_FALSE(kept->isAutoRemoveOnFinish());
    engine::ParticleSystem* running =
        AddParticle(layer_, "eventPartical1.plist", engine::Vec2(), false, true, 0);
    EXPECT_TRUE(running->isAutoRemoveOnFinish());
}

}  // namespace
