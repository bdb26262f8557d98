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

// Anything a slot can show. Only regions and meshes draw; the other kinds are kept so that a slot
// holding one shows nothing.
class Attachment {
public:
    Attachment(AttachmentType type, std::string name) : type_(type), name_(std::move(name)) {}
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    AttachmentType type() const { return type_; }
    const std::string& name() const { return name_; }

private:
    AttachmentType type_;
    std::string name_;
};

// Where an attachment's picture lies in the atlas: page index and the page's uv rectangle.
// uv are fractions of the page (v down), or pixels when the page's size is unknown (pixelUvs).
struct RegionPlacement {
    int page = -1;  // -1 when loaded without an atlas: the attachment draws nothing
    bool pixelUvs = false;
    bool rotated = false;  // stored turned 90 degrees counter-clockwise in the page
    float u = 0, v = 0, u2 = 0, v2 = 0;
    float width = 0, height = 0;  // packed size in the image's own orientation, pixels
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

// The geometry of a mesh, shared by the mesh and the linked meshes made from it.
struct MeshShape {
    std::vector<float> regionUvs;     // 2 per vertex, fractions of the packed image
    std::vector<uint16_t> triangles;  // 3 per triangle, vertex indices
    // Unweighted: 2 per vertex in bone space. Weighted: per vertex, weightCounts[i] entries of
    // (bones[k], vertices[2k], vertices[2k+1], weights[k]).
    std::vector<float> vertices;
    std::vector<int> bones;
    std::vector<float> weights;
    std::vector<uint16_t> weightCounts;  // empty for an unweighted mesh
    int hullLength = 0;
    float width = 0, height = 0;

    size_t vertexCount() const { return regionUvs.size() / 2; }
    bool weighted() const { return !weightCounts.empty(); }
    // Number of floats a deform key carries: one x, y per vertex (unweighted) or per weight entry.
    size_t deformLength() const { return vertices.size(); }
};

// A textured triangle mesh, bound to its slot's bone or weighted to several bones.
class MeshAttachment : public Attachment {
public:
    // deformSource: the mesh whose deform keys apply to this one (itself for a plain mesh).
    MeshAttachment(std::string name, std::string path, Color4F color, std::shared_ptr<const MeshShape> shape,
                   const RegionPlacement& region, const MeshAttachment* deformSource);

    const std::string& path() const { return path_; }
    Color4F color() const { return color_; }
    const MeshShape& shape() const { return *shape_; }
    const std::shared_ptr<const MeshShape>& sharedShape() const { return shape_; }
    const RegionPlacement& region() const { return region_; }
    // The mesh whose deform keys this one follows; never null.
    const MeshAttachment* deformSource() const { return deformSource_; }

private:
    std::string path_;
    Color4F color_;
    std::shared_ptr<const MeshShape> shape_;
    RegionPlacement region_;
    const MeshAttachment* deformSource_;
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
    std::vector<std::unique_ptr<Skin>> skins_;
    const Skin* defaultSkin_ = nullptr;
    std::vector<EventData> events_;
    std::vector<std::unique_ptr<Attachment>> attachments_;
    std::vector<std::unique_ptr<Animation>> animations_;
};

}  // namespace engine
