// Setup-pose data of a skeleton file: bones, slots, skins, attachments, events and animations.
// Loaded once per (skeleton file, atlas file, scale), shared by every instance as
// std::shared_ptr<const SkeletonData> and never changed after loading. Instances (Skeleton,
// AnimationState) point into it. Lengths are skeleton units (design points at node scale 1), angles
// degrees counter-clockwise, y up, times seconds.
// Depends on: base/Math, skeleton/Animation.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/skeleton/Animation.h"

namespace engine {

// How a bone takes its parent's world transform.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

// How a slot's pixels combine with what is below them.
enum class SlotBlend { Normal, Additive, Multiply, Screen };

// The local transform of a bone relative to its parent.
struct BoneLocal {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // index of the parent bone, -1 for a root; always lower than index
    float length = 0;
    BoneLocal setup;
    TransformMode transformMode = TransformMode::Normal;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color4F color;
    std::optional<std::string> attachment;  // setup attachment key, none when the slot starts empty
    SlotBlend blend = SlotBlend::Normal;
};

// A named event and its setup values; animation keys may override them.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audioPath;
    float volume = 1;
    float balance = 0;
};

enum class AttachmentType { Region, Mesh, BoundingBox, Path, Point, Clipping };

// Anything a slot can show. Only regions and meshes draw; clipping polygons clip what follows them,
// paths guide path constraints, bounding boxes and points are read by the game.
class Attachment {
public:
    Attachment(AttachmentType type, std::string name) : type_(type), name_(std::move(name)) {}
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    AttachmentType type() const { return type_; }
    const std::string& name() const { return name_; }
    // This attachment as a vertex attachment (mesh, path, clipping, bounding box), or null.
    virtual const class VertexAttachment* asVertexAttachment() const { return nullptr; }

private:
    AttachmentType type_;
    std::string name_;
};

// Where an attachment's picture lies in the atlas: page index and the page's uv rectangle.
// uv are fractions of the page (v down), or pixels when the page's size is unknown (pixelUvs).
struct RegionPlacement {
    int page = -1;  // -1 when the atlas lacks the picture: the node shows the placeholder there
    bool pixelUvs = false;
    bool rotated = false;                // stored turned 90 degrees counter-clockwise in the page
    float u = 0, v = 0, u2 = 1, v2 = 1;  // without a page: the whole placeholder
    float width = 0, height = 0;         // packed size in the image's own orientation, pixels
    float originalWidth = 0, originalHeight = 0;
    float offsetX = 0, offsetY = 0;  // whitespace stripped from the left and bottom, pixels

    // The page uv of a point of the packed image given as fractions (s right, t down).
    Vec2 pageUv(float s, float t) const;
};

// A textured quad placed on its slot's bone.
class RegionAttachment : public Attachment {
public:
    struct Setup {
        std::string path;  // atlas region key
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
        Color4F color;
    };
    // Computes the quad corners in bone space from the setup and the atlas placement.
    RegionAttachment(std::string name, const Setup& setup, const RegionPlacement& region);

    const Setup& setup() const { return setup_; }
    const RegionPlacement& region() const { return region_; }
    // Corners in bone space, counter-clockwise from bottom left: x0, y0, ... x3, y3.
    const float* corners() const { return corners_; }
    // Texture coordinates of the same corners: u0, v0, ... u3, v3.
    const float* uvs() const { return uvs_; }

private:
    Setup setup_;
    RegionPlacement region_;
    float corners_[8];
    float uvs_[8];
};

// Bone-space vertices of a vertex attachment: bound to the slot's bone, or weighted to several bones.
struct VertexSet {
    // Unweighted: 2 per vertex in bone space. Weighted: per vertex, weightCounts[i] entries of
    // (bones[k], vertices[2k], vertices[2k+1], weights[k]).
    std::vector<float> vertices;
    std::vector<int> bones;
    std::vector<float> weights;
    std::vector<uint16_t> weightCounts;  // empty for an unweighted set

    size_t vertexCount() const { return weighted() ? weightCounts.size() : vertices.size() / 2; }
    bool weighted() const { return !weightCounts.empty(); }
    // Number of floats a deform key carries: one x, y per vertex (unweighted) or per weight entry.
    size_t deformLength() const { return vertices.size(); }
};

// The geometry of a mesh, shared by the mesh and the linked meshes made from it.
struct MeshShape : VertexSet {
    std::vector<float> regionUvs;     // 2 per vertex, fractions of the packed image
    std::vector<uint16_t> triangles;  // 3 per triangle, vertex indices
    int hullLength = 0;
    float width = 0, height = 0;
};

// An attachment made of vertices that deform timelines can move: meshes, paths, clipping polygons
// and bounding boxes.
class VertexAttachment : public Attachment {
public:
    // deformSource: the attachment whose deform keys apply to this one (null: itself).
    VertexAttachment(AttachmentType type, std::string name, const VertexAttachment* deformSource)
        : Attachment(type, std::move(name)), deformSource_(deformSource ? deformSource : this) {}
    const VertexAttachment* asVertexAttachment() const override { return this; }
    virtual const VertexSet& vertexSet() const = 0;
    // The attachment whose deform keys this one follows; never null.
    const VertexAttachment* deformSource() const { return deformSource_; }

private:
    const VertexAttachment* deformSource_;
};

// A textured triangle mesh, bound to its slot's bone or weighted to several bones.
class MeshAttachment : public VertexAttachment {
public:
    // deformSource: the mesh whose deform keys apply to this one (null for a plain mesh).
    MeshAttachment(std::string name, std::string path, Color4F color, std::shared_ptr<const MeshShape> shape,
                   const RegionPlacement& region, const VertexAttachment* deformSource);

    const std::string& path() const { return path_; }
    Color4F color() const { return color_; }
    const MeshShape& shape() const { return *shape_; }
    const VertexSet& vertexSet() const override { return *shape_; }
    const std::shared_ptr<const MeshShape>& sharedShape() const { return shape_; }
    const RegionPlacement& region() const { return region_; }

private:
    std::string path_;
    Color4F color_;
    std::shared_ptr<const MeshShape> shape_;
    RegionPlacement region_;
};

// A polygon that draws nothing: a bounding box (hit area) or a clipping polygon. A clipping polygon
// clips every slot drawn after its own up to and including `endSlot` (-1: to the last slot).
class PolygonAttachment : public VertexAttachment {
public:
    PolygonAttachment(AttachmentType type, std::string name, VertexSet vertices, int endSlot = -1)
        : VertexAttachment(type, std::move(name), nullptr),
          vertices_(std::move(vertices)),
          endSlot_(endSlot) {}
    const VertexSet& vertexSet() const override { return vertices_; }
    int endSlot() const { return endSlot_; }

private:
    VertexSet vertices_;
    int endSlot_;
};

// A cubic bezier spline that path constraints lay bones along. The vertices run control point, point,
// control point per curve point (in, point, out), 3 per point; `lengths` holds the length of the path
// up to the end of each curve, skeleton units, one per point (an open path's last one repeats its whole
// length). A path the reader found unusable has no lengths: constraints on it do nothing.
class PathAttachment : public VertexAttachment {
public:
    PathAttachment(std::string name, VertexSet vertices, bool closed, bool constantSpeed,
                   std::vector<float> lengths)
        : VertexAttachment(AttachmentType::Path, std::move(name), nullptr),
          vertices_(std::move(vertices)),
          closed_(closed),
          constantSpeed_(constantSpeed),
          lengths_(std::move(lengths)) {}
    const VertexSet& vertexSet() const override { return vertices_; }
    bool closed() const { return closed_; }
    // True: bones are spaced by arc length along the path as posed; false: curves end at `lengths` and
    // inside a curve its own parameter is taken in proportion.
    bool constantSpeed() const { return constantSpeed_; }
    const std::vector<float>& lengths() const { return lengths_; }
    // Curves between the points: one per point when closed, one fewer when open.
    size_t curveCount() const {
        const size_t points = lengths_.size();
        return closed_ || points == 0 ? points : points - 1;
    }

private:
    VertexSet vertices_;
    bool closed_, constantSpeed_;
    std::vector<float> lengths_;
};

// Attachments by slot and key. Lookups go to the active skin first, then the default skin.
class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // The attachment under the key for the slot, or null.
    const Attachment* find(int slot, std::string_view key) const;
    // Adds or replaces the entry (the skin does not own the attachment).
    void set(int slot, const std::string& key, const Attachment* attachment);
    // Every (slot, key, attachment) entry, in no particular order.
    template <class F>
    void forEach(F&& visit) const {
        for (const auto& [key, attachment] : entries_) visit(key.slot, key.name, attachment);
    }

private:
    struct Key {
        int slot;
        std::string name;
    };
    struct KeyView {
        int slot;
        std::string_view name;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& key) const;
        size_t operator()(const Key& key) const { return (*this)(KeyView{key.slot, key.name}); }
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return a.slot == b.slot && std::string_view(a.name) == std::string_view(b.name);
        }
    };
    std::string name_;
    std::unordered_map<Key, const Attachment*, KeyHash, KeyEqual> entries_;
};

// --- constraints. Each has an `order`: all constraints of a skeleton run in ascending order, each
// after the bones it reads and before the bones below the ones it moves (see Skeleton).

// Turns one bone, or a parent and child, so that the end points at (reaches for) the target bone.
struct IkConstraintData {
    std::string name;
    int order = 0;
    std::vector<int> bones;  // one bone, or a parent and its child; none: the constraint does nothing
    int target = 0;
    float mix = 1;          // 0 leaves the pose, 1 applies the constraint fully
    float softness = 0;     // skeleton units before full reach where a two-bone chain starts to slow
    int bendDirection = 1;  // 1: the child turns counter-clockwise from its parent, -1: clockwise
    bool compress = false;  // one bone: shrink along x to end at a nearer target
    bool stretch = false;   // grow along x to reach a farther target
    bool uniform = false;   // compress and stretch scale y as well
};

// Moves bones toward the world (or local) transform of a target bone, per component by its mix.
struct TransformConstraintData {
    std::string name;
    int order = 0;
    std::vector<int> bones;
    int target = 0;
    float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
    float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
    bool relative = false;  // add the target's transform to the bone's instead of moving toward it
    bool local = false;     // work on local transforms instead of world transforms
};

enum class PathPositionMode { Fixed, Percent };
enum class PathSpacingMode { Length, Fixed, Percent };
enum class PathRotateMode { Tangent, Chain, ChainScale };

// Lays bones along the path attachment shown in the target slot.
struct PathConstraintData {
    std::string name;
    int order = 0;
    std::vector<int> bones;
    int targetSlot = 0;
    PathPositionMode positionMode = PathPositionMode::Percent;
    PathSpacingMode spacingMode = PathSpacingMode::Length;
    PathRotateMode rotateMode = PathRotateMode::Tangent;
    float offsetRotation = 0;  // degrees
    float position = 0;        // skeleton units (fixed) or a fraction of the path (percent)
    float spacing = 0;         // skeleton units (length, fixed) or a fraction of the path (percent)
    float rotateMix = 1, translateMix = 1;
};

// The whole setup of one skeleton file. Built by the JSON reader through the add functions; shared
// const afterwards.
class SkeletonData {
public:
    SkeletonData() = default;
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    const std::string& name() const { return name_; }        // the file name it was loaded from
    const std::string& version() const { return version_; }  // editor version, e.g. "3.8.99"
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<std::unique_ptr<Skin>>& skins() const { return skins_; }
    const std::vector<EventData>& events() const { return events_; }
    const std::vector<IkConstraintData>& ikConstraints() const { return ikConstraints_; }
    const std::vector<TransformConstraintData>& transformConstraints() const { return transformConstraints_; }
    const std::vector<PathConstraintData>& pathConstraints() const { return pathConstraints_; }
    // What the reader read but does not apply ("2 physics constraints"), empty when it applies everything.
    const std::string& notApplied() const { return notApplied_; }
    // Animations in file order.
    const std::vector<std::unique_ptr<Animation>>& animations() const { return animations_; }
    // Setup-pose bounding box as the editor stored it (zero when absent).
    Rect setupBounds() const { return setupBounds_; }
    // Atlas page picture names, by page index (empty when loaded without an atlas).
    const std::vector<std::string>& pages() const { return pages_; }
    // Atlas page sizes in pixels by page index; 0 x 0 when the atlas did not say.
    const std::vector<Size>& pageSizes() const { return pageSizes_; }
    // Whether each page's picture has premultiplied colour (the atlas's "pma" line).
    const std::vector<bool>& pagesPremultiplied() const { return pagesPremultiplied_; }

    // Lookups by exact name; -1 or null when absent. Linear: call at load or set-up time, not per frame.
    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    const Skin* defaultSkin() const { return defaultSkin_; }
    const EventData* findEvent(std::string_view name) const;
    // The first animation of that name in file order, or null.
    const Animation* findAnimation(std::string_view name) const;

    // Construction (the reader and tests); not for use once the data is shared.
    void setName(std::string name) { name_ = std::move(name); }
    void setVersion(std::string version) { version_ = std::move(version); }
    void setSetupBounds(Rect bounds) { setupBounds_ = bounds; }
    void setPages(std::vector<std::string> pages, std::vector<Size> sizes, std::vector<bool> premultiplied);
    // Appends a bone; its index and parent must already be valid (parent < index).
    void addBone(BoneData bone) { bones_.push_back(std::move(bone)); }
    void addSlot(SlotData slot) { slots_.push_back(std::move(slot)); }
    // Constraints name bones and slots by valid index; bones of an IK constraint are one bone or a
    // parent and its child.
    void addIkConstraint(IkConstraintData constraint) { ikConstraints_.push_back(std::move(constraint)); }
    void addTransformConstraint(TransformConstraintData constraint) {
        transformConstraints_.push_back(std::move(constraint));
    }
    void addPathConstraint(PathConstraintData constraint) {
        pathConstraints_.push_back(std::move(constraint));
    }
    void setNotApplied(std::string description) { notApplied_ = std::move(description); }
    // Appends a skin; the one named "default" becomes the default skin. Returns it.
    Skin& addSkin(std::string name);
    // Events must all be added before animations refer to them (keys point into the list).
    void addEvent(EventData event) { events_.push_back(std::move(event)); }
    void addAnimation(std::unique_ptr<Animation> animation) { animations_.push_back(std::move(animation)); }
    // Takes ownership of an attachment and returns it.
    const Attachment* keepAttachment(std::unique_ptr<Attachment> attachment);

private:
    std::string name_;
    std::string version_;
    Rect setupBounds_;
    std::vector<std::string> pages_;
    std::vector<Size> pageSizes_;
    std::vector<bool> pagesPremultiplied_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<IkConstraintData> ikConstraints_;
    std::vector<TransformConstraintData> transformConstraints_;
    std::vector<PathConstraintData> pathConstraints_;
    std::string notApplied_;
    std::vector<std::unique_ptr<Skin>> skins_;
    const Skin* defaultSkin_ = nullptr;
    std::vector<EventData> events_;
    std::vector<std::unique_ptr<Attachment>> attachments_;
    std::vector<std::unique_ptr<Animation>> animations_;
};

}  // namespace engine
