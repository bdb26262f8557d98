// The timeline actions on the frame clock: sounds checked on the captured mix, picture swaps on the
// sprite's texture, skeleton clips on the node's tracks.
#include <gtest/gtest.h>

#include <cstdint>

#include "AddAnimation.h"
#include "ImageChange.h"
#include "SetAnimation.h"
#include "SoundAction.h"
#include "TagChange.h"
#include "ToolkitFixture.h"
#include "ZorderGlobal.h"
#include "ZorderLocal.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

namespace {

using toolkit_test::ToolkitTest;
// Runs actions for sound, pictures, tags, draw order and skeleton clips, mostly inside sequences,
// and checks the state shortly before and after the moment each should take effect. Sound is
// judged by the loudness of the captured output in a time window, pictures by the name of the
// sprite's texture, and clips by what a track currently holds. Where an action meets a missing
// file or a null or removed skeleton, a counter at the end of the sequence shows that the later
// steps were still reached.
constexpr double kSilent = 1e-4;
// The two limits are a factor of 500 apart, so a loudness between them passes neither kind of
// check.
constexpr double kAudible = 0.05;

class SoundActionTest : public ToolkitTest {};

TEST_F(SoundActionTest, CutsTheSoundWhenItsTimeIsUp) {
    // The wait ends at 0.5 s and the sound may last 0.5 s, so it is heard from 0.5 to 1.0 s.
    layer_->runAction(
        engine::Sequence::create({engine::Delay::create(0.5f), SoundAction::create("tone 3s.mp3", 0.5f, 0)}));
    timeline_.advanceTo(3.0);
    // The windows stay 0.05 s away from the start and the cut, so that frame steps and audio
    // buffering do not decide the result.
    EXPECT_LT(loudness(0.0, 0.45), kSilent) << "nothing before the wait ends";
    EXPECT_GT(loudness(0.55, 0.95), kAudible) << "the tone plays from 0.5 s";
    EXPECT_LT(loudness(1.05, 3.0), kSilent) << "and is cut at 1.0 s although the file is 3 s long";
}

TEST_F(SoundActionTest, RemovedEarlyItsSoundPlaysToTheEndOfTheFile) {
    layer_->runAction(
        engine::Sequence::create({engine::Delay::create(0.5f), SoundAction::create("tone 3s.mp3", 0.5f, 0)}));
    timeline_.advanceTo(0.7);
    // At 0.7 s the action is still waiting for its cut at 1.0 s. Once it is removed nothing ends
    // the sound, which runs for its full 3 s until 3.5 s.
    layer_->stopAllActions();
    timeline_.advanceTo(4.0);
    EXPECT_GT(loudness(1.1, 3.4), kAudible) << "the stop never ran";
    EXPECT_LT(loudness(3.6, 4.0), kSilent) << "the file ends 3.5 s after the sequence started";
}

TEST_F(SoundActionTest, KeepsTheEffectIdOfItsStartAndCopiesItsFields) {
    SoundAction* action = SoundAction::create("tone 3s.mp3", 0.25f, 0);
    // The extra reference keeps the action alive after it finishes, since its id is read again at
    // the end.
    action->retain();
    // An id of 0 means that no sound has been started yet.
    EXPECT_EQ(action->getID(), 0u);
    layer_->runAction(action);
    harness_.advanceFrames(2);
    EXPECT_NE(action->getID(), 0u);
    EXPECT_TRUE(audio().isEffectActive(action->getID()));
    // Copies take over the file, the length and the last argument but not the id, because they
    // have not played anything. Reversing gives the same as cloning.
    for (SoundAction* copy : {action->clone(), action->reverse()}) {
        EXPECT_EQ(copy->getFileName(), "tone 3s.mp3");
        EXPECT_FLOAT_EQ(copy->getDuration(), 0.25f);
        EXPECT_EQ(copy->getIDD(), 0);
        EXPECT_EQ(copy->getID(), 0u);
    }
    timeline_.advanceTo(0.4);
    EXPECT_FALSE(audio().isEffectActive(action->getID()));
    action->release();
}

TEST_F(SoundActionTest, ALoopingSoundRemovedEarlyStopsWithItsAction) {
    SoundAction* action = SoundAction::create("tone 3s.mp3", 10.0f, 1);
    // Holding a reference separates being removed from being destroyed: the loop survives
    // stopAllActions and ends only when the last reference goes.
    action->retain();
    layer_->runAction(action);
    harness_.advanceFrames(2);
    // The id is saved now, as the action may no longer exist after the release below.
    const unsigned id = action->getID();
    layer_->stopAllActions();
    harness_.advanceFrames(1);
    EXPECT_TRUE(audio().isEffectActive(id)) << "alive while something holds the action";
    action->release();
    harness_.advanceFrames(1);
    EXPECT_FALSE(audio().isEffectActive(id)) << "nothing else could ever stop an endless loop";
}

TEST_F(SoundActionTest, AMissingFileLogsAndTheSequenceGoesOn) {
    int after = 0;
    layer_->runAction(engine::Sequence::create(
        {SoundAction::create("no such sound.mp3", 0.1f, 0), engine::Call::create([&] { ++after; })}));
    timeline_.advanceTo(0.3);
    EXPECT_EQ(after, 1);
    // At least one line is asked for, since more than one layer may report the missing file.
    EXPECT_GE(harness_.log().count("no such sound.mp3"), 1u);
}

class ImageChangeTest : public ToolkitTest {
protected:
    engine::Sprite* addScissors() {
        engine::Sprite* sprite = engine::Sprite::create("open scissors.png");
        layer_->addChild(sprite);
        return sprite;
    }
    static std::string shown(engine::Sprite* sprite) { return sprite->getTexture()->name(); }
    static bool showsClosed(engine::Sprite* sprite) {
        // Searching within the name accepts a folder in front of the file name.
        return shown(sprite).find("closed scissors.png") != std::string::npos;
    }
};

TEST_F(ImageChangeTest, SwapsAtTheEndOfItsWaitThenTheSequenceGoesOn) {
    engine::Sprite* scissors = addScissors();
    // The swap comes at 0.5 s and the hiding 0.7 s later at 1.2 s, which is why the checks sit at
    // 0.45, 0.55, 1.15 and 1.25 s.
    scissors->runAction(engine::Sequence::create({ImageChange::create("closed scissors.png", 0.5f),
                                                  engine::Delay::create(0.7f), engine::Hide::create()}));
    timeline_.advanceTo(0.45);
    EXPECT_FALSE(showsClosed(scissors));
    timeline_.advanceTo(0.55);
    EXPECT_TRUE(showsClosed(scissors));
    // The size has to change along with the texture; keeping the old one would show the new
    // picture cropped or stretched.
    EXPECT_EQ(scissors->getContentSize().width, 24) << "the whole new picture";
    timeline_.advanceTo(1.15);
    EXPECT_TRUE(scissors->isVisible());
    timeline_.advanceTo(1.25);
    EXPECT_FALSE(scissors->isVisible());
    EXPECT_TRUE(showsClosed(scissors)) << "and keeps it";
}

// The pending swap belongs to the target, not to the sequence that started it: it outlives the
// sequence but goes with the target's other actions. To call off a swap, stop the actions of the
// sprite itself.
TEST_F(ImageChangeTest, StoppingItsSequenceDoesNotCancelTheSwapButStoppingTheTargetDoes) {
    struct Case {
        const char* what;
        bool stopTarget;
        bool swapped;
    };
    for (const Case& c :
         {Case{"sequence stopped", false, true}, Case{"target's actions stopped", true, false}}) {
        SCOPED_TRACE(c.what);
        engine::Sprite* scissors = addScissors();
        engine::Action* sequence = scissors->runAction(engine::Sequence::create(
            {ImageChange::create("closed scissors.png", 0.5f), engine::Delay::create(1.0f)}));
        // The stop comes at 0.2 s, before the swap is due at 0.5 s, and the check follows at 0.8
        // s, well after it.
        harness_.advance(0.2);
        if (c.stopTarget) {
            scissors->stopAllActions();
        } else {
            scissors->stopAction(sequence);
        }
        harness_.advance(0.6);
        EXPECT_EQ(showsClosed(scissors), c.swapped);
    }
}

TEST_F(ImageChangeTest, WithoutADurationSwapsOnTheFrameItIsReachedOrTheNext) {
    engine::Sprite* scissors = addScissors();
    scissors->runAction(ImageChange::create("closed scissors.png"));
    // Two frames cover both outcomes, a swap on the frame that reaches the action or on the one
    // after.
    harness_.advanceFrames(2);
    EXPECT_TRUE(showsClosed(scissors));
    ImageChange* copy = ImageChange::create("closed scissors.png", 0.3f)->clone();
    EXPECT_EQ(copy->getFileName(), "closed scissors.png");
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.3f);
}

TEST_F(ToolkitTest, TagAndZOrderChangesApplyWhenReached) {
    engine::Node* node = engine::Node::create();
    engine::Node* sibling = engine::Node::create();
    layer_->addChild(node);
    layer_->addChild(sibling, 3);
    // The three changes take no time, so all of them are in place soon after the 0.2 s wait; the
    // checks are made at 0.1 s and 0.3 s.
    node->runAction(engine::Sequence::create({engine::Delay::create(0.2f), TagChange::create(7u),
                                              ZorderGlobal::create(5u), ZorderLocal::create(9u)}));
    harness_.advance(0.1);
    EXPECT_EQ(node->getTag(), engine::Node::kInvalidTag);
    harness_.advance(0.2);
    EXPECT_EQ(node->getTag(), 7);
    EXPECT_FLOAT_EQ(node->getGlobalZOrder(), 5.0f);
    EXPECT_EQ(node->getLocalZOrder(), 9);
    std::vector<engine::Node*> order;
    layer_->collectDrawOrder(order);
    ASSERT_FALSE(order.empty());
    // The node was added first and with a lower z than its sibling, so only the changed orders can
    // bring it to the end of the list.
    EXPECT_EQ(order.back(), node) << "drawn above the z 3 sibling";
    // On these actions getFileName returns the number passed to create.
    EXPECT_EQ(TagChange::create(42u)->getFileName(), 42u);
    // The largest 32-bit unsigned value must come back whole, which it would not if it were stored
    // as a float.
    EXPECT_EQ(ZorderGlobal::create(4294967295u)->getFileName(), 4294967295u);
}

class SkeletonActionTest : public ToolkitTest {};

TEST_F(SkeletonActionTest, SetAnimationClearsEveryTrackThenSetsItsOwn) {
    engine::SkeletonNode* face = addSkeleton();
    face->setAnimation(0, "Idle", true);
    face->setAnimation(2, "sad", true);
    engine::Node* runner = engine::Node::create();  // any node may run it
    layer_->addChild(runner);
    // Tracks 0 and 2 are busy and the action sets track 1, so the emptied tracks show that it
    // clears more than its own.
    runner->runAction(engine::Sequence::create(
        {engine::Delay::create(0.1f), SetAnimation::create(face, "TapHappy", false, 1)}));
    harness_.advance(0.05);
    EXPECT_NE(face->getCurrent(0), nullptr);
    harness_.advance(0.1);
    // Clips meant to run side by side therefore cannot be started with several SetAnimation steps;
    // each would clear the one before.
    EXPECT_EQ(face->getCurrent(0), nullptr);
    EXPECT_EQ(face->getCurrent(2), nullptr);
    ASSERT_NE(face->getCurrent(1), nullptr);
    EXPECT_EQ(face->getCurrent(1)->name(), "TapHappy");
    EXPECT_FALSE(face->getCurrent(1)->loop());
}

TEST_F(SkeletonActionTest, AddAnimationStartsAtOnceOnAnEmptyTrackAndAfterTheClipOnABusyOne) {
    engine::SkeletonNode* face = addSkeleton();
    layer_->runAction(AddAnimation::create(face, "sad", true, 0));
    // Track 1 has to be busy before the action runs, so that \"Idle\" is queued behind the clip
    // instead of starting at once.
    face->setAnimation(1, "TapHappy", false);  // 0.5 s
    layer_->runAction(AddAnimation::create(face, "Idle", true, 1));
    harness_.advanceFrames(2);
    ASSERT_NE(face->getCurrent(0), nullptr);
    EXPECT_EQ(face->getCurrent(0)->name(), "sad");
    EXPECT_EQ(face->getCurrent(1)->name(), "TapHappy");
    // The clip on track 1 lasts 0.5 s, so after a further 0.6 s the queued one has taken over.
    harness_.advance(0.6);
    ASSERT_NE(face->getCurrent(1), nullptr);
    EXPECT_EQ(face->getCurrent(1)->name(), "Idle");
    EXPECT_TRUE(face->getCurrent(1)->loop());
}

TEST_F(SkeletonActionTest, TheUsualPatternSetsClipBAfterTheLengthOfClipA) {
    engine::SkeletonNode* face = addSkeleton();
    layer_->runAction(
        engine::Sequence::create({SetAnimation::create(face, "TapHappy", false, 0),
                                  engine::Delay::create(face->findAnimation("TapHappy")->duration()),
                                  SetAnimation::create(face, "Idle", true, 0)}));
    harness_.advance(0.4);
    EXPECT_EQ(face->getCurrent(0)->name(), "TapHappy");
    harness_.advance(0.2);
    EXPECT_EQ(face->getCurrent(0)->name(), "Idle");
}

TEST_F(SkeletonActionTest, ASkeletonRemovedBeforeTheActionIsReachedIsStillSafeToReach) {
    engine::SkeletonNode* face = addSkeleton();
    int after = 0;
    layer_->runAction(engine::Sequence::create(
        {engine::Delay::create(0.2f), SetAnimation::create(face, "sad", true, 0),
         AddAnimation::create(face, "Idle", true, 1), engine::Call::create([&] { ++after; })}));
    // The skeleton leaves the scene before the wait of 0.2 s is over, so the references held by
    // the actions have to keep it alive until they run.
    face->removeFromParent();  // the actions alone hold it now
    // From here on face is not touched again: once the actions are done, nothing may be left to
    // hold it.
    harness_.advance(0.4);
    EXPECT_EQ(after, 1);
}

TEST_F(SkeletonActionTest, ANullSkeletonLogsAndTheSequenceGoesOn) {
    int after = 0;
    layer_->runAction(engine::Sequence::create({SetAnimation::create(nullptr, "Idle", true, 0),
                                                AddAnimation::create(nullptr, "Idle", true, 0),
                                                engine::Call::create([&] { ++after; })}));
    harness_.advanceFrames(3);
    EXPECT_EQ(after, 1);
    // One line from each of the two actions.
    EXPECT_EQ(harness_.log().count("no skeleton node"), 2u);
}

}  // namespace
