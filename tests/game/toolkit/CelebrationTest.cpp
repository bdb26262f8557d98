// The celebration layer's bursts and the jelly effects.
#include <gtest/gtest.h>

#include "MyEffect.h"
#include "ParticleSetup.h"
#include "ToolkitFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"

namespace {

using toolkit_test::ToolkitTest;

// Puts one burst layer under the toolkit's layer for each test, and gives the tests a way to look
// at the emitters it has fired.
class ParticleSetupTest : public ToolkitTest {
protected:
    ParticleSetupTest() : bursts_(ParticleSetup::create()) { layer_->addChild(bursts_, 50); }

    // Keeps the child order of the burst layer, so front() and back() are its first and last
    // emitters. Children of other kinds are skipped.
    std::vector<engine::ParticleSystem*> emitters() const {
        std::vector<engine::ParticleSystem*> found;
        for (engine::Node* child : bursts_->getChildren()) {
            if (auto* emitter = dynamic_cast<engine::ParticleSystem*>(child)) found.push_back(emitter);
        }
        return found;
    }
    ParticleSetup* bursts_;
};

// Both kinds are asked for at (301, 328). The small burst appears there, while the big one ignores
// the point and goes to (512, 768).
TEST_F(ParticleSetupTest, EachKindFiresItsSoundAndEmitterAfterTheDelay) {
    struct Case {
        bool big;
        engine::Vec2 requested;
        float delay;
        const char* sound;
        const char* particles;
        engine::Vec2 placed;
        int z;
    };
    for (const Case& c :
         {Case{true, {301, 328}, 0.5f, "particle.mp3", "PhaseCompleteParticle.plist", {512, 768}, 9990},
          Case{false, {301, 328}, 0.1f, "particle 1.mp3", "eventPartical1.plist", {301, 328}, 10000}}) {
        SCOPED_TRACE(c.sound);
        // Spent emitters stay in the layer and the trace keeps its lines, so both are emptied or
        // the second case would count the first one's burst.
        bursts_->removeAllChildren();
        harness_.trace().clear();
        bursts_->ResetParticle(c.big, c.requested, c.delay);
        // Looks 0.05 s before and 0.05 s after the due time. For the 0.1 s delay that means
        // nothing at 0.05 s and the burst by 0.15 s.
        harness_.advance(c.delay - 0.05);
        EXPECT_EQ(soundsStarted(c.sound), 0u);
        EXPECT_TRUE(emitters().empty());
        harness_.advance(0.1);
        EXPECT_EQ(soundsStarted(c.sound), 1u);
        // Has to stop the test on failure, because front() on an empty vector is undefined.
        ASSERT_EQ(emitters().size(), 1u);
        engine::ParticleSystem* emitter = emitters().front();
        EXPECT_EQ(emitter->getPosition(), c.placed);
        EXPECT_EQ(emitter->getLocalZOrder(), c.z);
        EXPECT_FLOAT_EQ(emitter->getScaleX(), 1.0f);
        EXPECT_GT(emitter->getTotalParticles(), 0) << c.particles;
    }
}

// The first request is due at 3.0 s. The second, made at 1.0 s with a delay of 0.5 s, changes the
// place but not the timer: nothing at 2.95 s, one burst at 3.05 s, and still one at 6.05 s.
TEST_F(ParticleSetupTest, ASecondRequestWhilePendingMovesTheBurstButNotItsTime) {
    bursts_->ResetParticle(false, engine::Vec2(10, 10), 3.0f);
    harness_.advance(1.0);
    bursts_->ResetParticle(false, engine::Vec2(700, 400), 0.5f);
    harness_.advance(1.95);
    EXPECT_TRUE(emitters().empty()) << "not at 1.5 s: the first timer stands";
    harness_.advance(0.1);
    ASSERT_EQ(emitters().size(), 1u);
    EXPECT_EQ(emitters().front()->getPosition(), engine::Vec2(700, 400));
    harness_.advance(3.0);
    EXPECT_EQ(emitters().size(), 1u) << "one burst only";
    EXPECT_EQ(soundsStarted("particle 1.mp3"), 1u);
}

// The second request turns the pending small burst into a big one. By 0.6 s both delays have
// passed, so a separate small burst would have been heard too.
TEST_F(ParticleSetupTest, TheLastKindWinsAndLaterRequestsFireAgainKeepingSpentEmitters) {
    bursts_->ResetParticle(false, engine::Vec2(10, 10), 0.5f);
    bursts_->ResetParticle(true, engine::Vec2(10, 10), 0.1f);
    harness_.advance(0.6);
    EXPECT_EQ(soundsStarted("particle.mp3"), 1u);
    EXPECT_EQ(soundsStarted("particle 1.mp3"), 0u);
    // Once the burst has fired nothing is pending, so the next request starts a timer of its own.
    EXPECT_FALSE(bursts_->isBurstPending());
    bursts_->ResetParticle(false, engine::Vec2(20, 20), 0.2f);
    harness_.advance(0.3);
    ASSERT_EQ(emitters().size(), 2u);
    harness_.advance(20);
    EXPECT_EQ(emitters().size(), 2u) << "spent emitters stay in the layer";
    // Drawn bottom first: the phase-complete burst below the small one.
    EXPECT_EQ(emitters().front()->getLocalZOrder(), ParticleSetup::kPhaseCompleteZ);
    // The big burst was also added first, so here the order of adding and the z order agree.
    EXPECT_EQ(emitters().back()->getLocalZOrder(), ParticleSetup::kSmallBurstZ);
}

// Each sprite starts at scale 0.5 but has to end at 1, so the effects settle on full size and do
// not return to the scale they found. Even SimpleJelly, handed 9.0, ends at 1.
TEST_F(ToolkitTest, JelliesEndWhereTheyShould) {
    struct Case {
        const char* what;
        void (*run)(engine::Node*);
        float endX, endY;
    };
    const Case cases[] = {
        {"simple", [](engine::Node* n) { MyEffect::SimpleJelly(n, 0.1f, 9.0f); }, 1.0f, 1.0f},
        {"shaking", [](engine::Node* n) { MyEffect::ShakingJelly(n, 0.1f, 0.2f); }, 1.0f, 1.0f},
        {"smart", [](engine::Node* n) { MyEffect::SmartJelly(n, 0.2f, 0.1f); }, 1.0f, 1.0f},
        {"bouncing", [](engine::Node* n) { MyEffect::BouncingJelly(n, 0.1f, 0.2f); }, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Sprite* sprite = engine::Sprite::create("sweat.png");
        sprite->setScale(0.5f);
        sprite->setPosition(50, 60);
        layer_->addChild(sprite);
        c.run(sprite);
        // One second is enough for all four effects to finish with the short times given above.
        harness_.advance(1.0);
        EXPECT_NEAR(sprite->getScaleX(), c.endX, 1e-4);
        EXPECT_NEAR(sprite->getScaleY(), c.endY, 1e-4);
        EXPECT_EQ(sprite->getPosition(), engine::Vec2(50, 60)) << "the hop lands where it started";
    }
}

}  // namespace
