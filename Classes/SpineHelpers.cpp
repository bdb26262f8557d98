// Depends on: the skeleton node and runtime, the random source, the log.
#include "SpineHelpers.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "engine/base/Random.h"
#include "engine/log/Log.h"
#include "engine/skeleton/SkeletonNode.h"

namespace {

// Looks up clips, slots and bones on a skeleton node, changes slot alpha, lists contents in the
// log and builds new nodes. The helpers that need a skeleton first go through skeletonOf, which
// logs a null node under the caller's name and returns null so that they can stop. Hiding and
// showing both end in setSlotAlpha, whether the slot is found by exact name or by substring.
// GetRandomTapAnimation leaves its pick in the node's user data for GetRandomTapIndex, so it has
// to run first and the user data must not be put to another use in between.
engine::Skeleton* skeletonOf(engine::SkeletonNode* node, const char* what) {
    if (!node) {
        engine::logError("%s: no skeleton node", what);
        return nullptr;
    }
    return node->getSkeleton();
}

// Reads the whole colour, changes alpha alone and writes it back, so the slot's red, green and
// blue survive hiding and showing.
void setSlotAlpha(engine::Slot& slot, float alpha) {
    engine::Color4F color = slot.color();
    color.a = alpha;
    slot.setColor(color);
}

void setNamedSlotAlpha(engine::SkeletonNode* node, const std::string& slotName, float alpha,
                       const char* what) {
    // The skeleton itself is not used here; the call serves as the null test, and the slot is
    // looked up through the node.
    if (!skeletonOf(node, what)) return;
    engine::Slot* slot = node->findSlot(slotName);
    if (!slot) {
        engine::log("%s: no slot \"%s\"", what, slotName.c_str());
        return;
    }
    setSlotAlpha(*slot, alpha);
}

std::string lowerCase(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, and a plain char of a non-ASCII name can be negative.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

float GetAnimationDuration(engine::SkeletonNode* skeleton, const std::string& name) {
    if (!skeletonOf(skeleton, "GetAnimationDuration")) return 0.0f;
    for (const auto& animation : skeleton->getAnimations()) {
        if (animation->name() == name) return animation->duration();
    }
    return 0.0f;
}

void PrintAllAnimation(engine::SkeletonNode* skeleton) {
    if (!skeletonOf(skeleton, "PrintAllAnimation")) return;
    for (const auto& animation : skeleton->getAnimations()) {
        engine::log("%s,%f", animation->name().c_str(), static_cast<double>(animation->duration()));
    }
}

bool CompareRunningAnimation(engine::SkeletonNode* skeleton, const std::string& name) {
    if (!skeletonOf(skeleton, "CompareRunningAnimation")) return false;
    const engine::TrackEntry* entry = skeleton->getCurrent(0);
    // An empty track gives a null entry, which counts as not running.
    return entry && entry->name() == name;
}

void HideSlot(engine::SkeletonNode* skeleton, const std::string& slotName) {
    setNamedSlotAlpha(skeleton, slotName, 0.0f, "HideSlot");
}

// Sets full alpha, not the value the slot had before it was hidden.
void ShowSlot(engine::SkeletonNode* skeleton, const std::string& slotName) {
    setNamedSlotAlpha(skeleton, slotName, 1.0f, "ShowSlot");
}

void HideSlotSubStr(engine::SkeletonNode* skeleton, const std::string& text) {
    engine::Skeleton* instance = skeletonOf(skeleton, "HideSlotSubStr");
    if (!instance) return;
    // Counts all slots, matching or not, so the logged number is the slot's place in the list:
    // with slots "arm", "tap1" and "leg", the text "tap" logs 1.
    int index = 0;
    for (engine::Slot& slot : instance->slots()) {
        engine::log("Slot %s", slot.name().c_str());
        engine::log("Str %s", text.c_str());
        // An empty text is found in every name, so it hides every slot.
        if (slot.name().find(text) != std::string::npos) {
            setSlotAlpha(slot, 0.0f);
            engine::log("Hidden %d", index);
        }
        ++index;
    }
}

void ShowSlotSubStr(engine::SkeletonNode* skeleton, const std::string& text) {
    engine::Skeleton* instance = skeletonOf(skeleton, "ShowSlotSubStr");
    if (!instance) return;
    int index = 0;
    for (engine::Slot& slot : instance->slots()) {
        // The same test as in HideSlotSubStr, so the same text brings back the slots it hid, along
        // with matching slots that were hidden by other means.
        if (slot.name().find(text) != std::string::npos) {
            setSlotAlpha(slot, 1.0f);
            engine::log("show %d", index);
        }
        ++index;
    }
}

void PrintAllSlots(engine::SkeletonNode* skeleton) {
    engine::Skeleton* instance = skeletonOf(skeleton, "PrintAllSlots");
    if (!instance) return;
    for (const engine::Slot& slot : instance->slots()) engine::log("%s", slot.name().c_str());
}

void PrintAllBones(engine::SkeletonNode* skeleton) {
    engine::Skeleton* instance = skeletonOf(skeleton, "PrintAllBones");
    if (!instance) return;
    for (const engine::Bone& bone : instance->bones()) engine::log("%s", bone.name().c_str());
}

void PrintAllBonesPosition(engine::SkeletonNode* skeleton) {
    engine::Skeleton* instance = skeletonOf(skeleton, "PrintAllBonesPosition");
    if (!instance) return;
    for (const engine::Bone& bone : instance->bones()) {
        engine::log("X:%f,Y:%f", static_cast<double>(bone.worldX()), static_cast<double>(bone.worldY()));
    }
}

std::string GetRandomTapAnimation(engine::SkeletonNode* skeleton) {
    if (!skeletonOf(skeleton, "GetRandomTapAnimation")) return "NOTFOUND";
    // Holds pointers to the names inside the clips, not copies; they are used only within this
    // call, while the clip list stays unchanged.
    std::vector<const std::string*> candidates;
    for (const auto& animation : skeleton->getAnimations()) {
        if (lowerCase(animation->name()).find("tap") != std::string::npos)
            candidates.push_back(&animation->name());
    }
    // Returns before the user data is written, so GetRandomTapIndex still gives the earlier pick.
    // It also keeps the modulo below from dividing by zero.
    if (candidates.empty()) return "NOTFOUND";
    // The index counts within the tap clips, not within all clips: with "Idle", "Tap1" and "Tap2",
    // picking "Tap2" stores 1.
    const uint32_t index = engine::arc4random() % static_cast<uint32_t>(candidates.size());
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the user data holds the index, never a pointer
    skeleton->setUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(index)));
    return *candidates[index];
}

int GetRandomTapIndex(const engine::SkeletonNode* skeleton) {
    // A null node gives 0 without a log line, and 0 is also the index of the first tap clip, so
    // the result alone does not tell the two apart.
    if (!skeleton) return 0;
    return static_cast<int>(reinterpret_cast<uintptr_t>(skeleton->getUserData()));
}

engine::SkeletonNode* createSkeletonAnimationWithData(engine::Node* parent,
                                                      std::shared_ptr<const engine::SkeletonData> data,
                                                      float scale, engine::Vec2 point, int z) {
    // data is moved from here and must not be read further down.
    engine::SkeletonNode* node = engine::SkeletonNode::createWithData(std::move(data));
    if (!node) return nullptr;
    node->setScale(scale);
    // Done before "Idle" is set, so the clip starts from the setup state of the slots.
    node->setSlotsToSetupPose();
    node->setPosition(point);
    node->setAnimation(0, "Idle", true);
    // parent must not be null; a node that could not be made has already returned above.
    parent->addChild(node, z);
    return node;
}

engine::SkeletonNode* createSkeletonAnimation(engine::Node* parent, const std::string& jsonFile,
                                              const std::string& atlasFile, float scale, engine::Vec2 point,
                                              int z) {
    // The loader's scale stays at 1, so the size comes from setScale alone. Unlike the version
    // that takes data, no clip is started, and the caller has to set one.
    engine::SkeletonNode* node = engine::SkeletonNode::createWithFile(jsonFile, atlasFile, 1.0f);
    if (!node) return nullptr;
    node->setScale(scale);
    node->setPosition(point);
    parent->addChild(node, z);
    return node;
}
