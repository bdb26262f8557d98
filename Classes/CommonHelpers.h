// Free helpers the scenes share: node factories fitted to the layout factors, one-call sound
// effects, small scale and move effects, a particle shortcut, integer counters in the key-value
// store, a format shortcut, a point-in-node test and the loading overlay.
// Positions are window points; none of these multiplies a position by a layout factor.
// Depends on: the engine (scene, actions, render, audio, store).
#pragma once

#include <initializer_list>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/Menu.h"

namespace engine {
class Label;
class Node;
class ParticleSystem;
class Ref;
class Sprite;
class Texture;
}  // namespace engine

// Layout factors of the current window (1 in the 1024 x 768 design space).
float LayoutFactorX();
float LayoutFactorY();
float LayoutFactorMean();
// A design point placed in the window: (x * fx, y * fy).
engine::Vec2 DesignPoint(float x, float y);

// Action tags the effects put on what they run.
inline constexpr int kScalePulseTag = 5556;
inline constexpr int kTapPopTag = 555;
inline constexpr int kEasedMoveTag = 5555;

// A sound effect (pitch 1, pan 0, gain 1), looping or not; its id, to stop it later. Every sound of
// the game starts here: one started from a scene on its way out (Node::isLeaving) does not start,
// and its id is 0.
unsigned PlayEffect(const std::string& file, bool loop = false);
// Has the engine decode a scene's sound effects while the scene is built, off the frame thread, so that
// none is decoded on the frame that plays it.
void PreloadEffects(std::initializer_list<const char*> files);
// One-shot sound effects (no loop, pitch 1, pan 0, gain 1); the effect id is not kept.
void TapSound();
void TapButtonSound();
void PopupOpenSound();
void PopupCloseSound();
void PutSound();
void ToolEntrySound();
// One of "Sparkle 2.mp3" .. "Sparkle 5.mp3", chosen by the two lowest bits of a random number.
void PlaySparkle();
// The sparkle file for a random value (its two lowest bits pick the file).
const char* SparkleFileFor(unsigned randomValue);

// Sprites added to `parent` (not null): scale (fx, fy) under a layer, 1 otherwise. The parent owns the
// sprite; the pointer returned does not.
engine::Sprite* createSprite(engine::Node* parent, engine::Texture* texture, float x, float y, int z);
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y);
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, engine::Vec2 point);
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, engine::Vec2 point, int z);
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y, int z);

// A full-window background at the window centre; the phone picture (scale 1) when one is given and
// the device is a wide phone, else the file at (fx, fy). Added at z 0.
engine::Sprite* createBackground(engine::Node* parent, const std::string& file, const char* phoneFile);

// An image button alone in a new menu at (x, y) added to the parent at z 0; the callback gets the item.
engine::MenuItemImage* createButton(engine::Node* parent, const std::string& normalImage,
                                    const std::string& pressedImage, engine::MenuItem::Callback callback,
                                    float x, float y);
// The same with a member function of the parent as the callback.
template <class T>
engine::MenuItemImage* createButton(T* parent, const std::string& normalImage,
                                    const std::string& pressedImage, void (T::*callback)(engine::Ref*),
                                    float x, float y) {
    return createButton(
        static_cast<engine::Node*>(parent), normalImage, pressedImage,
        [parent, callback](engine::Ref* sender) { (parent->*callback)(sender); }, x, y);
}

// Labels aligned left and top, anchor (0.5, 0.7), scale (fx, fy), the tag, added at z 1. The TrueType
// label keeps its default colour; the system-font one takes the colour.
engine::Label* createLabel(engine::Node* parent, const std::string& text, const std::string& fontFile,
                           float x, float y, float fontSize, engine::Color3B color, int tag);
engine::Label* createLabelSystem(engine::Node* parent, const std::string& text, const std::string& fontName,
                                 float x, float y, float fontSize, engine::Color3B color, int tag);

// Endless pulse between fm * 1.1 and fm, 0.5 s each way.
void ScaleInOutEffect(engine::Node* node);
// After `delay`, pulse 0.1 above the node's present scale; nothing when the node already pulses.
void ScaleInOutEffect(engine::Node* node, float delay);
// One quick pulse to fm * 1.1 and back.
void ScaleInOutEffectOnce(engine::Node* node);
// One back-out pop to fm * 1.1 and back.
void TapEffect(engine::Node* node);
// After `delay`, a back-out move to the point in 1 s.
void MoveToPositionEffect(engine::Node* node, engine::Vec2 point, float delay);
// The tool glides home and is parked out of sight; the icon shows when the tool arrives.
void ToolBackToPositionEffect(engine::Node* tool, engine::Node* icon, engine::Vec2 point, float delay);

// An emitter of the particle file at the point, added at z; not owned by the caller.
engine::ParticleSystem* AddParticle(engine::Node* parent, const std::string& particleFile, engine::Vec2 point,
                                    bool stopAtOnce, bool removeWhenFinished, int z);

// Integer counters in the key-value store (0 when absent); the writers flush at once.
int GetValueForKey(const std::string& key);
void IncrementItem(const std::string& key);
void DecrementItem(const std::string& key);

// The format filled with one integer. Returned by value: valid for as long as the caller keeps it.
std::string getFormatedString(const char* format, int value);

// True when the point, in the space node's coordinates, lies in the node's box (edges included).
bool isObjectIntersect(engine::Vec2 point, engine::Node* node, engine::Node* spaceNode);

// Puts the loading overlay (background, spinner, title by language) on the node / takes it off.
void AddLoadingScreen(engine::Node* node);
void RemoveLoadingScreen(engine::Node* node);
// The loading title picture for a language id, or null when that language has none.
const char* LoadingTitleFor(int languageId);
