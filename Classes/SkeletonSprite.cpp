// Depends on: engine sprites and texture cache, the skeleton node, the log.
#include "SkeletonSprite.h"

#include "engine/context/Context.h"
#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonNode.h"

namespace {

// Hands a made sprite to the pool and to its skeleton node, or drops it.
SkeletonSprite* finish(SkeletonSprite* sprite, bool ok, engine::SkeletonNode* skeleton) {
    if (!ok) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    // skeleton is not null here: ok is true only after attachTo has accepted the node.
    skeleton->addChild(sprite);
    return sprite;
}

// The cached texture of the file, or null (logged) when the picture cannot be loaded.
engine::Texture* loadTexture(const std::string& file) {
    engine::Texture* texture = engine::context().textures().addImage(file);
    // A placeholder texture counts as a failure too, so the sprite is dropped instead of showing
    // it.
    if (!texture || texture->isPlaceholder()) {
        engine::logError("SkeletonSprite: cannot load \"%s\"", file.c_str());
        return nullptr;
    }
    return texture;
}

}  // namespace

SkeletonSprite* SkeletonSprite::create(const std::string& file, engine::SkeletonNode* skeleton) {
    auto* sprite = new SkeletonSprite();
    // The initialiser finishes before finish is entered, so the sprite becomes a child only once
    // it has its texture and skeleton node.
    return finish(sprite, sprite->initWithFile(file, skeleton), skeleton);
}

SkeletonSprite* SkeletonSprite::create(const std::string& file, const engine::Rect& rect,
                                       engine::SkeletonNode* skeleton) {
    auto* sprite = new SkeletonSprite();
    return finish(sprite, sprite->initWithFile(file, rect, skeleton), skeleton);
}

SkeletonSprite* SkeletonSprite::create() {
    auto* sprite = new SkeletonSprite();
    if (!sprite->init()) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// Shared by both file initialisers. It stores the node that AttachBone later searches and starts
// the per-frame update; a sprite that skips this step never follows a bone. The pointer is a plain
// one and holds no reference to the node.
bool SkeletonSprite::attachTo(engine::SkeletonNode* skeleton) {
    if (!skeleton) {
        engine::logError("SkeletonSprite: no skeleton node");
        return false;
    }
    skeleton_ = skeleton;
    scheduleUpdate();
    return true;
}

bool SkeletonSprite::initWithFile(const std::string& file, engine::SkeletonNode* skeleton) {
    if (file.empty()) {
        engine::logError("Invalid filename for sprite");
        return false;
    }
    engine::Texture* texture = loadTexture(file);
    // The texture is tested first, so a bad picture stops here before the skeleton node is stored
    // or the update is scheduled.
    if (!texture || !attachTo(skeleton)) return false;
    return initWithTexture(texture);
}

bool SkeletonSprite::initWithFile(const std::string& file, const engine::Rect& rect,
                                  engine::SkeletonNode* skeleton) {
    // Unlike the overload without a rectangle, an empty name is refused here without a log line.
    if (file.empty()) return false;
    engine::Texture* texture = loadTexture(file);
    if (!texture || !attachTo(skeleton)) return false;
    return initWithTexture(texture, rect);
}

// Needs the skeleton node from attachTo. A failed lookup also drops a bone attached earlier, while
// the new name is stored either way, so update has to test the bone and not just the name.
void SkeletonSprite::AttachBone(const std::string& boneName) {
    bone_ = skeleton_ ? skeleton_->findBone(boneName) : nullptr;
    if (!bone_) engine::logError("Argument must be non-NULL, Can not find Bone");
    boneName_ = boneName;
}

void SkeletonSprite::AttachBone(const std::string& boneName, float offsetX, float offsetY) {
    AttachBone(boneName);
    SetOffsetPosition(offsetX, offsetY);
}

void SkeletonSprite::AttachBone(const std::string& boneName, float offsetX, float offsetY, float offsetScaleX,
                                float offsetScaleY, float offsetRotation) {
    AttachBone(boneName);
    SetOffsetPosition(offsetX, offsetY);
    SetOffsetRotation(offsetRotation);
    SetOffsetScaleX(offsetScaleX);
    SetOffsetScaleY(offsetScaleY);
}

// An unknown name is logged but still added, and adding the same name twice gives two entries.
void SkeletonSprite::ExcludedAnimationInList(const std::string& animationName) {
    if (!skeleton_ || !skeleton_->findAnimation(animationName)) engine::logError("Invalid Animation Name");
    excluded_.push_back(animationName);
}

void SkeletonSprite::update(float /*dt*/) {
    // Without a bone the sprite keeps its last position, rotation and scale.
    if (boneName_.empty() || !bone_) return;
    // Scale offsets are added, not multiplied, so 0 is the neutral value: a bone y scale of 1.5
    // with offsetScaleY_ at 0.25 gives the sprite an x scale of 1.75.
    if (followScaling_) {
        setScaleX(bone_->worldScaleY() + offsetScaleY_);
        setScaleY(bone_->worldScaleX() + offsetScaleX_);
    }
    // With an offset of 10 and a bone at 30 degrees the sprite is set to -20.
    if (followRotation_) setRotation(offsetRotation_ - bone_->rotation());
    // create makes the sprite a child of the skeleton node, so the bone's coordinates are used as
    // they are, with just the offset added.
    if (followPosition_) setPosition(bone_->worldX() + offsetX_, bone_->worldY() + offsetY_);
}
