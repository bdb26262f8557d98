// A sprite that rides on one bone of its parent skeleton node: every frame it copies the bone's world
// position, its own (parent-relative) rotation and its world scale, each switchable, plus offsets.
// The scale axes cross on purpose (the sprite's x follows the bone's y and the sprite's y the bone's
// x), and the rotation is the offset minus the bone's counter-clockwise angle, so it turns clockwise.
// Bad arguments write an assertion message to the log as an error and the call goes on.
// Depends on: engine sprites, the skeleton node.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {
class Bone;
class SkeletonNode;
}  // namespace engine

class SkeletonSprite : public engine::Sprite {
public:
    // A sprite of the picture added as a child of the skeleton node; null (nothing added) when the
    // picture cannot be loaded or the skeleton node is null. Not owned by the caller.
    static SkeletonSprite* create(const std::string& file, engine::SkeletonNode* skeleton);
    static SkeletonSprite* create(const std::string& file, const engine::Rect& rect,
                                  engine::SkeletonNode* skeleton);
    // A plain, empty sprite of this class: no skeleton node, no per-frame update; autoreleased.
    static SkeletonSprite* create();

    virtual bool initWithFile(const std::string& file, engine::SkeletonNode* skeleton);
    virtual bool initWithFile(const std::string& file, const engine::Rect& rect,
                              engine::SkeletonNode* skeleton);

    // Looks the bone up; a missing bone logs "Argument must be non-NULL, Can not find Bone" and the
    // sprite then stays where it is. The offsets keep their values unless given.
    void AttachBone(const std::string& boneName);
    void AttachBone(const std::string& boneName, float offsetX, float offsetY);
    void AttachBone(const std::string& boneName, float offsetX, float offsetY, float offsetScaleX,
                    float offsetScaleY, float offsetRotation);

    void CanUpdateScaling(bool follow) { followScaling_ = follow; }
    void CanUpdateRotation(bool follow) { followRotation_ = follow; }
    void CanUpdatePosition(bool follow) { followPosition_ = follow; }
    bool GetAttachedScaling() const { return followScaling_; }
    bool GetAttachedRotation() const { return followRotation_; }
    bool GetAttachedPosition() const { return followPosition_; }

    void SetOffsetPosition(float x, float y) {
        offsetX_ = x;
        offsetY_ = y;
    }
    // Degrees.
    void SetOffsetRotation(float degrees) { offsetRotation_ = degrees; }
    void SetOffsetScaleX(float scale) { offsetScaleX_ = scale; }
    void SetOffsetScaleY(float scale) { offsetScaleY_ = scale; }
    float GetOffsetX() const { return offsetX_; }
    float GetOffsetY() const { return offsetY_; }
    float GetOffsetRotation() const { return offsetRotation_; }
    float GetOffsetScaleX() const { return offsetScaleX_; }
    float GetOffsetScaleY() const { return offsetScaleY_; }

    // The attached bone (null before AttachBone or when it was not found); the skeleton node.
    engine::Bone* GetBone() const { return bone_; }
    engine::SkeletonNode* getSkeletonNode() const { return skeleton_; }

    // Stored for the scene; nothing else reads them.
    void SetTrack(int track) { track_ = track; }
    int GetTrack() const { return track_; }
    void SetForcedVisibility(bool forced) { forcedVisibility_ = forced; }
    bool GetForcedVisibility() const { return forcedVisibility_; }
    // Records the name (logging "Invalid Animation Name" when the skeleton has no such clip).
    void ExcludedAnimationInList(const std::string& animationName);
    const std::vector<std::string>& excludedAnimations() const { return excluded_; }

    void update(float dt) override;

    SkeletonSprite() = default;

protected:
    ~SkeletonSprite() override = default;

private:
    bool attachTo(engine::SkeletonNode* skeleton);

    int track_ = 0;
    engine::SkeletonNode* skeleton_ = nullptr;
    std::string boneName_;
    float offsetX_ = 0, offsetY_ = 0;
    float offsetScaleX_ = 0, offsetScaleY_ = 0;
    float offsetRotation_ = 0;
    bool followScaling_ = true;
    bool followRotation_ = true;
    bool followPosition_ = true;
    bool forcedVisibility_ = false;
    std::vector<std::string> excluded_;
    engine::Bone* bone_ = nullptr;
};
