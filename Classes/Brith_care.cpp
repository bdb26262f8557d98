// The scene object, its layout (props, tools, particles, hints), its start-up timers and the back key.
// Depends on: engine sprites, progress bars, particles, actions, listeners, scene manager; the toolkit
// (hints, celebration layer, sound action), the settings panel, the round fade, the main screen, the
// bridge and analytics.
#include "Brith_care.h"

#include <string>

#include "Brith_care_Shared.h"
#include "CommonHelpers.h"
#include "GoogleAnalytics.h"
#include "HintAnimation.h"
#include "Main_Screen.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "TransitionRoundFade.h"
#include "demoClass.h"
#include "engine/actions/Actions.h"
#include "engine/director/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Listeners.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressBar.h"
#include "engine/render/Sprite.h"

using brith_care::at;
using brith_care::setStandardScale;

namespace {

// Builds the scene in one pass from init and then leaves it to timers, touches and the back key.
// Props and hints are rows of two tables, and the member pointer in a row says which field of the
// scene receives the new node, so one loop per table creates, places and stores them. The nodes
// belong to the layer's tree and the fields only point at them. Creation order matters, because
// nodes of equal z are drawn in the order they are added. Leaving stops the sounds and fades to
// the main screen.
constexpr const char* kScreenName = "Marevelle : Bith Care";
constexpr int kLevel = 8;
constexpr int kPanelZ = 101;
// Subtracted from the panel's x as it stands, without a layout factor, unlike the design points in
// the tables.
constexpr float kPanelShiftLeft = 80;
constexpr int kCelebrationZ = 50;
constexpr int kHintZ = 20;
constexpr float kFirstSadDelay = 7.0f;
// Equal to kCordPromptDelay, so the first prompt starts about when the opening lock ends.
constexpr float kStartLock = 0.5f;
constexpr float kCordPromptDelay = 0.5f;
constexpr float kCordPromptSeconds = 4.0f;
// Used twice in step: the key listener is added after this time, and the delay on the background
// that blocks the key lasts as long.
constexpr float kKeyBackDelay = 3.0f;
constexpr float kFirstCryDelay = 0.3f;
constexpr float kLeaveFadeSeconds = 1.0f;

// The same point as in the stage_inner and stage_empty rows. The three pictures lie on top of each
// other, so move them together.
constexpr engine::Vec2 kStagePosition{462, 497};
constexpr float kRingDelay = 1.0f;

}  // namespace

// The scene's layout tables.
struct Brith_care::Layout {
    // The props and tools on and around the table, in the order they are made (later ones are drawn
    // on top of earlier ones of the same z).
    struct Prop {
        // Where buildProps stores the finished sprite. A row pointing at the wrong field would
        // overwrite another prop's pointer.
        engine::Sprite* Brith_care::*member;
        const char* name;  // the member's
        const char* picture;
        engine::Vec2 position;  // design point, or raw when `raw`
        int z;
        // Ignored when windowScale is set, since buildProps takes the other branch then.
        float scale = 1;           // times the standard scale
        bool windowScale = false;  // (fx, fy) without scaleX
        // Skips the conversion by at(); the duster and the stethoscope use it to wait at
        // kOffScreen.
        bool raw = false;
        bool hidden = false;
        // Doubles as the prop's starting state. duster_panel starts at 253, not yet available,
        // which looks almost the same on screen as 255.
        uint8_t opacity = Brith_care::kAvailable;
        float rotation = 0;
        engine::Vec2 anchor{0.5f, 0.5f};
    };
    // The bound is left open and set by the definition below, which must stay ahead of the loop in
    // buildProps because a range-for needs the array's size.
    static const Prop kProps[];

    // The tutorial hints, in the order they are made: a hand sliding along a drag, or a ring on a
    // target.
    struct HintSetup {
        HintAnimation* Brith_care::*member;
        const char* name;
        engine::Vec2 from;     // the ring's centre, or where the hand starts
        engine::Vec2 to{};     // where the hand ends (one-way hints only)
        float delay = 0;       // one-way hints; rings always wait 1 s
        // Also chooses the kind of hint: with 0, buildHints ignores `to`, `delay` and
        // `handRotation`.
        int slideSeconds = 0;  // 0: a ring
        float handRotation = 0;
    };
    static const HintSetup kHints[];
};

// The z values leave room for the baby. On the scale it gets z 2, between scale_base at 0 and
// scale_front at 5; in the bed it gets z 5, behind baby_bed_front at 6. Changing one of these rows
// means checking weighBaby and putBabyToBed as well.
const Brith_care::Layout::Prop Brith_care::Layout::kProps[] = {
    {.member = &Brith_care::table,
     .name = "table",
     .picture = "Birth_Care_teble.png",
     .position = {208, 92},
     .z = 5,
     .windowScale = true},
    {.member = &Brith_care::baby_bed,
     .name = "baby_bed",
     .picture = "Birth_Care_baby-bad.png",
     .position = {739, 143},
     .z = 5},
    {.member = &Brith_care::baby_bed_front,
     .name = "baby_bed_front",
     .picture = "Birth_Care_baby-bad_up.png",
     .position = {739, 143},
     .z = 6},
    {.member = &Brith_care::towel,
     .name = "towel",
     .picture = "Birth_Care_tawol.png",
     .position = {584, 104},
     .z = 6},
    {.member = &Brith_care::scale_base,
     .name = "scale_base",
     .picture = "Birth_Care_weight_machine.png",
     .position = {597, 500},
     .z = 0},
    {.member = &Brith_care::scale_front,
     .name = "scale_front",
     .picture = "Birth_Care_weight_machine_up.png",
     .position = {597, 500},
     .z = 5},
    {.member = &Brith_care::weight_display,
     .name = "weight_display",
     .picture = "Birth_Care_000.png",
     .position = {604, 568},
     .z = 2,
     .hidden = true},
    {.member = &Brith_care::duster_panel,
     .name = "duster_panel",
     .picture = "Birth_Care_panel_duster.png",
     .position = {367, 91},
     .z = 5,
     .opacity = Brith_care::kNotAvailable},
    {.member = &Brith_care::stethoscope_panel,
     .name = "stethoscope_panel",
     .picture = "Birth_Care_panel_stethoscope.png",
     .position = {108, 73},
     .z = 5,
     .scale = 0.7f},
    {.member = &Brith_care::syringe_panel,
     .name = "syringe_panel",
     .picture = "Birth_Care_panel_syringe.png",
     .position = {245, 69},
     .z = 20},
    {.member = &Brith_care::scissors_panel,
     .name = "scissors_panel",
     .picture = "Birth_care_scissors_Panel.png",
     .position = {639, 707},
     .z = 20,
     .scale = 0.8f},
    {.member = &Brith_care::scissors_open,
     .name = "scissors_open",
     .picture = "Birth_care_scissorsOpen.png",
     .position = {390, 207},
     .z = 20,
     .scale = 0.8f,
     .hidden = true},
    {.member = &Brith_care::duster,
     .name = "duster",
     .picture = "Birth_Care_main_duster.png",
     .position = brith_care::kOffScreen,
     .z = 21,
     .raw = true},
    {.member = &Brith_care::stethoscope,
     .name = "stethoscope",
     .picture = "Birth_Care_main_stethoscope_tool.png",
     .position = brith_care::kOffScreen,
     .z = 21,
     .raw = true,
     .anchor = {1.0f, 0.9f}},
    {.member = &Brith_care::sample_syringe,
     .name = "sample_syringe",
     .picture = "Birth_Care_main_syringe01.png",
     .position = {339, 316},
     .z = 21,
     .hidden = true},
    {.member = &Brith_care::blood_screen,
     .name = "blood_screen",
     .picture = "Birth_Care_xwj_3_AB4.png",
     .position = {802, 446},
     .z = 21,
     .hidden = true,
     .opacity = 0},
    {.member = &Brith_care::blood_machine,
     .name = "blood_machine",
     .picture = "Birth_Care_xwj_3.png",
     .position = {802, 445},
     .z = 0},
    {.member = &Brith_care::bottle_syringe,
     .name = "bottle_syringe",
     .picture = "Birth_Care_bottle_syringe01.png",
     .position = {481, 701},
     .z = 0},
    {.member = &Brith_care::bottle2,
     .name = "bottle2",
     .picture = "Birth_Care_bottle_2.png",
     .position = {481, 701},
     .z = 0,
     .hidden = true,
     .opacity = 0},
    {.member = &Brith_care::bottle1,
     .name = "bottle1",
     .picture = "Birth_Care_bottle_1.png",
     .position = {481, 701},
     .z = 0,
     .hidden = true,
     .opacity = 0},
    {.member = &Brith_care::bottle3,
     .name = "bottle3",
     .picture = "Birth_Care_bottle_3.png",
     .position = {481, 701},
     .z = 0,
     .hidden = true,
     .opacity = 0},
    {.member = &Brith_care::injection_syringe,
     .name = "injection_syringe",
     .picture = "Birth_Care_main_syringe01.png",
     .position = {575, 472},
     .z = 10,
     .hidden = true,
     .opacity = 0,
     .rotation = 60},
    {.member = &Brith_care::stage_inner,
     .name = "stage_inner",
     .picture = "Birth_Care_inner_stageButton.png",
     .position = {462, 497},
     .z = 10,
     .hidden = true},
    // The heartbeat meter's progress bar is made here, between the inner and the empty picture.
    {.member = &Brith_care::stage_empty,
     .name = "stage_empty",
     .picture = "Birth_Care_Empty_outer_stageButton.png",
     .position = {462, 497},
     .z = 10,
     .hidden = true},
};

// Rows are filled by position, so the field order of HintSetup must not change. For example,
// hint_scissors waits 0.7 s and slides from x 491 to 501 in 1 s with the hand turned by 120, while
// hint_cut gives only a centre, keeps slideSeconds at 0 and becomes a ring at (361, 254).
const Brith_care::Layout::HintSetup Brith_care::Layout::kHints[] = {
    {&Brith_care::hint_scissors, "hint_scissors", {491, 680}, {501, 680}, 0.7f, 1, 120},
    {&Brith_care::hint_cut, "hint_cut", {361, 254}},
    {&Brith_care::hint_duster, "hint_duster", {350, 220}, {350, 160}, 1.0f, 1, -130},
    {&Brith_care::hint_wipe, "hint_wipe", {301, 336}},
    {&Brith_care::hint_syringe, "hint_syringe", {210, 220}, {210, 160}, 1.0f, 1, -130},
    {&Brith_care::hint_sample, "hint_sample", {260, 293}},
    {&Brith_care::hint_to_machine, "hint_to_machine", {400, 318}, {827, 440}, 1.0f, 2},
    {&Brith_care::hint_machine, "hint_machine", {827, 440}},
    {&Brith_care::hint_stethoscope, "hint_stethoscope", {76, 220}, {76, 160}, 1.0f, 1, -130},
    {&Brith_care::hint_heart, "hint_heart", {301, 336}},
    {&Brith_care::hint_bottle, "hint_bottle", {482, 701}},
    {&Brith_care::hint_inject, "hint_inject", {262, 293}},
    {&Brith_care::hint_to_baby, "hint_to_baby", {544, 432}, {263, 291}, 1.0f, 1, -20},
    {&Brith_care::hint_baby, "hint_baby", {294, 330}},
    {&Brith_care::hint_cover, "hint_cover", {300, 333}},
    {&Brith_care::hint_bed, "hint_bed", {821, 121}},
    {&Brith_care::hint_scale, "hint_scale", {611, 469}},
    {&Brith_care::hint_towel, "hint_towel", {551, 275}, {551, 250}, 0.5f, 1, -130},
};

// If the layer can't be made, the caller still gets a scene, only an empty one.
engine::Scene* Brith_care::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (Brith_care* layer = create()) scene->addChild(layer);
    return scene;
}

Brith_care* Brith_care::create() {
    return engine::createObject<Brith_care>();
}

// The parent test matters when another instance of this scene has already put its own celebration
// layer in the shared pointer: that layer has a different parent, so the pointer is left alone.
// The children still exist here, because the base class destructor runs after this body.
Brith_care::~Brith_care() {
    // The shared pointer must not outlive the celebration layer (the settings panel clears its own).
    if (birth_care_parti && birth_care_parti->getParent() == this) birth_care_parti = nullptr;
}

// Fails only when the base layer fails, before any node is made. After that the order is panel,
// celebration layer, props, figures, particles, hints, then timers and listeners that rely on
// those nodes.
bool Brith_care::init() {
    if (!Layer::init()) return false;
    // Each task's voice prompt (and the bed's lullaby) is asked for when the prompt is scheduled
    // (promptAfter), not all here: the hand-over into this scene holds the most memory of the story.
    PreloadEffects({"Baby Cry.mp3", "CUT THE UMBILICAL CORD.mp3", "Tap Button.mp3", "Scissor Cut.mp3",
                    "particle.mp3", "particle 1.mp3", "Face_Idle_Happy.mp3", "Face_Idle_sad.mp3",
                    "towel RUB.mp3", "injection suck.mp3", "blood machine beep.mp3", "heart beat.mp3",
                    "weight machine beep.mp3", "cloth put.mp3"});
    GoogleAnalytics::sendScreen(kScreenName);
    demoClass::ZELKPromotion_ShowHomeScreenPopup(false);
    Which_Level = kLevel;

    // At z 101 the panel lies above the hints at 20, the tools at 21 and the celebration layer at
    // 50.
    setting_brith_care = SettingPanel::create();
    addChild(setting_brith_care, kPanelZ);
    setting_brith_care->setPositionX(setting_brith_care->getPositionX() - kPanelShiftLeft);

    step = 0;
    birth_care_parti = ParticleSetup::create();
    addChild(birth_care_parti, kCelebrationZ);

    // The figures come after the props and before the particles, so where z is equal they cover
    // the props and are covered by the particles.
    buildProps();
    set_charcter();
    buildParticles();
    buildHints();

    // Dropping a pending call first leaves a single countdown to the sad mood, counted from now.
    unschedule(&Brith_care::sad_animaiton);
    scheduleOnce(&Brith_care::sad_animaiton, kFirstSadDelay);
    lockInput(kStartLock);
    runAction(
        engine::Sequence::create({engine::Delay::create(kCordPromptDelay),
                                  SoundAction::create("CUT THE UMBILICAL CORD.mp3", kCordPromptSeconds, 0)}));
    // Until this timer fires no key listener exists at all.
    scheduleOnce(&Brith_care::EnabledKeyBack, kKeyBackDelay);
    scheduleOnce(&Brith_care::baby_cry_cound, kFirstCryDelay);
    listenToTouches();
    return true;
}

// Makes the background first, at z 0, so the later props of z 0 (scale_base, blood_machine and the
// bottles) are drawn over it. The rest comes from kProps, row by row.
void Brith_care::buildProps() {
    const engine::Size window = engine::context().sceneManager().getWinSize();
    background = engine::Sprite::create("Birth_Care_backgrounds.png");
    background->setPosition(window.width / 2, window.height / 2);
    // Each axis has its own layout factor, so the picture may stretch unevenly.
    background->setScale(LayoutFactorX(), LayoutFactorY());
    addChild(background, 0);
    // Until it ends the back key does nothing.
    background->runAction(engine::Delay::create(kKeyBackDelay));

    for (const Layout::Prop& prop : Layout::kProps) {
        // The progress bar is not a Sprite and can't be a row of the table. Making it just before
        // stage_empty puts it over stage_inner and under stage_empty, as all three share z 10.
        if (prop.member == &Brith_care::stage_empty) {
            engine::Sprite* outer = engine::Sprite::create("Birth_Care_outer_stageButton.png");
            stage_progress = engine::ProgressBar::create(outer);
            stage_progress->setType(engine::ProgressBar::Type::Bar);
            stage_progress->setPercentage(0);
            // The midpoint on the bottom edge and a change rate of 0 across and 1 upwards make the
            // bar fill from the bottom at full width: at 50 percent the lower half of the picture
            // shows.
            stage_progress->setMidpoint({0.5f, 0.0f});
            stage_progress->setBarChangeRate({0.0f, 1.0f});
            stage_progress->setPosition(at(kStagePosition));
            setStandardScale(stage_progress);
            stage_progress->setVisible(false);
            stage_progress->setName("stage_progress");
            addChild(stage_progress, 10);
        }
        engine::Sprite* sprite = engine::Sprite::create(prop.picture);
        sprite->setAnchorPoint(prop.anchor);
        sprite->setPosition(prop.raw ? prop.position : at(prop.position));
        // Only the table takes this branch, which leaves scaleX out; the other rows get the
        // standard scale times their own factor.
        if (prop.windowScale) {
            sprite->setScale(LayoutFactorX(), LayoutFactorY());
        } else {
            setStandardScale(sprite, prop.scale);
        }
        sprite->setRotation(prop.rotation);
        sprite->setOpacity(prop.opacity);
        sprite->setVisible(!prop.hidden);
        sprite->setName(prop.name);
        addChild(sprite, prop.z);
        // From here on the tasks reach the prop through its field.
        this->*prop.member = sprite;
    }
}

// Creates the three emitters ahead of time, so a task only has to restart one.
void Brith_care::buildParticles() {
    struct Emitter {
        engine::ParticleSystem* Brith_care::*member;
        const char* name;
        const char* file;
        engine::Vec2 position;
        int z;
    };
    // Hearts and sleep marks share one place and z. The end emitter uses the same effect file as
    // the sleep marks but sits at (925, 155) with z 10.
    const Emitter emitters[] = {
        {&Brith_care::heart_particles, "heart_particles", "Hart.plist", {267, 528}, 5},
        {&Brith_care::sleep_particles, "sleep_particles", "zzzz.plist", {267, 528}, 5},
        {&Brith_care::end_particles, "end_particles", "zzzz.plist", {925, 155}, 10},
    };
    for (const Emitter& emitter : emitters) {
        engine::ParticleSystem* particles = engine::ParticleSystem::create(emitter.file);
        particles->setName(emitter.name);
        addChild(particles, emitter.z);
        // Stopped at once, so nothing is emitted until resetSystem is called, as rockBaby does for
        // the hearts and putBabyToBed for the end emitter.
        particles->stopSystem();
        particles->setPosition(at(emitter.position));
        setStandardScale(particles);
        this->*emitter.member = particles;
    }
}

// Makes every hint up front; a task later only changes visibility through the stored pointer.
void Brith_care::buildHints() {
    for (const Layout::HintSetup& setup : Layout::kHints) {
        HintAnimation* hint = HintAnimation::create();
        hint->setName(setup.name);
        addChild(hint, kHintZ);
        if (setup.slideSeconds > 0) {
            // The slide takes four separate numbers, so the design points are scaled here by hand.
            // With both factors at 2, (491, 680) becomes (982, 1360).
            hint->OneWayHintAnimation(setup.delay, setup.from.x * LayoutFactorX(),
                                      setup.from.y * LayoutFactorY(), setup.to.x * LayoutFactorX(),
                                      setup.to.y * LayoutFactorY(), -1, setup.slideSeconds);
            // Rows without a rotation, such as hint_to_machine, set 0 here.
            hint->hand->setRotation(setup.handRotation);
        } else {
            hint->RoundHint(at(setup.from), kRingDelay);
        }
        // Must come before the test below. In the first row hint_scissors is null until this
        // assignment, and the test would then hide the one hint that should be seen.
        this->*setup.member = hint;
        // Only the first hint is seen at the start.
        if (hint != hint_scissors) hint->setVisible(false);
    }
}

// The callbacks capture this layer. Registering them with scene graph priority ties the listener
// to the node, so it goes when the layer goes.
void Brith_care::listenToTouches() {
    auto* touches = engine::TouchListener::create();
    // Touches also reach listeners behind this one, even when onTouchesBegan accepts them.
    touches->setSwallowTouches(false);
    // The returned value decides whether the moves and the end of this touch are delivered: after
    // false neither handler runs for it.
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchesBegan(touch, event);
    };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchesMoved(touch, event);
    };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchesEnded(touch, event);
    };
    engine::context().events().addEventListenerWithSceneGraphPriority(touches, this);
}

// Each call adds one more listener, and with two of them a single key press would be handled
// twice. init schedules it once.
void Brith_care::EnabledKeyBack() {
    auto* keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    engine::context().events().addEventListenerWithSceneGraphPriority(keys, this);
}

// Leaves the scene only when the background is idle, isShareOpen is false and the key is Back;
// otherwise the release is dropped, not remembered. Any action run on the background therefore
// locks the key for as long as it lasts.
void Brith_care::onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) {
    // The background's running actions double as a timer that locks the key.
    if (background->getNumberOfRunningActions() > 0) return;
    if (isShareOpen || key != engine::KeyCode::Back) return;
    leaveToMainScreen();
}

// The effects are stopped by hand because the lullaby from putBabyToBed loops and its id is not
// kept, so nothing else here could end it. The main screen is built while this scene still exists,
// then faded in over 1 s.
void Brith_care::leaveToMainScreen() {
    brith_care::audio().stopAllEffects();
    engine::context().sceneManager().replaceScene(
        TransitionRoundFade::create(kLeaveFadeSeconds, Main_Screen::createScene()));
}

// Switches the whole event dispatcher on, so keys come back as well as touches.
void Brith_care::set_touch() {
    engine::context().events().setEnabled(true);
}
