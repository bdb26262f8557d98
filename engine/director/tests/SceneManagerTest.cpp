// Scene replacement, transitions and their lifecycle order, frame-size policy.
#include <gtest/gtest.h>

#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/SceneManager.h"
#include "engine/director/Transition.h"
#include "engine/harness/Harness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/log/TraceKinds.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"

namespace {

using engine::testing::Harness;
using namespace engine;

// A layer that appends each lifecycle call to a string owned by the test, as in "a:enter a:entered
// ". Each override calls the base first and notes afterwards. The layer keeps only a pointer to
// the string, so the string has to be declared before the harness that ends the scenes.
class Journal : public Layer {
public:
    static Journal* create(std::string name, std::string* journal) {
        auto* layer = new Journal();
        layer->init();
        layer->name_ = std::move(name);
        layer->journal_ = journal;
        // The caller gets no reference of its own; the scene the layer is added to keeps it alive.
        layer->autorelease();
        return layer;
    }
    void onEnter() override {
        Layer::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        Layer::onExitTransitionDidStart();
        note("leaving");
    }
    void onExit() override {
        Layer::onExit();
        note("exit");
    }
    void cleanup() override {
        Layer::cleanup();
        note("cleanup");
    }
    // The frame number in the note lets a test check exactly when a timer fired, not just that it
    // did.
    void tick(float) { note("tick@" + std::to_string(context().sceneManager().getTotalFrames())); }

private:
    void note(const std::string& what) { *journal_ += name_ + ":" + what + " "; }
    std::string name_;
    std::string* journal_ = nullptr;
};

Scene* sceneWith(Layer* layer) {
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

TEST(SceneManager, ADirectReplaceTakesOverAtTheStartOfTheNextFrame) {
    std::string journal;  // outlives the harness: scenes write into it as they end
    Harness harness;
    harness.runScene(sceneWith(Journal::create("a", &journal)));
    harness.advanceFrames(1);
    Scene* next = sceneWith(Journal::create("b", &journal));
    harness.engine().sceneManager().replaceScene(next);
    // replaceScene only sets the next scene; the running one stays until the next frame begins.
    EXPECT_NE(harness.engine().sceneManager().getRunningScene(), next);
    harness.advanceFrames(1);
    EXPECT_EQ(harness.engine().sceneManager().getRunningScene(), next);
    // The old scene is left, exited and cleaned up in full before the new one is entered, so
    // without a transition the two never run together.
    EXPECT_EQ(journal, "a:enter a:entered a:leaving a:exit a:cleanup b:enter b:entered ");
    // Two records: the first scene run counts as well as the replacement.
    EXPECT_EQ(harness.trace().count(engine::trace::kSceneReplaced()), 2u);
}

TEST(SceneManager, ATransitionEntersTheNewSceneAtItsStartAndHandsOverAtItsEnd) {
    std::string journal;  // outlives the harness: scenes write into it as they end
    Harness harness;
    harness.runScene(sceneWith(Journal::create("a", &journal)));
    harness.advanceFrames(1);
    // Drops the notes of the first scene's own start, so that the journal holds the transition
    // alone.
    journal.clear();
    Journal* b = Journal::create("b", &journal);
    b->scheduleOnce(&Journal::tick, 0.5f);  // counts from the transition's start
    Scene* next = sceneWith(b);
    harness.engine().sceneManager().replaceScene(TransitionFade::create(1.0f, next));
    harness.advanceFrames(1);  // frame 2: the transition starts
    EXPECT_EQ(journal, "a:leaving b:enter ");
    EXPECT_FALSE(harness.engine().events().isEnabled());
    harness.advanceFrames(29);  // frame 31
    // Half a second is 30 frames here, and the frame that starts the transition already counts:
    // frames 2 to 31.
    EXPECT_EQ(journal, "a:leaving b:enter b:tick@31 ");
    harness.advanceFrames(30);  // frame 61: the fade ends
    harness.advanceFrames(1);   // frame 62: b runs
    EXPECT_EQ(harness.engine().sceneManager().getRunningScene(), next);
    // The transition's onExit gives "a:exit b:entered", and its cleanup, which comes later, gives
    // "a:cleanup". There is no "b:cleanup", as the transition had finished, and the tick is not
    // repeated, so b was not entered anew.
    EXPECT_EQ(journal, "a:leaving b:enter b:tick@31 a:exit b:entered a:cleanup ");
    EXPECT_TRUE(harness.engine().events().isEnabled());
    EXPECT_EQ(harness.trace().count(engine::trace::kTransitionStarted()), 1u);
    EXPECT_EQ(harness.trace().count(engine::trace::kTransitionFinished()), 1u);
}

TEST(SceneManager, ATransitionCutShortByAnotherReplaceLeavesNothingRunning) {
    std::string journal;  // outlives the harness: scenes write into it as they end
    Harness harness;
    harness.runScene(sceneWith(Journal::create("a", &journal)));
    harness.advanceFrames(1);
    // The test's own reference keeps the fade alive after it is replaced, so its cover can still
    // be looked at.
    const RefPtr<TransitionFade> fade =
        TransitionFade::create(1.0f, sceneWith(Journal::create("b", &journal)));
    harness.engine().sceneManager().replaceScene(fade.get());
    // Ten frames fall well before the swap, which comes after half a second, or 30 frames, so the
    // cover is still fading in.
    harness.advanceFrames(10);
    // The one child is the colour layer; the incoming and outgoing scenes are held by pointer and
    // are not children of the transition.
    ASSERT_EQ(fade->getChildren().size(), 1u);
    const RefPtr<Node> cover = fade->getChildren().front();
    journal.clear();
    harness.engine().sceneManager().replaceScene(sceneWith(Journal::create("c", &journal)));
    harness.advanceFrames(1);
    // Both scenes under the fade end before c starts. The outgoing a had its "leaving" when the
    // fade began, so only its exit is left, while b was entered and goes through both steps. The
    // fade's cleanup then reaches both, since it never finished.
    EXPECT_EQ(journal, "a:exit b:leaving b:exit a:cleanup b:cleanup c:enter c:entered ");
    EXPECT_TRUE(harness.engine().events().isEnabled());
    // The colour's fade stops with it rather than wait, paused, for ever.
    EXPECT_EQ(harness.engine().actions().getNumberOfRunningActionsInTarget(cover.get()), 0u);
    // The one reference left is the test's own; an action still waiting on the cover would hold
    // another.
    EXPECT_EQ(cover->referenceCount(), 1u);
}

TEST(SceneManager, ATransitionsDrawOrderStampChangesWithEitherScene) {
    Harness harness;
    Scene* out = Scene::create();
    harness.runScene(out);
    harness.advanceFrames(1);
    Scene* in = Scene::create();
    // The fade is never run: its stamp is worked out from the three trees whether or not it is on
    // screen.
    auto* fade = TransitionFade::create(1.0f, in);
    uint64_t stamp = fade->drawOrderStamp();
    // Each change has to lift the largest of the three stamps, even when another tree held the
    // largest before. The new stamp is kept each round so that the next change is compared with it
    // and not with the first.
    for (Scene* changed : {in, out, static_cast<Scene*>(fade)}) {
        changed->addChild(Node::create());
        EXPECT_NE(fade->drawOrderStamp(), stamp);
        stamp = fade->drawOrderStamp();
    }
}

TEST(SceneManager, PauseStopsTimeButNotDrawingOrFrames) {
    std::string journal;  // outlives the harness: scenes write into it as they end
    Harness harness;
    Journal* a = Journal::create("a", &journal);
    a->scheduleOnce(&Journal::tick, 0.1f);
    harness.runScene(sceneWith(a));
    harness.engine().sceneManager().pause();
    harness.advanceFrames(30);
    EXPECT_EQ(journal.find("tick"), std::string::npos);
    harness.engine().sceneManager().resume();
    harness.advanceFrames(6);
    // The 30 paused frames add to the frame count but not to the timer. Its 0.1 s is 6 frames, all
    // after resume, so it fires on frame 30 + 6 = 36.
    EXPECT_NE(journal.find("tick@36"), std::string::npos);
}

TEST(SceneManager, WinSizeIsTheFrameUntilADesignResolutionIsSet) {
    Harness::Options options;
    options.frameSize = {1280, 800};
    // An empty design size leaves the resolution unset, so the window size falls back to the
    // frame.
    options.designSize = {};
    Harness harness(options);
    SceneManager& scenes = harness.engine().sceneManager();
    EXPECT_EQ(scenes.getWinSize(), (Size{1280, 800}));
    scenes.setDesignResolutionSize(1024, 768);
    EXPECT_EQ(scenes.getWinSize(), (Size{1024, 768}));
    // Each axis has its own scale: 1280 / 1024 = 1.25 across and 800 / 768, about 1.04, up.
    EXPECT_EQ(scenes.getFitScale(), Vec2(1.25f, 800.0f / 768.0f));
    // Converting to GL coordinates and back must give the starting point, so the two conversions
    // have to agree on scale and origin.
    EXPECT_EQ(scenes.convertToView(scenes.convertToGL({640, 400})), Vec2(640, 400));
}

}  // namespace

namespace {

// A scene showing one sprite of the picture under the key.
engine::Scene* sceneShowing(const std::string& key) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::Sprite::createWithTexture(engine::textureCache().getTextureForKey(key)));
    return scene;
}

TEST(SceneManager, ThePicturesOnlyTheSceneThatLeftShowedLeaveTheCacheAfterItGoes) {
    engine::testing::Harness harness;
    engine::TextureCache& cache = harness.engine().textures();
    // One picture for each scene, one that both show and one that neither shows.
    for (const char* key : {"first", "second", "shared", "unused"}) {
        cache.addImage(engine::Image::blank(4, 4), key);
    }
    engine::Scene* first = sceneShowing("first");
    first->addChild(engine::Sprite::createWithTexture(cache.getTextureForKey("shared")));
    harness.runScene(first);
    harness.advanceFrames(2);

    engine::Scene* second = sceneShowing("second");
    second->addChild(engine::Sprite::createWithTexture(cache.getTextureForKey("shared")));
    harness.engine().sceneManager().replaceScene(engine::TransitionFade::create(0.5f, second));
    // Half of the 0.5 s fade: the transition still holds both scenes, so nothing may leave the
    // cache yet.
    harness.advance(0.25);
    EXPECT_NE(cache.getTextureForKey("first"), nullptr) << "still shown under the fade";
    EXPECT_NE(cache.getTextureForKey("unused"), nullptr) << "nothing is dropped while both scenes live";
    // This reaches 0.75 s in all, past the end of the fade, which leaves time for the handover and
    // for the first scene to go.
    harness.advance(0.5);
    EXPECT_EQ(cache.getTextureForKey("first"), nullptr);
    // A picture no scene ever showed goes in the same sweep, so adding one to the cache does not
    // keep it there by itself.
    EXPECT_EQ(cache.getTextureForKey("unused"), nullptr);
    EXPECT_NE(cache.getTextureForKey("second"), nullptr);
    EXPECT_NE(cache.getTextureForKey("shared"), nullptr);
}

// Each scene asks for its effects while it is built, before it is asked to come; once the running scene
// is on its way out (it starts no sound), the effects only it and those before it asked for go, save one
// still sounding, and come back decoded again when a later scene asks for them.
TEST(SceneManager, TheEffectsOnlyALeavingSceneAskedForLeaveTheAudioCacheAndComeBackWhenAsked) {
    const std::string tone = "tone 3s.mp3";
    const std::string beep = "beep 0.25s.mp3";
    engine::testing::Harness harness;
    harness.engine().files().setSearchPaths({AUDIO_FIXTURES_DIR});
    engine::AudioEngine& audio = harness.engine().audio();
    engine::SceneManager& scenes = harness.engine().sceneManager();
    // Asked for before the first scene runs, so both effects count as that scene's.
    ASSERT_TRUE(audio.decodeEffectAhead(tone));
    ASSERT_TRUE(audio.decodeEffectAhead(beep));
    harness.runScene(engine::Scene::create());
    harness.advanceFrames(2);
    const size_t both = audio.cachedSoundBytes();
    ASSERT_GT(both, 0u);

    // The playing voice is what keeps the tone cached through the first replacement, though the
    // next scene does not ask for it.
    const unsigned held = audio.playEffect(tone, true);
    ASSERT_TRUE(audio.decodeEffectAhead(beep));  // the next scene, built, asks for the beep alone
    scenes.replaceScene(engine::TransitionFade::create(0.5f, engine::Scene::create()));
    harness.advance(0.25);
    EXPECT_EQ(audio.cachedSoundBytes(), both) << "a sound a voice plays stays";
    harness.advance(0.5);
    // With the voice stopped nothing holds the tone any more, so the next replacement can drop it.
    audio.stopEffect(held);
    // The beep is asked for again before the second replacement; otherwise it would go along with
    // the tone.
    ASSERT_TRUE(audio.decodeEffectAhead(beep));
    scenes.replaceScene(engine::Scene::create());
    harness.advanceFrames(1);
    const size_t beepOnly = audio.cachedSoundBytes();
    EXPECT_GT(beepOnly, 0u);
    // Less than both but more than nothing: the tone has gone and the beep has stayed.
    EXPECT_LT(beepOnly, both);

    const size_t decodes = audio.callerDecodeCount();
    ASSERT_TRUE(audio.decodeEffectAhead(tone));  // a later scene asks for it again
    // One more decode on the caller's side shows that the tone was really dropped and not merely
    // left out of the byte count.
    EXPECT_EQ(audio.callerDecodeCount(), decodes + 1) << "decoded again";
    EXPECT_EQ(audio.cachedSoundBytes(), both);
    harness.advanceFrames(1);
    EXPECT_NE(audio.playEffect(tone), 0u);
    harness.advanceFrames(1);
    // The two starts are the held tone at the beginning and the tone played after it was decoded
    // again.
    EXPECT_EQ(harness.trace().count("effect start"), 2u);
    EXPECT_EQ(harness.trace().count("asked_frame"), 0u) << "every start on the frame it was asked for";
}

}  // namespace
