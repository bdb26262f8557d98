// The skeleton node: a scene-graph node that plays a skeleton file with its atlas. Every frame (while
// it runs) it advances its tracks, poses the skeleton and computes world transforms; it draws the
// attachments in draw order, tinted by slot colour x node colour and opacity. The skeleton's space is
// the node's own space (y up, origin at the node's position), which is also where bone positions are
// read and where children of the node sit. Parts whose picture the atlas lacks show the missing
// picture's checkerboard in their shape. A node whose skeleton file fails to load has no animations
// and shows a 64 x 64 checkerboard centred on its origin, which is also its box (so a player can still
// tap or carry it); every call on it is then harmless.
// This is the header the game includes for skeletons.
// Depends on: scene/Node, render/Texture, skeleton runtime.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGeometry.h"

namespace engine {

class SkeletonNode : public Node {
public:
    // A node on the pair of files (asset names), loaded at the skeleton scale (lengths x scale) through
    // the shared data cache; autoreleased, never null: on a load failure (one error line names the file
    // and the place) it is an empty skeleton node showing the placeholder.
    static SkeletonNode* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                        float scale = 1.0f);
    // A node on data the caller already loaded (the node shares it); null data gives an empty node.
    static SkeletonNode* createWithData(std::shared_ptr<const SkeletonData> data);

    bool initWithData(std::shared_ptr<const SkeletonData> data);
    // True when the files loaded.
    bool isLoaded() const { return skeleton_ != nullptr; }

    // --- Animations (tracks numbered from 0) -----------------------------------------------------
    // Replaces what plays on the track. The entry belongs to the node (valid until it is replaced or
    // cleared); null with a log line when the name is unknown.
    // Traced as "skeleton set node=<name, else the skeleton file> track= clip= loop=" (found=false
    // when nothing was set).
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // Queues after the track's last entry (delay 0: when it ends; an empty track starts it at once).
    // Traced as "skeleton queue" with the fields of a set and delay=.
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    // Empties tracks; the pose stays as it is. Traced as "skeleton clear node=" (and track=).
    void clearTracks();
    void clearTrack(int track = 0);
    // The current entry of the track, or null.
    TrackEntry* getCurrent(int track = 0) const;
    // Speed of every track (1 normal); negative or non-finite values are ignored.
    void setTimeScale(float scale);
    float getTimeScale() const;
    // The file's animations in file order (empty when not loaded).
    const std::vector<std::unique_ptr<Animation>>& getAnimations() const;
    // The first animation of that exact name, or null.
    const Animation* findAnimation(const std::string& name) const;

    // --- Pose ------------------------------------------------------------------------------------
    // Bones and slots back to the setup pose (world transforms recomputed at once).
    void setToSetupPose();
    void setBonesToSetupPose();
    // Slot colours, attachments and the draw order back to the setup.
    void setSlotsToSetupPose();
    // By exact name; null when absent (or not loaded). Bone world values are in node space.
    Bone* findBone(const std::string& name) const;
    Slot* findSlot(const std::string& name) const;
    // Active skin by name; false when unknown.
    bool setSkin(const std::string& name);
    // Shows the keyed attachment in the slot (empty key empties it); false when either is unknown.
    bool setAttachment(const std::string& slotName, const std::string& attachmentKey);

    // The box of the current pose (every attachment shown, whatever its colour) in the parent's space;
    // a zero-size box at the node's position when nothing is shown; the placeholder's box when the
    // files did not load.
    Rect getBoundingBox() const override;
    // The box of the current pose in node space, or nothing.
    std::optional<Rect> getSkeletonBounds() const;

    // Debug log listings, one line per entry in data order: animations "%s,%f" (name, duration),
    // slots "%s", bones "%s".
    void logAnimations() const;
    void logSlots() const;
    void logBones() const;

    // The runtime objects, for tools and tests; null when not loaded.
    Skeleton* getSkeleton() const { return skeleton_.get(); }
    AnimationState* getState() const { return state_.get(); }
    const SkeletonData* getSkeletonData() const { return data_.get(); }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    void update(float dt) override;
    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

    SkeletonNode() = default;

protected:
    ~SkeletonNode() override = default;

private:
    const std::string& traceLabel() const;
    void afterPoseChange();
    void drawPlaceholder(DrawList& list, const AffineTransform& nodeToWorld);
    const Texture* missingPicture();  // the checkerboard, made on first use

    std::shared_ptr<const SkeletonData> data_;
    std::string file_;  // the skeleton file it was made from, for the trace
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::vector<RefPtr<Texture>> pages_;
    RefPtr<Texture> placeholder_;
    SkeletonGeometry geometry_;
    std::vector<Vertex> worldVertices_;
};

}  // namespace engine
