// Depends on: the engine's context services (window size, audio, store, random source), actions,
// sprites, labels, menus and particles; the shared globals of the game.
#include "CommonHelpers.h"

#include "GameGlobals.h"

#include <cstdint>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/store/KeyValueStore.h"

namespace {

// AddLoadingScreen puts these three tags on its sprites and RemoveLoadingScreen finds them again
// by tag alone, so no other child of the same node may use them.
constexpr int kLoadingBackgroundTag = 7777;
constexpr int kLoadingSpinnerTag = 7778;
constexpr int kLoadingTitleTag = 7779;
// Lower than the foreground value, so the spinner and title draw over the background; both are
// huge so that the overlay covers a scene's ordinary children.
constexpr int kLoadingBackgroundZ = 455564566;
constexpr int kLoadingForegroundZ = 564646566;
// The largest 32-bit count. At one second a pulse it lasts about 136 years, endless in practice.
constexpr uint32_t kPulseRepeats = 4294967295u;

engine::Size winSize() {
    return engine::context().sceneManager().getWinSize();
}

// Goes through PlayEffect, so the named sounds below also stay silent when started from a leaving
// scene.
void playOnce(const char* file) {
    PlayEffect(file);
}

// Scale (fx, fy) for sprites that sit directly on a layer; other parents leave the scale alone.
engine::Sprite* placeSprite(engine::Node* parent, engine::Sprite* sprite, engine::Vec2 position) {
    // Null passes straight through, so callers can hand over the result of a create call unchecked
    // and test only what comes back.
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    // A node's scale also applies to its children. Under a parent that already carries the layout
    // factors, setting them here would apply them twice.
    if (dynamic_cast<engine::Layer*>(parent)) sprite->setScale(LayoutFactorX(), LayoutFactorY());
    return sprite;
}

// When the picture can't be made, nothing is added to the parent and the caller gets null.
engine::Sprite* spriteFromFile(engine::Node* parent, const std::string& file, engine::Vec2 position, int z) {
    engine::Sprite* sprite = placeSprite(parent, engine::Sprite::create(file), position);
    if (sprite) parent->addChild(sprite, z);
    return sprite;
}

// Shared last step of both label factories. A label that could not be made comes back as null and
// leaves the parent unchanged.
engine::Label* fitLabel(engine::Node* parent, engine::Label* label, float x, float y, int tag) {
    if (!label) return nullptr;
    label->setAnchorPoint(engine::Vec2(0.5f, 0.7f));
    label->setPosition(x, y);
    label->setScale(LayoutFactorX(), LayoutFactorY());
    label->setTag(tag);
    parent->addChild(label, 1);
    return label;
}

}  // namespace

// The long side is measured against 1024 and the short one against 768, so the factors suit both
// orientations. A 2048 x 1536 window gives 2 for both axes; 1136 x 640 gives about 1.11 across and
// 0.83 down. A square window uses 1024 for both.
float LayoutFactorX() {
    const engine::Size size = winSize();
    return size.width / (size.width < size.height ? 768.0f : 1024.0f);
}

float LayoutFactorY() {
    const engine::Size size = winSize();
    return size.height / (size.width > size.height ? 768.0f : 1024.0f);
}

// One factor for effects that scale both axes alike: 1.11 and 0.83 give 0.97.
float LayoutFactorMean() {
    return (LayoutFactorX() + LayoutFactorY()) / 2.0f;
}

engine::Vec2 DesignPoint(float x, float y) {
    return {x * LayoutFactorX(), y * LayoutFactorY()};
}

// Only an acting node that is leaving blocks the sound; with no acting node at all it plays.
// Callers that keep the id must allow for 0.
unsigned PlayEffect(const std::string& file, bool loop) {
    // No sound starts from a scene on its way out: its pictures run on through the fade, its voices
    // and effects do not (the next scene's own sounds do).
    if (const engine::Node* source = engine::actingNode(); source && source->isLeaving()) return 0;
    return engine::context().audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void PreloadEffects(std::initializer_list<const char*> files) {
    for (const char* file : files) engine::context().audio().decodeEffectAhead(file);
}

void TapSound() {
    playOnce("Tap Button.mp3");
}
// This file name differs from the one in TapSound only in letter case. Where file names are
// case-sensitive these are two files, so keep both spellings as they are.
void TapButtonSound() {
    playOnce("tap button.mp3");
}
void PopupOpenSound() {
    playOnce("window pop up open.mp3");
}
void PopupCloseSound() {
    playOnce("window pop up close.mp3");
}
void PutSound() {
    playOnce("put sound.mp3");
}
void ToolEntrySound() {
    playOnce("tool entry.mp3");
}

const char* SparkleFileFor(unsigned randomValue) {
    static constexpr const char* kFiles[] = {"Sparkle 2.mp3", "Sparkle 3.mp3", "Sparkle 4.mp3",
                                             "Sparkle 5.mp3"};
    // The mask keeps the index within 0 to 3 for any input, so the table must hold four entries. A
    // value of 6 gives index 2, "Sparkle 4.mp3".
    return kFiles[randomValue & 3u];
}

void PlaySparkle() {
    playOnce(SparkleFileFor(engine::arc4random()));
}

// The sprite joins the parent at its default order first and takes z straight after, before the
// caller sees it.
engine::Sprite* createSprite(engine::Node* parent, engine::Texture* texture, float x, float y, int z) {
    engine::Sprite* sprite =
        placeSprite(parent, engine::Sprite::createWithTexture(texture), engine::Vec2(x, y));
    if (!sprite) return nullptr;
    parent->addChild(sprite);
    sprite->setLocalZOrder(z);
    return sprite;
}

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y) {
    return spriteFromFile(parent, file, engine::Vec2(x, y), 0);
}

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, engine::Vec2 point) {
    return spriteFromFile(parent, file, point, 0);
}

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, engine::Vec2 point, int z) {
    return spriteFromFile(parent, file, point, z);
}

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y, int z) {
    return spriteFromFile(parent, file, engine::Vec2(x, y), z);
}

engine::Sprite* createBackground(engine::Node* parent, const std::string& file, const char* phoneFile) {
    const engine::Size size = winSize();
    // Both are needed: a wide phone with no picture of its own falls back to the ordinary file,
    // stretched to the window.
    const bool usePhonePicture = phoneFile != nullptr && isIphone5;
    engine::Sprite* sprite = engine::Sprite::create(usePhonePicture ? std::string(phoneFile) : file);
    if (!sprite) return nullptr;
    sprite->setPosition(size.width / 2, size.height / 2);
    if (!usePhonePicture) sprite->setScale(LayoutFactorX(), LayoutFactorY());
    parent->addChild(sprite, 0);
    return sprite;
}

// The position goes on the menu and the scale on the item. To move the button later, move the
// item's parent; moving the item itself shifts it within the menu.
engine::MenuItemImage* createButton(engine::Node* parent, const std::string& normalImage,
                                    const std::string& pressedImage, engine::MenuItem::Callback callback,
                                    float x, float y) {
    engine::MenuItemImage* item =
        engine::MenuItemImage::create(normalImage, pressedImage, std::move(callback));
    if (!item) return nullptr;
    item->setScale(LayoutFactorX(), LayoutFactorY());
    engine::Menu* menu = engine::Menu::create({item});
    menu->setPosition(x, y);
    parent->addChild(menu, 0);
    return item;
}

engine::Label* createLabel(engine::Node* parent, const std::string& text, const std::string& fontFile,
                           float x, float y, float fontSize, engine::Color3B /*color*/, int tag) {
    return fitLabel(parent,
                    engine::Label::createWithTTF(text, fontFile, fontSize, {}, engine::TextHAlignment::Left,
                                                 engine::TextVAlignment::Top),
                    x, y, tag);
}

engine::Label* createLabelSystem(engine::Node* parent, const std::string& text, const std::string& fontName,
                                 float x, float y, float fontSize, engine::Color3B color, int tag) {
    engine::Label* label =
        fitLabel(parent,
                 engine::Label::createWithSystemFont(
                     text, fontName, fontSize, {}, engine::TextHAlignment::Left, engine::TextVAlignment::Top),
                 x, y, tag);
    // Coloured only after fitLabel, which returns null when no label could be made.
    if (label) label->setColor(color);
    return label;
}

// Both steps scale to absolute values, so the node's scale before the call is lost and each
// one-second cycle ends at the mean factor on both axes. It does not look for a pulse already
// running, so start it once per node.
void ScaleInOutEffect(engine::Node* node) {
    const float fm = LayoutFactorMean();
    auto* pulse = engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.5f, fm * 1.1f), engine::ScaleTo::create(0.5f, fm)}));
    pulse->setTag(kScalePulseTag);
    node->runAction(pulse);
}

void ScaleInOutEffect(engine::Node* node, float delay) {
    if (node->getActionByTag(kScalePulseTag)) return;
    // Read at the call, before the delay, so the pulse returns to this scale even if the node's
    // scale changes while waiting. The 0.1 is added, not multiplied: a node at (0.5, 0.8) swells
    // to (0.6, 0.9).
    const float sx = node->getScaleX();
    const float sy = node->getScaleY();
    auto* pulse =
        engine::Repeat::create(engine::Sequence::create({engine::ScaleTo::create(0.5f, sx + 0.1f, sy + 0.1f),
                                                         engine::ScaleTo::create(0.5f, sx, sy)}),
                               kPulseRepeats);
    pulse->setTag(kScalePulseTag);
    node->runAction(engine::Sequence::create({engine::Delay::create(delay), pulse}));
}

// Takes 0.4 s and leaves the node at the mean factor on both axes, whatever scale it had before.
void ScaleInOutEffectOnce(engine::Node* node) {
    const float fm = LayoutFactorMean();
    auto* pulse = engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, fm * 1.1f), engine::ScaleTo::create(0.2f, fm)});
    pulse->setTag(kScalePulseTag);
    node->runAction(pulse);
}

// The ease wraps the whole sequence, not each step, so it bends the time of both: the growing part
// rushes by and the shrinking part takes most of the 0.4 s.
void TapEffect(engine::Node* node) {
    const float fm = LayoutFactorMean();
    auto* pop = engine::EaseBackOut::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, fm * 1.1f), engine::ScaleTo::create(0.2f, fm)}));
    pop->setTag(kTapPopTag);
    node->runAction(pop);
}

// The tag sits on the outer sequence, so stopping it by tag cancels the move even during the
// delay. The point is in the coordinates of the node's parent.
void MoveToPositionEffect(engine::Node* node, engine::Vec2 point, float delay) {
    auto* move = engine::Sequence::create(
        {engine::Delay::create(delay), engine::EaseBackOut::create(engine::MoveTo::create(1.0f, point))});
    move->setTag(kEasedMoveTag);
    node->runAction(move);
}

// The tool is neither hidden nor removed, only placed far outside the window, so it must be given
// a position before its next use.
void ToolBackToPositionEffect(engine::Node* tool, engine::Node* icon, engine::Vec2 point, float delay) {
    auto* move = engine::Sequence::create({engine::Delay::create(delay),
                                           engine::EaseSineOut::create(engine::MoveTo::create(1.0f, point)),
                                           engine::Place::create(engine::Vec2(200000, 200000))});
    move->setTag(kEasedMoveTag);
    tool->runAction(move);
    // The 1.0 matches the length of the glide and must change with it: with a delay of 0.5 both
    // the parking and the icon come at 1.5 s. This action runs on the icon without a tag, so
    // stopping the tool's move does not stop the icon from showing.
    icon->runAction(engine::Sequence::create({engine::Delay::create(delay + 1.0f), engine::Show::create()}));
}

// With stopAtOnce the emitter is attached but emits nothing until it is started again. With
// removeWhenFinished the parent may drop it once it ends, so don't hold on to the pointer.
engine::ParticleSystem* AddParticle(engine::Node* parent, const std::string& particleFile, engine::Vec2 point,
                                    bool stopAtOnce, bool removeWhenFinished, int z) {
    engine::ParticleSystem* emitter = engine::ParticleSystem::create(particleFile);
    if (!emitter) return nullptr;
    emitter->setPosition(point);
    parent->addChild(emitter, z);
    emitter->setAutoRemoveOnFinish(removeWhenFinished);
    if (stopAtOnce) emitter->stopSystem();
    return emitter;
}

int GetValueForKey(const std::string& key) {
    return engine::context().store().getIntegerForKey(key, 0);
}

// Reads, adds and writes back as separate steps; an absent key counts as 0 and becomes 1.
void IncrementItem(const std::string& key) {
    engine::KeyValueStore& store = engine::context().store();
    store.setIntegerForKey(key, store.getIntegerForKey(key, 0) + 1);
    store.flush();
}

// There is no floor at zero: an absent key becomes -1, so callers that need a stock of at least 0
// must check first.
void DecrementItem(const std::string& key) {
    engine::KeyValueStore& store = engine::context().store();
    store.setIntegerForKey(key, store.getIntegerForKey(key, 0) - 1);
    store.flush();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// The compiler's check of the format is switched off here, so the caller must pass a format with
// exactly one conversion that takes an int.
std::string getFormatedString(const char* format, int value) {
    return engine::formatString(format, value);
}
#pragma GCC diagnostic pop

bool isObjectIntersect(engine::Vec2 point, engine::Node* node, engine::Node* spaceNode) {
    // For a direct child both are in the same coordinates, and the bounding box takes the node's
    // scale and anchor into account.
    if (node->getParent() == spaceNode) return node->getBoundingBox().containsPoint(point);
    engine::Vec2 centre = node->getPosition();
    // A node's position is in its parent's coordinates, so the parent converts it to world space,
    // and the space node then brings it into its own. Without a parent the position is taken as a
    // world point.
    if (node->getParent()) centre = node->getParent()->convertToWorldSpace(centre);
    centre = spaceNode->convertToNodeSpace(centre);
    const engine::Size size = node->getContentSize();
    // This box uses the plain content size centred on the position, so scale, rotation and anchor
    // don't count. A 100 x 50 node at (200, 100) covers x from 150 to 250 and y from 75 to 125.
    const engine::Rect box(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    return box.containsPoint(point);
}

// The names are literals that live as long as the program, so nobody frees them. Each must match
// its picture's file name letter for letter, odd spellings included.
const char* LoadingTitleFor(int languageId) {
    switch (languageId) {
        case 2:
            return "Title_Arabic.png";
        case 10:
            return "Title_German.png";
        case 13:
            return "Title_Engilsi.png";
        case 15:
            return "Title_Spanish.png";
        case 19:
            return "Title_French.png";
        case 21:
            return "Title_Hindi.png";
        case 26:
            return "Title_Japanese.png";
        case 29:
            return "Title_Korean.png";
        case 34:
            return "Title_Dutch.png";
        case 41:
            return "Title_Russian.png";
        case 54:
            return "Title_Chinese(Simplified).png";
        default:
            return nullptr;
    }
}

// Each part stands alone: a picture that can't be made, or a language without a title, leaves just
// that part out. The heights 200 and 550 are used as given, with no layout factor.
void AddLoadingScreen(engine::Node* node) {
    const engine::Size size = winSize();
    if (engine::Sprite* background = createBackground(node, "Loading_Bgipad.png", nullptr)) {
        background->setLocalZOrder(kLoadingBackgroundZ);
        background->setTag(kLoadingBackgroundTag);
        if (isIphone) {
            // Replaces only the horizontal scale set by createBackground, making the picture 15%
            // wider here or 30% wider in the other branch. When both flags are set, this one wins.
            background->setScaleX(LayoutFactorX() * 1.15f);
        } else if (isIphone5) {
            background->setScaleX(LayoutFactorX() * 1.3f);
        }
    }
    if (engine::Sprite* spinner =
            createSprite(node, "Loading_Loading.png", size.width / 2, 200, kLoadingForegroundZ)) {
        spinner->setTag(kLoadingSpinnerTag);
        // 20 degrees every 0.1 s makes a full turn in 1.8 s.
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.1f, 20)));
    }
    if (const char* title = LoadingTitleFor(LanguageID)) {
        if (engine::Sprite* sprite = createSprite(node, title, size.width / 2, 550, kLoadingForegroundZ)) {
            sprite->setTag(kLoadingTitleTag);
        }
    }
}

// Parts that were never added are skipped, so calling this without an overlay does nothing. At
// most one child per tag goes in each call, so an overlay added twice needs two calls.
void RemoveLoadingScreen(engine::Node* node) {
    for (int tag : {kLoadingBackgroundTag, kLoadingSpinnerTag, kLoadingTitleTag}) {
        if (engine::Node* child = node->getChildByTag(tag)) {
            child->stopAllActions();
            node->removeChild(child, true);
        }
    }
}
