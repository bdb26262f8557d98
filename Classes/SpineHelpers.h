// Helpers on skeleton nodes: clip lengths and names, slot visibility, debug listings and factories.
// A null skeleton node logs one line and gives the neutral result (0.0, false, "NOTFOUND", null).
// Depends on: the skeleton node.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"

namespace engine {
class Node;
class SkeletonData;
class SkeletonNode;
}  // namespace engine

// Seconds of the first clip with exactly that name, as stored in the file; 0.0 when there is none.
float GetAnimationDuration(engine::SkeletonNode* skeleton, const std::string& name);
// One log line "%s,%f" (name, duration) per clip, in file order.
void PrintAllAnimation(engine::SkeletonNode* skeleton);
// True when track 0 plays the clip of that name.
bool CompareRunningAnimation(engine::SkeletonNode* skeleton, const std::string& name);
// Slot alpha 0 / 1; an unknown slot changes nothing and logs one line.
void HideSlot(engine::SkeletonNode* skeleton, const std::string& slotName);
void ShowSlot(engine::SkeletonNode* skeleton, const std::string& slotName);
// Every slot whose name contains the text (case-sensitive) gets alpha 0 / 1, with log lines.
void HideSlotSubStr(engine::SkeletonNode* skeleton, const std::string& text);
void ShowSlotSubStr(engine::SkeletonNode* skeleton, const std::string& text);
// Log listings in data order: slot names, bone names, bone world positions "X:%f,Y:%f".
void PrintAllSlots(engine::SkeletonNode* skeleton);
void PrintAllBones(engine::SkeletonNode* skeleton);
void PrintAllBonesPosition(engine::SkeletonNode* skeleton);
// A random clip whose lower-cased name contains "tap", spelled as in the file; "NOTFOUND" when none.
// The index picked is kept as the node's user data (the integer itself, not a pointer to one).
std::string GetRandomTapAnimation(engine::SkeletonNode* skeleton);
// The index GetRandomTapAnimation last kept on the node.
int GetRandomTapIndex(const engine::SkeletonNode* skeleton);
// A node on data the caller keeps: scale, slots to setup, at the point, "Idle" looping on track 0,
// added to the parent at z. Not owned by the caller.
engine::SkeletonNode* createSkeletonAnimationWithData(engine::Node* parent,
                                                      std::shared_ptr<const engine::SkeletonData> data,
                                                      float scale, engine::Vec2 point, int z);
// A node loaded from the files at skeleton scale 1, node scale as given, at the point, added at z.
engine::SkeletonNode* createSkeletonAnimation(engine::Node* parent, const std::string& jsonFile,
                                              const std::string& atlasFile, float scale, engine::Vec2 point,
                                              int z);
