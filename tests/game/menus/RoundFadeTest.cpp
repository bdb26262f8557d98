// The round fade between two scenes: where the mask is when the scenes swap, what is drawn before
// the swap, what is left afterwards, the input switch, and a zero duration.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "TransitionRoundFade.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/SceneManager.h"
#include "engine/harness/Harness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"

namespace {

// The incoming scene notes the mask and the time the first time it is shown.
class ProbeScene : public engine::Scene {
public:
    // The mask's state at the moment the incoming scene is first shown, copied by value because
    // the mask itself is gone once the fade is over.
    struct Swap {
        double time;
        float scaleX;
        float scaleY;
        engine::Vec2 position;
    };

    static ProbeScene* create() { return engine::createObject<ProbeScene>(); }

    // Records only a change from hidden to visible, and only the first one, since swap_ then stays
    // filled. This relies on the transition hiding the incoming scene beforehand: showing a scene
    // that is already visible records nothing.
    void setVisible(bool visible) override {
        if (visible && !isVisible() && !swap_) {
            // During the fade the transition is the running scene and the mask is its direct
            // child, so a lookup by tag on that one node is enough.
            engine::Node* transition = engine::context().sceneManager().getRunningScene();
            engine::Node* mask =
                transition ? transition->getChildByTag(TransitionRoundFade::kMaskTag) : nullptr;
            // With no mask the time is still recorded, with zero scales. The swap then counts as
            // seen, and the scale checks fail instead of a null pointer being followed.
            swap_ = mask ? Swap{engine::context().sceneManager().getGameTime(), mask->getScaleX(),
                                mask->getScaleY(), mask->getPosition()}
                         : Swap{engine::context().sceneManager().getGameTime(), 0, 0, {}};
        }
        // Has to come after the recording, because it changes the flag that isVisible() reads
        // above.
        Scene::setVisible(visible);
    }
    const std::optional<Swap>& swap() const { return swap_; }

private:
    std::optional<Swap> swap_;
};

// Searches the node itself and then its whole subtree, stopping at the first match. The node must
// not be null.
bool anyTaggedNode(engine::Node* node, int tag) {
    if (node->getTag() == tag) return true;
    return std::any_of(node->getChildren().begin(), node->getChildren().end(),
                       [tag](engine::Node* child) { return anyTaggedNode(child, tag); });
}

class RoundFadeTest : public ::testing::Test {
protected:
    // The search path is set before the sprites load their pictures, and the outgoing scene gets a
    // frame on stage before a test starts a fade. The two scenes use different pictures, so a
    // texture in the draw list tells which one was drawn.
    RoundFadeTest() : harness_(drawingOptions()) {
        harness_.engine().files().setSearchPaths({MAREVELLE_ASSETS_DIR});
        outgoing_ = engine::Scene::create();
        outgoing_->addChild(engine::Sprite::create("hospital_view_Background.png"));
        harness_.runScene(outgoing_);
        harness_.advanceFrames(1);
        incoming_ = ProbeScene::create();
        engine::Sprite* picture = engine::Sprite::create("Phase1_Bg_ipad.png");
        incoming_->addChild(picture);
        incomingTexture_ = picture->getTexture();
    }

    // Static because it is called in the constructor's initializer list, before harness_ exists.
    static engine::testing::Harness::Options drawingOptions() {
        engine::testing::Harness::Options options;
        options.drawing = true;
        return options;
    }

    // Looks for the incoming picture's texture among the batches of the latest draw list, so it
    // answers for the last frame only and has to be asked after each one.
    bool incomingDrawn() {
        const auto& batches = harness_.engine().sceneManager().drawList().batches();
        return std::any_of(batches.begin(), batches.end(), [this](const engine::DrawBatch& batch) {
            return batch.texture == incomingTexture_;
        });
    }
    engine::SceneManager& scenes() { return harness_.engine().sceneManager(); }
    bool inputOn() { return harness_.engine().events().isEnabled(); }

    engine::testing::Harness harness_;
    engine::Scene* outgoing_ = nullptr;
    ProbeScene* incoming_ = nullptr;
    const engine::Texture* incomingTexture_ = nullptr;
};

TEST_F(RoundFadeTest, TheMaskClosesOverTheOldSceneAndOpensOverTheNewOne) {
    // Kept past its end, to look at it after the scene manager let it go.
    const engine::RefPtr<TransitionRoundFade> fade = TransitionRoundFade::create(1.0f, incoming_);
    ASSERT_NE(fade.get(), nullptr);
    scenes().replaceScene(fade.get());
    const double start = harness_.time();

    bool drawnBeforeSwap = false;
    bool drawnAfterSwap = false;
    bool inputOnDuring = false;
    // The 2.0 s limit ends the loop if the fade never finishes; the assertion after it then
    // reports that.
    while (!fade->isFinished() && harness_.time() - start < 2.0) {
        // Each frame's drawing is credited to before or after the swap by whether the probe has
        // recorded one yet, so the frame of the swap itself counts as after.
        harness_.advanceFrames(1);
        (incoming_->swap() ? drawnAfterSwap : drawnBeforeSwap) |= incomingDrawn();
        // The frame that finishes the fade is left out, since input may already be back on by
        // then.
        if (!fade->isFinished()) inputOnDuring |= inputOn();
    }
    ASSERT_TRUE(fade->isFinished());
    // Time moves in whole frames, so an end one frame off 1.0 s passes and one two frames off does
    // not.
    EXPECT_NEAR(harness_.time() - start, 1.0, 1.5 * engine::testing::Harness::kFrame);

    ASSERT_TRUE(incoming_->swap().has_value());
    const ProbeScene::Swap& swap = *incoming_->swap();
    // The swap belongs at half the duration, 0.5 s of 1.0, with the mask at full scale in the
    // middle of the 1024 by 768 window.
    EXPECT_NEAR(swap.time - start, 0.5, 1.5 * engine::testing::Harness::kFrame);
    EXPECT_FLOAT_EQ(swap.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(swap.scaleY, 1.0f);
    EXPECT_FLOAT_EQ(swap.position.x, 512.0f);
    EXPECT_FLOAT_EQ(swap.position.y, 384.0f);
    EXPECT_FALSE(drawnBeforeSwap);
    EXPECT_TRUE(drawnAfterSwap);
    EXPECT_FALSE(inputOnDuring);

    // The finished fade hands over to the incoming scene on the following frame.
    harness_.advanceFrames(1);
    EXPECT_EQ(scenes().getRunningScene(), incoming_);
    EXPECT_TRUE(inputOn());
    EXPECT_FALSE(anyTaggedNode(scenes().getRunningScene(), TransitionRoundFade::kMaskTag));
    EXPECT_FALSE(anyTaggedNode(fade.get(), TransitionRoundFade::kMaskTag));
}

// With no time for either half, the swap and the end must both happen in the entering frame; only
// the hand-over to the incoming scene takes one more.
TEST_F(RoundFadeTest, AZeroDurationSwapsAndFinishesAtOnce) {
    TransitionRoundFade* fade = TransitionRoundFade::create(0.0f, incoming_);
    scenes().replaceScene(fade);
    harness_.advanceFrames(1);  // the frame that enters it also runs its actions
    EXPECT_TRUE(incoming_->swap().has_value());
    EXPECT_TRUE(fade->isFinished());
    harness_.advanceFrames(1);
    EXPECT_EQ(scenes().getRunningScene(), incoming_);
    EXPECT_TRUE(inputOn());
    EXPECT_FALSE(anyTaggedNode(incoming_, TransitionRoundFade::kMaskTag));
}

// Whether the fade ends or another replace cuts it short, nothing holds on to its mask (and the mask's
// picture) afterwards: no paused action waits for ever on it.
TEST_F(RoundFadeTest, TheMaskIsLetGoWhetherTheFadeEndsOrIsCutShort) {
    // The limit of 2.0 s lets the 1 s fade end by itself, 0.3 cuts it while the mask closes, and
    // 0.7 cuts it after the swap at 0.5, while the mask opens.
    for (const double cutAfter : {2.0, 0.3, 0.7}) {
        SCOPED_TRACE(cutAfter);
        const engine::RefPtr<TransitionRoundFade> fade =
            TransitionRoundFade::create(1.0f, ProbeScene::create());
        scenes().replaceScene(fade.get());
        harness_.advanceFrames(1);
        // This reference keeps the mask alive for the checks below, after the fade has dropped it.
        const engine::RefPtr<engine::Node> mask = fade->getChildByTag(TransitionRoundFade::kMaskTag);
        ASSERT_NE(mask.get(), nullptr);
        // Returns as soon as the fade is finished, or after cutAfter seconds if it is not; in that
        // case an empty scene replaces it midway.
        harness_.advanceUntil([&] { return fade->isFinished(); }, cutAfter);
        if (!fade->isFinished()) scenes().replaceScene(engine::Scene::create());
        harness_.advanceFrames(2);
        EXPECT_EQ(mask->getParent(), nullptr);
        EXPECT_EQ(harness_.engine().actions().getNumberOfRunningActionsInTarget(mask.get()), 0u);
        // The one reference left is the test's own; a parent or an action still holding the mask
        // would make it two or more.
        EXPECT_EQ(mask->referenceCount(), 1u);
        // Holds for the cut fades too: a replaced transition must still give input back, or the
        // next scene would answer no taps.
        EXPECT_TRUE(inputOn());
    }
}

// The caller gets a null pointer, not a transition without a target, and has to check for it
// before replacing the scene.
TEST_F(RoundFadeTest, ANullSceneGivesNoTransition) {
    EXPECT_EQ(TransitionRoundFade::create(0.5f, nullptr), nullptr);
}

}  // namespace
