// The skeleton helpers on a hand-made skeleton, with the log lines they write.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SpineHelpers.h"
#include "ToolkitFixture.h"

namespace {

using toolkit_test::ToolkitTest;

// Calls free functions that query, list, hide and place skeletons, and checks both their results
// and the log lines they write. Each test builds its skeletons from JSON text, and those that
// count or index lines clear the log just before the calls in question, so that earlier lines do
// not shift the numbers. Lookups that find nothing return a neutral value such as 0, false or
// \"NOTFOUND\", and a null skeleton adds a log line. Only the listing of bone positions needs a
// frame to pass first.
TEST_F(ToolkitTest, GetAnimationDurationMatchesNamesExactly) {
    engine::SkeletonNode* face = addSkeleton();
    struct Case {
        const char* name;
        float seconds;
    };
    // A result of 0 stands for no such clip: different case, an empty name and a trailing space
    // all miss.
    for (const Case& c : {Case{"Idle", 1.0f}, Case{"TapHappy", 0.5f}, Case{"sad", 0.75f}, Case{"idle", 0.0f},
                          Case{"Sad", 0.0f}, Case{"", 0.0f}, Case{"Idle ", 0.0f}}) {
        EXPECT_FLOAT_EQ(GetAnimationDuration(face, c.name), c.seconds) << c.name;
    }
    face->setTimeScale(2.0f);
    // At time scale 2 the clip is over after 0.5 s, yet the helper still returns 1.0. A caller
    // that waits for this long has to allow for the time scale itself.
    EXPECT_FLOAT_EQ(GetAnimationDuration(face, "Idle"), 1.0f) << "the clip's stored length";
}

TEST_F(ToolkitTest, PrintAllAnimationWritesOneLinePerClipInFileOrder) {
    engine::SkeletonNode* face = addSkeleton();
    harness_.engine().log().clear();
    PrintAllAnimation(face);
    const auto& lines = harness_.log().lines();
    ASSERT_EQ(lines.size(), 4u);
    // The whole text is compared, so the comma without a space and the six decimals are part of
    // the format.
    EXPECT_EQ(lines[0].message, "Idle,1.000000");
    EXPECT_EQ(lines[1].message, "TapHappy,0.500000");
    EXPECT_EQ(lines[2].message, "sad,0.750000");
    EXPECT_EQ(lines[3].message, "mouth_taP,0.250000");
}

TEST_F(ToolkitTest, CompareRunningAnimationLooksAtTrackZero) {
    engine::SkeletonNode* face = addSkeleton();
    EXPECT_FALSE(CompareRunningAnimation(face, "Idle")) << "empty track";
    // The same clip on track 1 must not count, so a caller cannot use this helper to ask about
    // overlaid clips.
    face->setAnimation(1, "Idle", true);
    EXPECT_FALSE(CompareRunningAnimation(face, "Idle")) << "another track";
    face->setAnimation(0, "sad", true);
    EXPECT_TRUE(CompareRunningAnimation(face, "sad"));
    EXPECT_FALSE(CompareRunningAnimation(face, "Idle"));
}

TEST_F(ToolkitTest, HideSlotSubStrHidesOnlyTheMatchingSlotsAndLogsThem) {
    engine::SkeletonNode* face = addSkeleton();
    harness_.engine().log().clear();
    // Slots are hidden by setting their alpha to 0. \"eye\" matches left_eye and right_eye, but
    // not Eyebrow with its capital E.
    HideSlotSubStr(face, "eye");
    EXPECT_EQ(face->findSlot("left_eye")->color().a, 0.0f);
    EXPECT_EQ(face->findSlot("right_eye")->color().a, 0.0f);
    EXPECT_EQ(face->findSlot("mouth")->color().a, 1.0f);
    EXPECT_EQ(face->findSlot("Eyebrow")->color().a, 1.0f) << "case-sensitive";
    EXPECT_EQ(logLines("Slot left_eye"), 1u);
    EXPECT_EQ(logLines("Slot Eyebrow"), 1u);
    // The search text is logged for all four slots, matching or not, while a \"Hidden\" line comes
    // only with a match.
    EXPECT_EQ(logLines("Str eye"), 4u);
    // The number is the slot's index: left_eye is 0 and right_eye is 2, with mouth at 1 skipped.
    EXPECT_EQ(logLines("Hidden 0"), 1u);
    EXPECT_EQ(logLines("Hidden 2"), 1u);
    EXPECT_EQ(harness_.log().count("Hidden"), 2u);
    // \"right\" matches one slot only, so left_eye has to stay hidden.
    ShowSlotSubStr(face, "right");
    EXPECT_EQ(face->findSlot("right_eye")->color().a, 1.0f);
    EXPECT_EQ(face->findSlot("left_eye")->color().a, 0.0f);
    EXPECT_EQ(logLines("show 2"), 1u);
}

TEST_F(ToolkitTest, HideAndShowSlotByNameAndUnknownSlots) {
    engine::SkeletonNode* face = addSkeleton();
    HideSlot(face, "mouth");
    EXPECT_EQ(face->findSlot("mouth")->color().a, 0.0f);
    ShowSlot(face, "mouth");
    EXPECT_EQ(face->findSlot("mouth")->color().a, 1.0f);
    // Clearing here leaves just the lines of the two calls for the unknown slot.
    harness_.engine().log().clear();
    HideSlot(face, "nose");
    ShowSlot(face, "nose");
    EXPECT_EQ(harness_.log().lines().size(), 2u) << "one line each, nothing else changes";
    for (const char* slot : {"left_eye", "mouth", "right_eye", "Eyebrow"})
        EXPECT_EQ(face->findSlot(slot)->color().a, 1.0f);
}

TEST_F(ToolkitTest, ListingsNameSlotsBonesAndPositions) {
    engine::SkeletonNode* face = addSkeleton();
    // One frame runs first, so that the positions listed come from an updated skeleton.
    harness_.advanceFrames(1);
    harness_.engine().log().clear();
    PrintAllSlots(face);
    PrintAllBones(face);
    PrintAllBonesPosition(face);
    const auto& lines = harness_.log().lines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].message, "left_eye");
    EXPECT_EQ(lines[3].message, "Eyebrow");
    EXPECT_EQ(lines[4].message, "root");
    EXPECT_EQ(lines[5].message, "front_face");
    EXPECT_EQ(lines[8].message, "X:100.000000,Y:200.000000");
    EXPECT_EQ(lines[9].message, "X:5.000000,Y:0.000000");
}

TEST_F(ToolkitTest, GetRandomTapAnimationPicksAmongTapClipsInAnyCase) {
    engine::SkeletonNode* face = addSkeleton();
    std::set<std::string> seen;
    // If both clips are equally likely, the chance that 64 draws miss one of them is 1 in 2 to the
    // power of 63, so the test does not fail by bad luck.
    for (int i = 0; i < 64; ++i) {
        const std::string name = GetRandomTapAnimation(face);
        seen.insert(name);
        // The index has to report the pick just made, not draw again, so it is read after the
        // name. It counts among the tap clips only: TapHappy is 0 although it is the second clip
        // in the file.
        EXPECT_EQ(name, GetRandomTapIndex(face) == 0 ? "TapHappy" : "mouth_taP");
    }
    EXPECT_EQ(seen, (std::set<std::string>{"TapHappy", "mouth_taP"}));
    // With no tap clip the result is an ordinary string, so callers must compare it before playing
    // it.
    EXPECT_EQ(GetRandomTapAnimation(addSkeleton(toolkit_test::kPlainJson)), "NOTFOUND");
}

TEST_F(ToolkitTest, ANullSkeletonGivesNeutralResultsAndLogs) {
    harness_.engine().log().clear();
    EXPECT_EQ(GetAnimationDuration(nullptr, "Idle"), 0.0f);
    EXPECT_FALSE(CompareRunningAnimation(nullptr, "Idle"));
    EXPECT_EQ(GetRandomTapAnimation(nullptr), "NOTFOUND");
    PrintAllAnimation(nullptr);
    HideSlot(nullptr, "mouth");
    HideSlotSubStr(nullptr, "eye");
    // Six calls, one line each.
    EXPECT_EQ(harness_.log().count("no skeleton node"), 6u);
}

TEST_F(ToolkitTest, SkeletonFactoriesPlaceAndScaleTheNode) {
    auto data = engine::readSkeletonJson(toolkit_test::kFaceJson, "fixture.json", nullptr, 1.0f);
    engine::SkeletonNode* withData =
        createSkeletonAnimationWithData(layer_, data, 0.5f, engine::Vec2(300, 200), 7);
    EXPECT_EQ(withData->getParent(), layer_);
    EXPECT_EQ(withData->getLocalZOrder(), 7);
    EXPECT_EQ(withData->getPosition(), engine::Vec2(300, 200));
    EXPECT_FLOAT_EQ(withData->getScaleX(), 0.5f);
    // The factory itself starts \"Idle\" as a loop on track 0; the test never sets a clip.
    ASSERT_NE(withData->getCurrent(0), nullptr);
    EXPECT_EQ(withData->getCurrent(0)->name(), "Idle");
    EXPECT_TRUE(withData->getCurrent(0)->loop());
    // Files that cannot be loaded still give a node that is scaled but plays nothing, so a null
    // check alone does not reveal the failure; isLoaded does.
    engine::SkeletonNode* missing =
        createSkeletonAnimation(layer_, "none.json", "none.atlas", 2.0f, engine::Vec2(1, 2), 3);
    ASSERT_NE(missing, nullptr) << "an empty node, logged";
    EXPECT_FALSE(missing->isLoaded());
    EXPECT_EQ(missing->getCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(missing->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(GetAnimationDuration(missing, "Idle"), 0.0f);
}

}  // namespace
