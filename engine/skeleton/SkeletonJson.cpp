// Depends on: skeleton/SkeletonData, skeleton/Atlas, the log, RapidJSON (no exceptions, iterative parse).
#include "engine/skeleton/SkeletonJson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/log/Log.h"

namespace engine {

namespace {

using Value = rapidjson::Value;

// The value must be a string. The view uses the stored length, so it may contain zero characters,
// and it points into the document, so it must be copied to outlive the read.
std::string_view text(const Value& value) {
    return {value.GetString(), value.GetStringLength()};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBBAA" or "RRGGBB" (alpha FF).
std::optional<Color4F> parseColor(std::string_view hex) {
    // The length decides whether alpha is given, and the loop below then reads exactly that many
    // digit pairs. With 6 digits the fourth channel keeps its 1 from the initialiser.
    if (hex.size() != 8 && hex.size() != 6) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const int high = hexDigit(hex[2 * i]), low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // Two digits make a byte, then a fraction: "FF8000" gives 255, 128 and 0, so red 1, green
        // about 0.502, blue 0 and alpha 1.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color4F{channels[0], channels[1], channels[2], channels[3]};
}

// What the reader passes over without applying, named once in the log.
struct Skipped {
    // The map keeps the descriptions sorted, so the same file gives the same text each time. Two
    // physics constraints and one odd slot timeline read "2 physics constraints, 1 unknown slot
    // timelines".
    std::map<std::string, int> counts;
    void add(const std::string& what, int count = 1) {
        // A count of 0 makes no entry. An empty "physics" array therefore leaves the map empty,
        // and read() reports nothing as not applied.
        if (count > 0) counts[what] += count;
    }
    std::string describe() const {
        std::string out;
        for (const auto& [what, count] : counts) {
            if (!out.empty()) out += ", ";
            out += std::to_string(count) + " " + what;
        }
        return out;
    }
};

// Holds the state of one read: the data being built, the place stack, the first error and the
// linked meshes still waiting. It keeps the file name as a view and the atlas and the
// missing-region list as plain pointers, so these must outlive the call to read().
class JsonReader {
public:
    JsonReader(std::string_view fileName, const Atlas* atlas, float scale,
               std::vector<std::string>* missingRegions)
        : fileName_(fileName), atlas_(atlas), scale_(scale), missingRegions_(missingRegions) {}

    std::shared_ptr<const SkeletonData> read(std::string_view json, std::string* error);

private:
    // The place being read, for the error line ("animations.walk.bones.arm.rotate[2]"). Parts point
    // into the document or into names that outlive the Place; text is only made when a read fails.
    struct PlacePart {
        std::string_view name;
        size_t index = 0;
        bool isIndex = false;
    };
    // Keeps place_ in step with the nesting of the read functions: the constructor pushes a part
    // and the destructor pops it on every way out. A `return fail(...)` builds its text before the
    // local Place objects are destroyed, so the message still names the full path.
    class Place {
    public:
        Place(JsonReader& reader, std::string_view part) : reader_(reader) {
            reader.place_.push_back({part});
        }
        Place(JsonReader& reader, size_t index) : reader_(reader) {
            reader.place_.push_back({{}, index, true});
        }
        ~Place() { reader_.place_.pop_back(); }
        // A copy would pop a part it had not pushed and shift the place of later errors.
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;

    private:
        JsonReader& reader_;
    };

    std::string placeText() const {
        // A linked mesh is resolved after its skin was read, when the stack no longer leads to it.
        // The text saved with the mesh then replaces the stack.
        if (!placeOverride_.empty()) return placeOverride_;
        std::string text;
        // An index is attached without a dot and a name with one, except at the start: "skins", 2,
        // "head" becomes "skins[2].head".
        for (const PlacePart& part : place_) {
            if (part.isIndex) {
                text += "[" + std::to_string(part.index) + "]";
            } else {
                if (!text.empty()) text += '.';
                text += part.name;
            }
        }
        return text;
    }

    // Records an error and returns false, so a reader can end with `return fail(...)` or put it
    // behind `||`. The message has the form "hero.json: bones[3]: no name", and the place is left
    // out when the stack is empty, as for a parse error.
    bool fail(const std::string& what) {
        // The first error wins. It is the innermost one, so when getFloat has already named the
        // bad member, the broader "bad curve" of readCurves does not replace it.
        if (error_.empty()) {
            const std::string place = placeText();
            error_ = std::string(fileName_) + ": " + (place.empty() ? std::string() : place + ": ") + what;
        }
        return false;
    }

    // Optional members with defaults; a member of the wrong type fails.
    bool getFloat(const Value& object, const char* key, float fallback, float& out);
    bool getInt(const Value& object, const char* key, int fallback, int& out);
    bool getBool(const Value& object, const char* key, bool fallback, bool& out);
    bool getString(const Value& object, const char* key, std::optional<std::string_view>& out);
    bool getColor(const Value& object, const char* key, Color4F fallback, Color4F& out);
    bool getTime(const Value& key, float& time, float previous);
    bool asInt(const Value& value, int& out);
    bool asFloat(const Value& value, float& out);

    bool readSkeletonInfo(const Value& root);
    bool readBones(const Value& root);
    bool readSlots(const Value& root);
    bool readConstraints(const Value& root);
    bool readEvents(const Value& root);
    bool readSkins(const Value& root);
    bool readSkin(const std::string& name, const Value& skin, const Value* attachments);
    bool readAttachment(Skin& skin, int slot, const std::string& key, const Value& map);
    bool readRegion(const std::string& name, const Value& map, const Attachment*& out);
    bool readMeshShape(const Value& map, MeshShape& shape);
    // Plain (2 per vertex) or weighted vertex values.
    bool readVertices(const Value& array, size_t vertexCount, VertexSet& out);
    // "vertexCount" and "vertices" of a bounding box, clipping polygon or path.
    bool readPolygon(const Value& map, VertexSet& out);
    bool readPathAttachment(const std::string& name, const Value& map, const Attachment*& out);
    // What makes a path unusable, empty when it is sound (then lengths holds the file's lengths).
    std::string pathFault(size_t vertexCount, bool closed, const Value& array, std::vector<float>& lengths);
    bool readConstraintBones(const Value& map, std::vector<int>& bones);
    // The log line of a constraint on an empty bone list (kept, doing nothing, so its keys still load).
    void noteWithoutBones(std::string_view kind, const std::string& name) const;
    bool readIk(const Value& map);
    bool readTransform(const Value& map);
    bool readPath(const Value& map);
    int findConstraint(std::string_view kind, std::string_view name) const;
    bool readConstraintTimelines(std::string_view kind, const Value& map,
                                 std::vector<std::unique_ptr<Timeline>>& out);
    bool readConstraintKeys(ConstraintTimeline::Kind kind, int constraint, const Value& keys,
                            std::vector<std::unique_ptr<Timeline>>& out);
    bool placeRegion(const std::string& path, RegionPlacement& placement);
    bool resolveLinkedMeshes();
    bool readAnimations(const Value& root);
    bool readAnimation(const std::string& name, const Value& map);
    bool readBoneTimelines(const Value& bones, std::vector<std::unique_ptr<Timeline>>& out);
    bool readSlotTimelines(const Value& slots, std::vector<std::unique_ptr<Timeline>>& out);
    bool readDeformTimelines(const Value& skins, bool nested, std::vector<std::unique_ptr<Timeline>>& out);
    bool readDrawOrder(const Value& keys, std::vector<std::unique_ptr<Timeline>>& out);
    bool readEventKeys(const Value& keys, std::vector<std::unique_ptr<Timeline>>& out);
    bool readTimes(const Value& keys, std::vector<float>& times);
    // Curves between keys; firstValues holds the first keyed value per key (for newer files' curves
    // given in seconds and value units).
    bool readCurves(const Value& keys, const std::vector<float>& times, const std::vector<float>& firstValues,
                    CurveTable& curves);
    // The last key time of a timeline that is not applied (it still counts for the duration).
    bool skippedLastTime(const Value& value, int depth, float& lastTime);

    std::string_view fileName_;
    // Null when the skeleton is read without an atlas; the attachments then keep page -1 and no
    // region is looked up.
    const Atlas* atlas_;
    // Multiplied into each length while reading, such as bone offsets, vertices and path lengths.
    // Angles, scale factors, mixes and fractions are left as they are in the file.
    float scale_;
    std::vector<std::string>* missingRegions_;  // null: a region the atlas lacks fails the read
    // Taken from the version text and 3 when there is none. It selects how curve arrays are
    // understood, so it must be set before the animations are read.
    int majorVersion_ = 3;
    std::vector<PlacePart> place_;
    std::string placeOverride_;  // the place of a linked mesh resolved after its skin was read
    // Empty until the first failure; fail() uses that to keep the earliest message.
    std::string error_;
    Skipped skipped_;
    std::shared_ptr<SkeletonData> data_;

    // All that is needed to build a linked mesh once its parent exists. The names are owned
    // copies, and the skin pointer stays good while further skins are added because SkeletonData
    // holds each skin through a unique_ptr.
    struct PendingLinkedMesh {
        Skin* skin;
        int slot;
        std::string key, name, path, parent, parentSkin;
        Color4F color;
        bool deform;
        // The place text as it was while the skin was being read, kept for errors found in
        // resolveLinkedMeshes.
        std::string place;
    };
    std::vector<PendingLinkedMesh> linkedMeshes_;
};

// --- members

bool JsonReader::asFloat(const Value& value, float& out) {
    // Leaves `out` untouched on failure and records no error, so the caller can add a message that
    // names the member or list.
    if (!value.IsNumber()) return false;
    const double number = value.GetDouble();
    // The range is checked as double, before the cast, because converting a double outside the
    // float range is undefined. A value such as 1e300 is refused here.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(number);
    return true;
}

// Accepts whole numbers however they are written: 2 takes the first branch, while 2.0 is parsed as
// a double and passes the checks below. 2.5 and anything outside the int range are refused. Like
// asFloat it records no error.
bool JsonReader::asInt(const Value& value, int& out) {
    if (value.IsInt()) {
        out = value.GetInt();
        return true;
    }
    if (!value.IsNumber()) return false;
    const double number = value.GetDouble();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well. The range has to be settled before the cast to int.
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) ||
        number != std::floor(number)) {
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

// An absent member gives the fallback, while a present one of the wrong type fails, null included.
// This differs from getString, which treats null as absent.
bool JsonReader::getFloat(const Value& object, const char* key, float fallback, float& out) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd()) {
        out = fallback;
        return true;
    }
    return asFloat(member->value, out) || fail(std::string("'") + key + "' is not a finite number");
}

bool JsonReader::getInt(const Value& object, const char* key, int fallback, int& out) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd()) {
        out = fallback;
        return true;
    }
    return asInt(member->value, out) || fail(std::string("'") + key + "' is not an integer");
}

// Needs a real JSON true or false; the numbers 0 and 1 are refused with an error.
bool JsonReader::getBool(const Value& object, const char* key, bool fallback, bool& out) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd()) {
        out = fallback;
        return true;
    }
    if (!member->value.IsBool()) return fail(std::string("'") + key + "' is not true or false");
    out = member->value.GetBool();
    return true;
}

// Absent and null both leave `out` empty, and the caller decides whether the member is required.
// The view points into the document, so callers copy it into a std::string before storing it.
bool JsonReader::getString(const Value& object, const char* key, std::optional<std::string_view>& out) {
    out.reset();
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || member->value.IsNull()) return true;
    if (!member->value.IsString()) return fail(std::string("'") + key + "' is not a string");
    out = text(member->value);
    return true;
}

// Goes through getString, so a null colour gives the fallback like an absent one. Text that is
// present must parse completely; a bad digit fails the read and does not fall back.
bool JsonReader::getColor(const Value& object, const char* key, Color4F fallback, Color4F& out) {
    std::optional<std::string_view> hex;
    if (!getString(object, key, hex)) return false;
    if (!hex) {
        out = fallback;
        return true;
    }
    const auto color = parseColor(*hex);
    if (!color) return fail(std::string("'") + key + "' is not a colour \"RRGGBBAA\"");
    out = *color;
    return true;
}

// A key without "time" is at 0. That is accepted while the previous key is at 0 as well, but after
// a key at 0.5 it counts as going backwards. Equal times are allowed, so later code must cope with
// segments of length 0.
bool JsonReader::getTime(const Value& key, float& time, float previous) {
    if (!getFloat(key, "time", 0.0f, time)) return false;
    if (time < 0) return fail("negative time");
    if (time < previous) return fail("key times go backwards");
    return true;
}

// --- top level

std::shared_ptr<const SkeletonData> JsonReader::read(std::string_view json, std::string* error) {
    // The data is filled through this non-const pointer and handed out as const at the end. On a
    // failure the caller gets null and the half-built data goes away with the reader.
    data_ = std::make_shared<SkeletonData>();
    data_->setName(std::string(fileName_));
    // The three lists are filled in the atlas's own page order, so the page index of an atlas
    // region also selects the picture, size and premultiplied flag here.
    if (atlas_) {
        std::vector<std::string> pictures;
        std::vector<Size> sizes;
        std::vector<bool> premultiplied;
        for (const AtlasPage& page : atlas_->pages()) {
            pictures.push_back(page.picture);
            sizes.emplace_back(static_cast<float>(page.width), static_cast<float>(page.height));
            premultiplied.push_back(page.premultipliedAlpha);
        }
        data_->setPages(std::move(pictures), std::move(sizes), std::move(premultiplied));
    }
    bool ok = true;
    rapidjson::Document document;
    // Checked before parsing, because the scale is multiplied into the lengths that are read.
    // Zero, negative, infinite and NaN scales are all refused.
    if (!std::isfinite(scale_) || scale_ <= 0) {
        ok = fail("scale must be a positive number");
    } else {
        // The iterative parser does not recurse for nested values, so deeply nested input does not
        // use up the call stack. The length is passed along, so the text needs no terminating
        // zero.
        document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
        if (document.HasParseError()) {
            const size_t offset = std::min(document.GetErrorOffset(), json.size());
            const std::string_view before = json.substr(0, offset);
            // Turns the byte offset of the error into a position that counts from 1. With offset 7
            // and one line break at byte 1, the line is 2 and the column is 7 - 2 + 1 = 6. Columns
            // count bytes, not characters.
            const size_t line = static_cast<size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
            const size_t lineStart = before.rfind('\n');
            const size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
            ok = fail(formatString("line %zu, column %zu: %s", line, column,
                                   rapidjson::GetParseError_En(document.GetParseError())));
        } else if (!document.IsObject()) {
            ok = fail("the top level is not an object");
        }
    }
    // The order matters, as names are resolved to indices on the spot. Slots need bones,
    // constraints need bones and slots, and skins need both. Linked meshes need the complete
    // skins, and animations refer to everything before them. The leading `ok` also keeps a
    // document that did not parse from being searched for members.
    ok = ok && readSkeletonInfo(document) && readBones(document) && readSlots(document) &&
         readConstraints(document) && readEvents(document) && readSkins(document) && resolveLinkedMeshes() &&
         readAnimations(document);
    // The one place where a failed read is logged. `error` may be null, and it is not written when
    // the read succeeds.
    if (!ok) {
        logError("%s", error_.c_str());
        if (error) *error = error_;
        return nullptr;
    }
    if (!skipped_.counts.empty()) {
        data_->setNotApplied(skipped_.describe());
        // Printed with an explicit length because the file name is a view and need not end in a
        // zero.
        log("%.*s: not applied: %s", static_cast<int>(fileName_.size()), fileName_.data(),
            skipped_.describe().c_str());
    }
    return data_;
}

bool JsonReader::readSkeletonInfo(const Value& root) {
    const auto member = root.FindMember("skeleton");
    if (member == root.MemberEnd()) return true;
    Place place(*this, "skeleton");
    const Value& info = member->value;
    if (!info.IsObject()) return fail("not an object");
    std::optional<std::string_view> version;
    if (!getString(info, "spine", version)) return false;
    if (version) {
        data_->setVersion(std::string(*version));
        // Just the first character is looked at: "3.8.99" gives 3 and "4.1.17" gives 4. A version
        // that does not start with a digit is stored as text but leaves the major version at 3.
        if (!version->empty() && version->front() >= '0' && version->front() <= '9') {
            majorVersion_ = version->front() - '0';
        }
    }
    float x, y, width, height;
    if (!getFloat(info, "x", 0, x) || !getFloat(info, "y", 0, y) || !getFloat(info, "width", 0, width) ||
        !getFloat(info, "height", 0, height)) {
        return false;
    }
    // The box is a length in the file, so it is scaled like the bones; a member that is absent
    // counts as 0.
    data_->setSetupBounds(Rect(x * scale_, y * scale_, width * scale_, height * scale_));
    return true;
}

// Fills the bone list in file order, so that a bone's index is its position in the list. The
// section is required, unlike the others, and each failure names the bone by its position in the
// array.
bool JsonReader::readBones(const Value& root) {
    const auto member = root.FindMember("bones");
    if (member == root.MemberEnd()) return fail("no 'bones'");
    Place place(*this, "bones");
    if (!member->value.IsArray()) return fail("not an array");
    const auto& bones = member->value.GetArray();
    for (rapidjson::SizeType i = 0; i < bones.Size(); ++i) {
        Place at(*this, i);
        const Value& map = bones[i];
        if (!map.IsObject()) return fail("not an object");
        std::optional<std::string_view> name, parent, mode;
        if (!getString(map, "name", name)) return false;
        if (!name) return fail("no name");
        // Bones are referred to by name throughout the file, so a second bone of the same name
        // could not be told apart from the first.
        if (data_->findBone(*name) >= 0) return fail("bone '" + std::string(*name) + "' appears twice");
        BoneData bone;
        bone.name = *name;
        bone.index = static_cast<int>(i);
        if (!getString(map, "parent", parent)) return false;
        if (parent) {
            // Searches the bones added so far, and this one is not among them yet. A parent listed
            // later, or a bone naming itself, is therefore unknown, which guarantees that the
            // parent index is lower than the bone's own.
            bone.parent = data_->findBone(*parent);
            if (bone.parent < 0) return fail("unknown parent bone '" + std::string(*parent) + "'");
        }
        BoneLocal& s = bone.setup;
        if (!getFloat(map, "length", 0, bone.length) || !getFloat(map, "x", 0, s.x) ||
            !getFloat(map, "y", 0, s.y) || !getFloat(map, "rotation", 0, s.rotation) ||
            !getFloat(map, "scaleX", 1, s.scaleX) || !getFloat(map, "scaleY", 1, s.scaleY) ||
            !getFloat(map, "shearX", 0, s.shearX) || !getFloat(map, "shearY", 0, s.shearY)) {
            return false;
        }
        // Length and position are scaled; rotation and shear are angles and the scales are
        // factors. At scale 0.5 a bone at x = 40 with scaleX 2 ends up at x = 20 with scaleX still
        // 2.
        bone.length *= scale_;
        s.x *= scale_;
        s.y *= scale_;
        if (!getString(map, "transform", mode)) return false;
        // "inherit" is a second name for the same setting and is looked up only when "transform"
        // is absent, so "transform" wins if a file has both.
        if (!mode && !getString(map, "inherit", mode)) return false;
        if (mode) {
            static constexpr std::pair<std::string_view, TransformMode> kModes[] = {
                {"normal", TransformMode::Normal},
                {"onlyTranslation", TransformMode::OnlyTranslation},
                {"noRotationOrReflection", TransformMode::NoRotationOrReflection},
                {"noScale", TransformMode::NoScale},
                {"noScaleOrReflection", TransformMode::NoScaleOrReflection}};
            const auto found = std::find_if(std::begin(kModes), std::end(kModes),
                                            [&](const auto& entry) { return entry.first == *mode; });
            // An unknown mode fails the read instead of falling back to Normal, which would pose
            // the bone differently without a word.
            if (found == std::end(kModes)) return fail("unknown transform '" + std::string(*mode) + "'");
            bone.transformMode = found->second;
        }
        data_->addBone(std::move(bone));
    }
    return true;
}

// Slots are optional, but those present need a unique name and an existing bone. As with bones,
// the index is the position in the array, and readDrawOrder counts its offsets from it.
bool JsonReader::readSlots(const Value& root) {
    const auto member = root.FindMember("slots");
    if (member == root.MemberEnd()) return true;
    Place place(*this, "slots");
    if (!member->value.IsArray()) return fail("not an array");
    const auto& slots = member->value.GetArray();
    for (rapidjson::SizeType i = 0; i < slots.Size(); ++i) {
        Place at(*this, i);
        const Value& map = slots[i];
        if (!map.IsObject()) return fail("not an object");
        std::optional<std::string_view> name, bone, attachment, blend;
        if (!getString(map, "name", name) || !getString(map, "bone", bone) ||
            !getString(map, "attachment", attachment) || !getString(map, "blend", blend)) {
            return false;
        }
        if (!name) return fail("no name");
        if (data_->findSlot(*name) >= 0) return fail("slot '" + std::string(*name) + "' appears twice");
        if (!bone) return fail("no bone");
        SlotData slot;
        slot.name = *name;
        slot.index = static_cast<int>(i);
        slot.bone = data_->findBone(*bone);
        if (slot.bone < 0) return fail("unknown bone '" + std::string(*bone) + "'");
        if (!getColor(map, "color", Color4F{}, slot.color)) return false;
        // Kept as a key and not looked up, since the skins are read later and different skins may
        // hold different attachments under the same key.
        if (attachment) slot.attachment = std::string(*attachment);
        if (blend) {
            if (*blend == "normal") {
                slot.blend = SlotBlend::Normal;
            } else if (*blend == "additive") {
                slot.blend = SlotBlend::Additive;
            } else if (*blend == "multiply") {
                slot.blend = SlotBlend::Multiply;
            } else if (*blend == "screen") {
                slot.blend = SlotBlend::Screen;
            } else {
                return fail("unknown blend '" + std::string(*blend) + "'");
            }
        }
        data_->addSlot(std::move(slot));
    }
    return true;
}

// Reads the kinds one after another into separate lists, so a constraint's index counts within its
// own kind. The order in which they run comes from their "order" member and not from this loop.
bool JsonReader::readConstraints(const Value& root) {
    for (const char* kind : {"ik", "transform", "path", "physics"}) {
        const auto member = root.FindMember(kind);
        if (member == root.MemberEnd()) continue;
        Place place(*this, kind);
        if (!member->value.IsArray()) return fail("not an array");
        const std::string_view name = kind;
        if (name == "physics") {
            // Physics constraints are counted for the log and otherwise passed over; their entries
            // are not checked. The animation section of the same name is passed over in
            // readAnimation.
            skipped_.add("physics constraints", static_cast<int>(member->value.Size()));
            continue;
        }
        for (rapidjson::SizeType i = 0; i < member->value.Size(); ++i) {
            Place at(*this, i);
            const Value& map = member->value[i];
            if (!map.IsObject()) return fail("not an object");
            const bool ok = name == "ik"          ? readIk(map)
                            : name == "transform" ? readTransform(map)
                                                  : readPath(map);
            if (!ok) return false;
        }
    }
    return true;
}

// The member is required, but an empty array is accepted, and the caller then logs that the
// constraint stays inactive. The indices are appended in file order, which readIk relies on to
// tell the parent from the child.
bool JsonReader::readConstraintBones(const Value& map, std::vector<int>& bones) {
    const auto member = map.FindMember("bones");
    if (member == map.MemberEnd() || !member->value.IsArray()) return fail("no 'bones' array");
    for (const Value& name : member->value.GetArray()) {
        if (!name.IsString()) return fail("not a bone name");
        const int bone = data_->findBone(text(name));
        if (bone < 0) return fail("unknown bone '" + std::string(text(name)) + "'");
        bones.push_back(bone);
    }
    return true;
}

void JsonReader::noteWithoutBones(std::string_view kind, const std::string& name) const {
    log("%.*s: %s: %.*s constraint '%s' has no bones; it stays inactive", static_cast<int>(fileName_.size()),
        fileName_.data(), placeText().c_str(), static_cast<int>(kind.size()), kind.data(), name.c_str());
}

// Reads one IK constraint. The members are read first in one chain that stops at the first bad
// one; the name, the target and the bone list are checked afterwards.
bool JsonReader::readIk(const Value& map) {
    IkConstraintData ik;
    std::optional<std::string_view> name, target;
    bool bendPositive = true;
    if (!getString(map, "name", name) || !getString(map, "target", target) ||
        !getInt(map, "order", 0, ik.order) || !getFloat(map, "mix", 1, ik.mix) ||
        !getFloat(map, "softness", 0, ik.softness) || !getBool(map, "bendPositive", true, bendPositive) ||
        !getBool(map, "compress", false, ik.compress) || !getBool(map, "stretch", false, ik.stretch) ||
        !getBool(map, "uniform", false, ik.uniform) || !readConstraintBones(map, ik.bones)) {
        return false;
    }
    if (!name) return fail("no name");
    // Names must be unique within one kind. An ik and a transform constraint may share a name,
    // because keys look constraints up by kind and name together.
    if (findConstraint("ik", *name) >= 0)
        return fail("ik constraint '" + std::string(*name) + "' appears twice");
    ik.name = *name;
    if (!target) return fail("no target");
    ik.target = data_->findBone(*target);
    if (ik.target < 0) return fail("unknown target bone '" + std::string(*target) + "'");
    if (ik.bones.size() > 2) return fail("an ik constraint moves one or two bones");
    // The first bone has to be the direct parent of the second. With a chain of hip, knee and
    // foot, the pair knee and foot passes, while hip and foot fails.
    if (ik.bones.size() == 2 && data_->bones()[static_cast<size_t>(ik.bones[1])].parent != ik.bones[0])
        return fail("the second ik bone is not a child of the first");
    // Softness is a distance and is scaled; the mix is a fraction and is not.
    ik.softness *= scale_;
    ik.bendDirection = bendPositive ? 1 : -1;
    if (ik.bones.empty()) noteWithoutBones("ik", ik.name);
    data_->addIkConstraint(std::move(ik));
    return true;
}

// Reads one transform constraint. Absent mixes default to 1, so a constraint with just a name,
// bones and a target applies fully, while absent offsets are 0 and "relative" and "local" are off.
bool JsonReader::readTransform(const Value& map) {
    TransformConstraintData t;
    std::optional<std::string_view> name, target;
    if (!getString(map, "name", name) || !getString(map, "target", target) ||
        !getInt(map, "order", 0, t.order) || !getFloat(map, "rotateMix", 1, t.rotateMix) ||
        !getFloat(map, "translateMix", 1, t.translateMix) || !getFloat(map, "scaleMix", 1, t.scaleMix) ||
        !getFloat(map, "shearMix", 1, t.shearMix) || !getFloat(map, "rotation", 0, t.offsetRotation) ||
        !getFloat(map, "x", 0, t.offsetX) || !getFloat(map, "y", 0, t.offsetY) ||
        !getFloat(map, "scaleX", 0, t.offsetScaleX) || !getFloat(map, "scaleY", 0, t.offsetScaleY) ||
        !getFloat(map, "shearY", 0, t.offsetShearY) || !getBool(map, "relative", false, t.relative) ||
        !getBool(map, "local", false, t.local) || !readConstraintBones(map, t.bones)) {
        return false;
    }
    if (!name) return fail("no name");
    if (findConstraint("transform", *name) >= 0)
        return fail("transform constraint '" + std::string(*name) + "' appears twice");
    t.name = *name;
    if (!target) return fail("no target");
    t.target = data_->findBone(*target);
    if (t.target < 0) return fail("unknown target bone '" + std::string(*target) + "'");
    // The x and y offsets are the lengths among the offsets. Rotation and shear are in degrees and
    // the scale offsets are plain numbers, so they stay as read.
    t.offsetX *= scale_;
    t.offsetY *= scale_;
    if (t.bones.empty()) noteWithoutBones("transform", t.name);
    data_->addTransformConstraint(std::move(t));
    return true;
}

// Reads one path constraint. The three modes are kept as text until the target is known, then
// mapped to enums, and they decide whether position and spacing are lengths that need scaling.
bool JsonReader::readPath(const Value& map) {
    PathConstraintData path;
    std::optional<std::string_view> name, target, positionMode, spacingMode, rotateMode;
    if (!getString(map, "name", name) || !getString(map, "target", target) ||
        !getInt(map, "order", 0, path.order) || !getString(map, "positionMode", positionMode) ||
        !getString(map, "spacingMode", spacingMode) || !getString(map, "rotateMode", rotateMode) ||
        !getFloat(map, "rotation", 0, path.offsetRotation) || !getFloat(map, "position", 0, path.position) ||
        !getFloat(map, "spacing", 0, path.spacing) || !getFloat(map, "rotateMix", 1, path.rotateMix) ||
        !getFloat(map, "translateMix", 1, path.translateMix) || !readConstraintBones(map, path.bones)) {
        return false;
    }
    if (!name) return fail("no name");
    if (findConstraint("path", *name) >= 0)
        return fail("path constraint '" + std::string(*name) + "' appears twice");
    path.name = *name;
    if (!target) return fail("no target");
    // The target is a slot and not a bone as in the other two kinds, since the path is whatever
    // path attachment that slot shows.
    path.targetSlot = data_->findSlot(*target);
    if (path.targetSlot < 0) return fail("unknown target slot '" + std::string(*target) + "'");
    if (positionMode) {
        // "percent" is the default already set in PathConstraintData, so its branch exists just to
        // tell it from an unknown word. Spacing and rotate modes treat "length" and "tangent" in
        // the same way.
        if (*positionMode == "fixed") {
            path.positionMode = PathPositionMode::Fixed;
        } else if (*positionMode != "percent") {
            return fail("unknown position mode '" + std::string(*positionMode) + "'");
        }
    }
    if (spacingMode) {
        if (*spacingMode == "fixed") {
            path.spacingMode = PathSpacingMode::Fixed;
        } else if (*spacingMode == "percent") {
            path.spacingMode = PathSpacingMode::Percent;
        } else if (*spacingMode != "length") {
            return fail("unknown spacing mode '" + std::string(*spacingMode) + "'");
        }
    }
    if (rotateMode) {
        if (*rotateMode == "chain") {
            path.rotateMode = PathRotateMode::Chain;
        } else if (*rotateMode == "chainScale") {
            path.rotateMode = PathRotateMode::ChainScale;
        } else if (*rotateMode != "tangent") {
            return fail("unknown rotate mode '" + std::string(*rotateMode) + "'");
        }
    }
    // Done after the modes are known. At scale 0.5 a fixed position of 100 becomes 50, while a
    // percent position of 0.25 remains a quarter of the path.
    if (path.positionMode == PathPositionMode::Fixed) path.position *= scale_;
    // Both the length and the fixed mode give spacing in skeleton units, so percent is the single
    // mode that is left unscaled.
    if (path.spacingMode != PathSpacingMode::Percent) path.spacing *= scale_;
    if (path.bones.empty()) noteWithoutBones("path", path.name);
    data_->addPathConstraint(std::move(path));
    return true;
}

// Returns the position in the list of that kind, or -1. Timelines store this position, so the
// lists must keep their order once animations are being read. A kind other than "ik" or
// "transform" is taken as "path".
int JsonReader::findConstraint(std::string_view kind, std::string_view name) const {
    const auto find = [&](const auto& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].name == name) return static_cast<int>(i);
        }
        return -1;
    };
    if (kind == "ik") return find(data_->ikConstraints());
    if (kind == "transform") return find(data_->transformConstraints());
    return find(data_->pathConstraints());
}

// Reads the event definitions, whose values serve as defaults for the keys in readEventKeys.
// Events are optional, but a key that names an undefined one fails there.
bool JsonReader::readEvents(const Value& root) {
    const auto member = root.FindMember("events");
    if (member == root.MemberEnd()) return true;
    Place place(*this, "events");
    if (!member->value.IsObject()) return fail("not an object");
    for (const auto& entry : member->value.GetObject()) {
        // Declared before the Place, which keeps a view of it; locals are destroyed in reverse
        // order, so the view stays good until the Place has popped itself.
        const std::string name(text(entry.name));
        Place at(*this, name);
        const Value& map = entry.value;
        if (!map.IsObject()) return fail("not an object");
        // RapidJSON keeps repeated members of an object side by side, so two events of one name
        // both reach this loop.
        if (data_->findEvent(name)) return fail("event appears twice");
        EventData event;
        event.name = name;
        std::optional<std::string_view> string, audio;
        if (!getInt(map, "int", 0, event.intValue) || !getFloat(map, "float", 0, event.floatValue) ||
            !getString(map, "string", string) || !getString(map, "audio", audio) ||
            !getFloat(map, "volume", 1, event.volume) || !getFloat(map, "balance", 0, event.balance)) {
            return false;
        }
        if (string) event.stringValue = *string;
        if (audio) event.audioPath = *audio;
        data_->addEvent(std::move(event));
    }
    return true;
}

// --- skins and attachments

bool JsonReader::readSkins(const Value& root) {
    const auto member = root.FindMember("skins");
    if (member == root.MemberEnd()) return true;
    Place place(*this, "skins");
    const Value& skins = member->value;
    if (skins.IsObject()) {  // 3.7 and older: skin name -> slots
        for (const auto& entry : skins.GetObject()) {
            const std::string name(text(entry.name));
            Place at(*this, name);
            // Passing the same value twice marks the older layout, in which the skin object is
            // itself the map of slots. readSkin compares the two addresses to tell the layouts
            // apart.
            if (!readSkin(name, entry.value, &entry.value)) return false;
        }
        return true;
    }
    if (!skins.IsArray()) return fail("not an object or array");
    for (rapidjson::SizeType i = 0; i < skins.Size(); ++i) {
        Place at(*this, i);
        const Value& skin = skins[i];
        if (!skin.IsObject()) return fail("not an object");
        std::optional<std::string_view> name;
        if (!getString(skin, "name", name)) return false;
        if (!name) return fail("no name");
        const auto attachments = skin.FindMember("attachments");
        // A skin without "attachments" is passed on with a null pointer and becomes an empty skin,
        // which animations and linked meshes can still name.
        if (!readSkin(std::string(*name), skin,
                      attachments == skin.MemberEnd() ? nullptr : &attachments->value)) {
            return false;
        }
    }
    return true;
}

// Adds one skin and fills it slot by slot. `attachments` is null for a skin without any, or the
// same object as `skin` in the older layout, where a member called "bones" would be a slot and
// must not be read as a bone list.
bool JsonReader::readSkin(const std::string& name, const Value& skin, const Value* attachments) {
    if (data_->findSkin(name)) return fail("skin '" + name + "' appears twice");
    if (!skin.IsObject()) return fail("not an object");
    // The skin is registered before its attachments are read, because a linked mesh stores a
    // pointer to it. A failure further on rejects the whole skeleton, so a partly filled skin does
    // not get out.
    Skin& target = data_->addSkin(name);
    if (attachments != &skin) {
        // Newer skins may name the bones and constraints they add.
        const auto bones = skin.FindMember("bones");
        if (bones != skin.MemberEnd()) {
            Place at(*this, "bones");
            if (!bones->value.IsArray()) return fail("not an array");
            for (const Value& bone : bones->value.GetArray()) {
                if (!bone.IsString()) return fail("not a bone name");
                // The names are checked against the bone list and then dropped; nothing about them
                // is stored in the skin.
                if (data_->findBone(text(bone)) < 0)
                    return fail("unknown bone '" + std::string(text(bone)) + "'");
            }
        }
    }
    if (!attachments) return true;
    if (!attachments->IsObject()) return fail("attachments are not an object");
    for (const auto& slotEntry : attachments->GetObject()) {
        const std::string slotName(text(slotEntry.name));
        Place at(*this, slotName);
        // Attachments are filed under the slot's index, so a skin that mentions a slot the
        // skeleton does not define cannot be stored.
        const int slot = data_->findSlot(slotName);
        if (slot < 0) return fail("unknown slot '" + slotName + "'");
        if (!slotEntry.value.IsObject()) return fail("not an object");
        for (const auto& entry : slotEntry.value.GetObject()) {
            const std::string key(text(entry.name));
            Place attachmentPlace(*this, key);
            if (!readAttachment(target, slot, key, entry.value)) return false;
        }
    }
    return true;
}

// Finds the picture for a path and fills `placement`. Without an atlas, or with a missing picture
// and a list to note it in, it succeeds and leaves page -1, the mark for the placeholder. Without
// such a list a missing picture fails the read.
bool JsonReader::placeRegion(const std::string& path, RegionPlacement& placement) {
    if (!atlas_) return true;  // no atlas: the attachment keeps no page
    const AtlasRegion* region = atlas_->findRegion(path);
    if (!region && missingRegions_) {
        // Several attachments can use the same picture, so the path is added just once and the
        // list stays in the order of first use.
        if (std::ranges::find(*missingRegions_, path) == missingRegions_->end())
            missingRegions_->push_back(path);
        return true;
    }
    if (!region) return fail("unknown atlas region '" + path + "'");
    // A region stores the index of its page, and the page is handed over along with it because the
    // placement describes a rectangle within that page.
    placement = region->placement(atlas_->pages()[static_cast<size_t>(region->page)]);
    return true;
}

// Builds the attachment for one slot and key and files it in the skin. The type picks the reader;
// each kind is given to SkeletonData, which owns it, and the skin holds a plain pointer. Linked
// meshes leave early, as their parent may not have been read yet.
bool JsonReader::readAttachment(Skin& skin, int slot, const std::string& key, const Value& map) {
    if (!map.IsObject()) return fail("not an object");
    std::optional<std::string_view> nameField, typeField, pathField;
    if (!getString(map, "name", nameField) || !getString(map, "type", typeField) ||
        !getString(map, "path", pathField)) {
        return false;
    }
    // The defaults build on each other: the key stands in for a missing name, and the name for a
    // missing path. Key "head" with name "head-b" and no path looks for the picture "head-b".
    const std::string name = nameField ? std::string(*nameField) : key;
    const std::string path = pathField ? std::string(*pathField) : name;
    // Files leave the type out for regions, so an absent type is no error.
    const std::string_view type = typeField ? *typeField : "region";
    const Attachment* attachment = nullptr;
    if (type == "region") {
        if (!readRegion(name, map, attachment)) return false;
    } else if (type == "mesh") {
        auto shape = std::make_shared<MeshShape>();
        Color4F color;
        RegionPlacement placement;
        if (!readMeshShape(map, *shape) || !getColor(map, "color", Color4F{}, color) ||
            !placeRegion(path, placement)) {
            return false;
        }
        attachment = data_->keepAttachment(
            std::make_unique<MeshAttachment>(name, path, color, std::move(shape), placement, nullptr));
    } else if (type == "linkedmesh") {
        // The place text is taken now, while the stack still leads here. Unless the file says
        // otherwise, the parent is looked up in the skin "default" and the deform keys of the
        // parent apply.
        PendingLinkedMesh pending{&skin, slot, key, name, path, {}, "default", {}, true, placeText()};
        std::optional<std::string_view> parent, parentSkin;
        if (!getString(map, "parent", parent) || !getString(map, "skin", parentSkin) ||
            !getColor(map, "color", Color4F{}, pending.color) ||
            !getBool(map, "deform", true, pending.deform)) {
            return false;
        }
        if (!parent) return fail("no parent mesh");
        pending.parent = *parent;
        if (parentSkin) pending.parentSkin = *parentSkin;
        linkedMeshes_.push_back(std::move(pending));
        // Returns without skin.set; resolveLinkedMeshes makes the entry later. Until then the skin
        // has nothing under this key, and that gap is how another linked mesh notices that it has
        // to wait.
        return true;
    } else if (type == "boundingbox") {
        VertexSet vertices;
        if (!readPolygon(map, vertices)) return false;
        attachment = data_->keepAttachment(
            std::make_unique<PolygonAttachment>(AttachmentType::BoundingBox, name, std::move(vertices)));
    } else if (type == "path") {
        if (!readPathAttachment(name, map, attachment)) return false;
    } else if (type == "point") {
        attachment = data_->keepAttachment(std::make_unique<Attachment>(AttachmentType::Point, name));
    } else if (type == "clipping") {
        VertexSet vertices;
        std::optional<std::string_view> end;
        if (!readPolygon(map, vertices) || !getString(map, "end", end)) return false;
        // -1 stands for no end slot and lets the clip run to the last slot drawn. A name that is
        // given must exist, since a misspelt one would otherwise clip far more than intended.
        int endSlot = -1;
        if (end) {
            endSlot = data_->findSlot(*end);
            if (endSlot < 0) return fail("unknown end slot '" + std::string(*end) + "'");
        }
        attachment = data_->keepAttachment(std::make_unique<PolygonAttachment>(AttachmentType::Clipping, name,
                                                                               std::move(vertices), endSlot));
    } else {
        return fail("unknown attachment type '" + std::string(type) + "'");
    }
    skin.set(slot, key, attachment);
    return true;
}

// Reads a region's placement on its bone and finds its picture. The path is read again here, with
// the same fallback to the name as in readAttachment, because the setup stores it.
bool JsonReader::readRegion(const std::string& name, const Value& map, const Attachment*& out) {
    RegionAttachment::Setup setup;
    std::optional<std::string_view> path;
    if (!getString(map, "path", path)) return false;
    setup.path = path ? std::string(*path) : name;
    // Tested separately because getFloat would turn a missing size into 0 and the region would
    // silently vanish.
    if (!map.HasMember("width") || !map.HasMember("height")) return fail("region without width or height");
    if (!getFloat(map, "x", 0, setup.x) || !getFloat(map, "y", 0, setup.y) ||
        !getFloat(map, "rotation", 0, setup.rotation) || !getFloat(map, "scaleX", 1, setup.scaleX) ||
        !getFloat(map, "scaleY", 1, setup.scaleY) || !getFloat(map, "width", 0, setup.width) ||
        !getFloat(map, "height", 0, setup.height) || !getColor(map, "color", Color4F{}, setup.color)) {
        return false;
    }
    // Scaled before the attachment is made, since its constructor works out the corners from the
    // setup. scaleX and scaleY are factors and stay as they are.
    setup.x *= scale_;
    setup.y *= scale_;
    setup.width *= scale_;
    setup.height *= scale_;
    RegionPlacement placement;
    if (!placeRegion(setup.path, placement)) return false;
    out = data_->keepAttachment(std::make_unique<RegionAttachment>(name, setup, placement));
    return true;
}

// Fills the geometry that a mesh shares with the meshes linked to it. The uvs set the number of
// vertices; the triangle indices and the vertex values are then checked against that number, so
// drawing code can index without further tests.
bool JsonReader::readMeshShape(const Value& map, MeshShape& shape) {
    const auto uvs = map.FindMember("uvs");
    const auto triangles = map.FindMember("triangles");
    const auto vertices = map.FindMember("vertices");
    if (uvs == map.MemberEnd() || !uvs->value.IsArray()) return fail("mesh without 'uvs' array");
    if (triangles == map.MemberEnd() || !triangles->value.IsArray())
        return fail("mesh without 'triangles' array");
    if (vertices == map.MemberEnd() || !vertices->value.IsArray())
        return fail("mesh without 'vertices' array");
    const auto& uvArray = uvs->value.GetArray();
    if (uvArray.Size() % 2 != 0) return fail("odd number of uvs");
    const size_t vertexCount = uvArray.Size() / 2;
    // The same limit as for a draw run in SkeletonGeometry.cpp, so a mesh fits into one run and
    // its indices fit into 16 bits.
    if (vertexCount > 65535) return fail("more than 65535 mesh vertices");
    shape.regionUvs.reserve(uvArray.Size());
    for (const Value& value : uvArray) {
        float uv;
        if (!asFloat(value, uv)) return fail("a uv is not a number");
        shape.regionUvs.push_back(uv);
    }
    const auto& triangleArray = triangles->value.GetArray();
    if (triangleArray.Size() % 3 != 0) return fail("triangle indices are not a multiple of 3");
    shape.triangles.reserve(triangleArray.Size());
    for (const Value& value : triangleArray) {
        int index;
        // With 4 vertices the indices 0 to 3 pass. The sign is tested before the cast to size_t,
        // where a negative index would turn into a huge one.
        if (!asInt(value, index) || index < 0 || static_cast<size_t>(index) >= vertexCount) {
            return fail("triangle index out of range");
        }
        shape.triangles.push_back(static_cast<uint16_t>(index));
    }
    if (!readVertices(vertices->value, vertexCount, shape)) return false;
    if (!getInt(map, "hull", 0, shape.hullLength) || !getFloat(map, "width", 0, shape.width) ||
        !getFloat(map, "height", 0, shape.height)) {
        return false;
    }
    shape.width *= scale_;
    shape.height *= scale_;
    return true;
}

// Decides by length alone whether the values are plain or weighted, as the file does not say. For
// 4 vertices, 8 values are plain x, y pairs, while weights on one bone each take 4 * (1 + 4) = 20
// values.
bool JsonReader::readVertices(const Value& array, size_t vertexCount, VertexSet& out) {
    if (!array.IsArray()) return fail("'vertices' is not an array");
    if (array.Size() < vertexCount * 2) return fail("fewer vertex values than vertices");
    std::vector<float> values;
    values.reserve(array.Size());
    for (const Value& value : array.GetArray()) {
        float number;
        if (!asFloat(value, number)) return fail("a vertex value is not a number");
        values.push_back(number);
    }
    if (values.size() == vertexCount * 2) {
        for (float& value : values) value *= scale_;
        // weightCounts stays empty here, which is what marks the set as unweighted for VertexSet.
        out.vertices = std::move(values);
        return true;
    }
    // Weighted: per vertex a bone count, then (bone, x, y, weight) per bone.
    const size_t boneCount = data_->bones().size();
    size_t i = 0;
    for (size_t vertex = 0; vertex < vertexCount; ++vertex) {
        if (i >= values.size()) return fail("weighted vertices end early");
        const float count = values[i++];
        // The count is still a float from the file, so its sign, upper limit and wholeness are
        // checked before it is cast. The last test makes sure that four values per bone remain, so
        // the inner loop cannot read past the end.
        if (count < 0 || count > static_cast<float>(boneCount) || count != std::floor(count) ||
            values.size() - i < static_cast<size_t>(count) * 4) {
            return fail("bad weighted vertex");
        }
        out.weightCounts.push_back(static_cast<uint16_t>(count));
        // Four values are used per bone. At scale 0.5 the run 1, 5, 10, 20, 1 means one bone,
        // number 5, at (5, 10) in that bone's space with weight 1.
        for (int k = 0; k < static_cast<int>(count); ++k, i += 4) {
            const float bone = values[i];
            if (bone < 0 || bone >= static_cast<float>(boneCount) || bone != std::floor(bone)) {
                return fail("weighted vertex names an unknown bone");
            }
            out.bones.push_back(static_cast<int>(bone));
            out.vertices.push_back(values[i + 1] * scale_);
            out.vertices.push_back(values[i + 2] * scale_);
            out.weights.push_back(values[i + 3]);
        }
    }
    // Values left over mean that the counts and the vertex number disagree. This also catches a
    // vertex count of 0 with a list that is not empty.
    if (i != values.size()) return fail("weighted vertices do not match the vertex count");
    return true;
}

// Shared by bounding boxes, clipping polygons and paths, which have no uvs and so state their
// vertex count. An absent count is 0 and passes only with an empty "vertices" array.
bool JsonReader::readPolygon(const Value& map, VertexSet& out) {
    int vertexCount = 0;
    if (!getInt(map, "vertexCount", 0, vertexCount)) return false;
    if (vertexCount < 0 || vertexCount > 65535) return fail("bad 'vertexCount'");
    const auto vertices = map.FindMember("vertices");
    if (vertices == map.MemberEnd()) return fail("no 'vertices'");
    return readVertices(vertices->value, static_cast<size_t>(vertexCount), out);
}

// Reads a path in two steps with different strictness: malformed members fail the whole read,
// while a path whose numbers do not add up is kept without lengths and merely logged.
bool JsonReader::readPathAttachment(const std::string& name, const Value& map, const Attachment*& out) {
    VertexSet vertices;
    bool closed = false, constantSpeed = true;
    if (!readPolygon(map, vertices) || !getBool(map, "closed", false, closed) ||
        !getBool(map, "constantSpeed", true, constantSpeed)) {
        return false;
    }
    const auto lengthsMember = map.FindMember("lengths");
    if (lengthsMember == map.MemberEnd() || !lengthsMember->value.IsArray())
        return fail("path without 'lengths' array");
    std::vector<float> lengths;
    const std::string fault = pathFault(vertices.vertexCount(), closed, lengthsMember->value, lengths);
    if (!fault.empty()) {
        // A path no constraint can follow: the skeleton loads, the constraints on this path do nothing.
        log("%.*s: %s: %s; the path constraints on it stay inactive", static_cast<int>(fileName_.size()),
            fileName_.data(), placeText().c_str(), fault.c_str());
        // pathFault may have stored some lengths before it met the fault. An empty list is the
        // mark of an unusable path, so the partial ones have to go.
        lengths.clear();
    }
    // The lengths are scaled like the vertices, so both describe the same curve.
    for (float& length : lengths) length *= scale_;
    out = data_->keepAttachment(std::make_unique<PathAttachment>(name, std::move(vertices), closed,
                                                                 constantSpeed, std::move(lengths)));
    return true;
}

// Returns the first fault as text and fills `lengths` along the way. An open path of 9 vertices
// has 3 points and 2 curves and needs 3 lengths, such as 10, 25 and 25.
std::string JsonReader::pathFault(size_t vertexCount, bool closed, const Value& array,
                                  std::vector<float>& lengths) {
    // In handle, point, out handle per point; the editor writes one length per point, open or closed
    // (an open path's last one is its whole length again), each the length up to the end of a curve.
    const size_t points = vertexCount / 3;
    if (vertexCount % 3 != 0) return formatString("%zu path vertices are not in threes", vertexCount);
    // One point is enough for a closed path, whose single curve returns to it. An open path needs
    // a second point to lead to.
    if (points < (closed ? 1u : 2u)) return formatString("a path of %zu vertices has no curve", vertexCount);
    if (array.Size() != points) {
        return formatString("%u path lengths for %zu points (one per point)", array.Size(), points);
    }
    for (const Value& value : array.GetArray()) {
        float length;
        if (!asFloat(value, length) || length < 0) return "a path length is not a number 0 or more";
        // Equal neighbours are allowed, since the last length of an open path repeats the one
        // before it and a curve may have length 0.
        if (!lengths.empty() && length < lengths.back()) return "the path lengths decrease";
        lengths.push_back(length);
    }
    return {};
}

// Builds the linked meshes after all skins are read, so the parent may come later in the file or
// sit in another skin. Say A links to B and B to a plain mesh: the first pass leaves A waiting and
// resolves B, and the second resolves A.
bool JsonReader::resolveLinkedMeshes() {
    // A linked mesh may point at another linked mesh: resolve in passes until none is left.
    while (!linkedMeshes_.empty()) {
        const size_t before = linkedMeshes_.size();
        for (auto it = linkedMeshes_.begin(); it != linkedMeshes_.end();) {
            const PendingLinkedMesh& pending = *it;
            // From here on errors name the place where this mesh stood in the file, including
            // those that placeRegion reports.
            placeOverride_ = pending.place;
            const Skin* skin = data_->findSkin(pending.parentSkin);
            if (!skin) return fail("unknown skin '" + pending.parentSkin + "'");
            // The parent is looked up in the same slot as the linked mesh and in the named skin
            // alone, without a fallback to the default skin.
            const Attachment* parent = skin->find(pending.slot, pending.parent);
            if (!parent) {
                const bool waiting =
                    std::any_of(linkedMeshes_.begin(), linkedMeshes_.end(), [&](const auto& other) {
                        return other.skin == skin && other.slot == pending.slot &&
                               other.key == pending.parent;
                    });
                if (waiting) {
                    ++it;
                    continue;
                }
                return fail("unknown parent mesh '" + pending.parent + "'");
            }
            if (parent->type() != AttachmentType::Mesh)
                return fail("parent '" + pending.parent + "' is not a mesh");
            const auto* parentMesh = static_cast<const MeshAttachment*>(parent);
            RegionPlacement placement;
            if (!placeRegion(pending.path, placement)) return false;
            // The geometry is shared and not copied, while path, colour and placement are the
            // linked mesh's own. With "deform" on, it takes the parent's deform source and not the
            // parent itself, so a chain of links leads straight to the mesh that holds the keys.
            const Attachment* mesh = data_->keepAttachment(std::make_unique<MeshAttachment>(
                pending.name, pending.path, pending.color, parentMesh->sharedShape(), placement,
                pending.deform ? parentMesh->deformSource() : nullptr));
            // Has to come before the erase, because `pending` refers to the list element.
            pending.skin->set(pending.slot, pending.key, mesh);
            it = linkedMeshes_.erase(it);
        }
        // A pass that resolves nothing would repeat forever. Since parents that do not exist have
        // failed above, the meshes left over must wait for one another in a circle.
        if (linkedMeshes_.size() == before) return fail("linked meshes point at each other");
    }
    // Without this, errors in the animations would carry the place of the last linked mesh.
    placeOverride_.clear();
    return true;
}

// --- animations

bool JsonReader::readAnimations(const Value& root) {
    // Animations are optional. They are added in file order, and two with the same name are both
    // kept; the lookup by name then returns the earlier one.
    const auto member = root.FindMember("animations");
    if (member == root.MemberEnd()) return true;
    Place place(*this, "animations");
    if (!member->value.IsObject()) return fail("not an object");
    for (const auto& entry : member->value.GetObject()) {
        const std::string name(text(entry.name));
        Place at(*this, name);
        if (!entry.value.IsObject()) return fail("not an object");
        if (!readAnimation(name, entry.value)) return false;
    }
    return true;
}

// Reads the times of a key array and checks that it is an array of objects in ascending order. The
// timeline readers call this first and then index the keys without repeating those checks. An
// empty array succeeds with no times.
bool JsonReader::readTimes(const Value& keys, std::vector<float>& times) {
    if (!keys.IsArray()) return fail("keys are not an array");
    times.clear();
    times.reserve(keys.Size());
    float previous = 0;
    for (rapidjson::SizeType i = 0; i < keys.Size(); ++i) {
        Place at(*this, i);
        if (!keys[i].IsObject()) return fail("key is not an object");
        float time;
        if (!getTime(keys[i], time, previous)) return false;
        times.push_back(time);
        previous = time;
    }
    return true;
}

// Sets the curve of each segment, that is, of the stretch from key i to key i + 1. It knows three
// notations: a word, a number with c2 to c4, and an array. Curves are stored as two control points
// in fractions of the segment.
bool JsonReader::readCurves(const Value& keys, const std::vector<float>& times,
                            const std::vector<float>& firstValues, CurveTable& curves) {
    // Stops one short, since no segment follows the last key; a curve given there is not looked
    // at.
    for (size_t i = 0; i + 1 < times.size(); ++i) {
        const Value& key = keys[static_cast<rapidjson::SizeType>(i)];
        const auto curve = key.FindMember("curve");
        // A key without "curve" leaves its segment as the CurveTable has it, just as the word
        // "linear" does.
        if (curve == key.MemberEnd()) continue;
        Place at(*this, i);
        const Value& value = curve->value;
        float c[4] = {0, 0, 1, 1};
        if (value.IsString()) {
            if (text(value) == "stepped") {
                curves.setStepped(i);
            } else if (text(value) != "linear") {
                return fail("unknown curve '" + std::string(text(value)) + "'");
            }
            continue;
        }
        if (value.IsNumber()) {  // 3.8: curve, c2, c3, c4
            // Absent parts make the control points (curve, 0) and (1, 1). With "curve" 0.25 and
            // "c3" 0.75 the points are (0.25, 0) and (0.75, 1).
            if (!asFloat(value, c[0]) || !getFloat(key, "c2", 0, c[1]) || !getFloat(key, "c3", 1, c[2]) ||
                !getFloat(key, "c4", 1, c[3])) {
                return fail("bad curve");
            }
        } else if (value.IsArray() && value.Size() >= 4) {
            // The first four numbers are used, even when the array is longer because the timeline
            // has several values.
            for (rapidjson::SizeType k = 0; k < 4; ++k) {
                if (!asFloat(value[k], c[k])) return fail("bad curve");
            }
            if (majorVersion_ >= 4) {
                // Control points in seconds and value units: bring them to fractions of the segment.
                const float span = times[i + 1] - times[i];
                const float change = firstValues[i + 1] - firstValues[i];
                // Two keys at the same time leave no segment to shape, and the division below
                // would be by zero.
                if (span <= 0) continue;
                // Take keys at 1 s and 3 s with values 10 and 30. The control point (1.5, 15)
                // becomes ((1.5 - 1) / 2, (15 - 10) / 20) = (0.25, 0.25).
                c[0] = (c[0] - times[i]) / span;
                c[2] = (c[2] - times[i]) / span;
                if (std::fabs(change) > 1e-6f) {
                    c[1] = (c[1] - firstValues[i]) / change;
                    c[3] = (c[3] - firstValues[i]) / change;
                } else {
                    // With equal values at both ends, a value cannot be expressed as a fraction of
                    // the change. Using the time fraction for it puts both control points on the
                    // diagonal, which is a straight line.
                    c[1] = c[0];
                    c[3] = c[2];
                }
                // Dividing by a very small span can overflow. Adding the four numbers tests them
                // together, because an infinity or NaN among them carries into the sum.
                if (!std::isfinite(c[0] + c[1] + c[2] + c[3])) continue;
            }
        } else {
            return fail("bad curve");
        }
        curves.setBezier(i, c[0], c[1], c[2], c[3]);
    }
    return true;
}

// Walks a section that is not applied down to its key arrays, checks their times and raises
// `lastTime` to the latest. `depth` is the number of object levels allowed above the arrays: 2
// fits constraint, then timeline, then keys, and 0 demands an array at once.
bool JsonReader::skippedLastTime(const Value& value, int depth, float& lastTime) {
    if (value.IsArray()) {
        std::vector<float> times;
        if (!readTimes(value, times)) return false;
        if (!times.empty()) lastTime = std::max(lastTime, times.back());
        return true;
    }
    if (!value.IsObject() || depth == 0) return fail("not a timeline");
    for (const auto& entry : value.GetObject()) {
        Place at(*this, text(entry.name));
        if (!skippedLastTime(entry.value, depth - 1, lastTime)) return false;
    }
    return true;
}

// Reads the sections of one animation into a single list of timelines, in file order. The caller
// has checked that `map` is an object. A section with an unknown name is counted as not applied
// and does not fail the read.
bool JsonReader::readAnimation(const std::string& name, const Value& map) {
    std::vector<std::unique_ptr<Timeline>> timelines;
    float lastTime = 0;
    for (const auto& entry : map.GetObject()) {
        const std::string_view kind = text(entry.name);
        Place place(*this, kind);
        const Value& value = entry.value;
        bool ok = true;
        if (kind == "bones") {
            ok = value.IsObject() ? readBoneTimelines(value, timelines) : fail("not an object");
        } else if (kind == "slots") {
            ok = value.IsObject() ? readSlotTimelines(value, timelines) : fail("not an object");
        } else if (kind == "deform") {
            // The flag tells the two layouts apart: under "deform" the attachment holds the keys
            // directly, under "attachments" an object that may contain them.
            ok = value.IsObject() ? readDeformTimelines(value, false, timelines) : fail("not an object");
        } else if (kind == "attachments") {
            ok = value.IsObject() ? readDeformTimelines(value, true, timelines) : fail("not an object");
        } else if (kind == "drawOrder" || kind == "draworder") {
            ok = readDrawOrder(value, timelines);
        } else if (kind == "events") {
            ok = readEventKeys(value, timelines);
        } else if (kind == "ik" || kind == "transform" || kind == "path") {
            ok = value.IsObject() ? readConstraintTimelines(kind, value, timelines) : fail("not an object");
        } else if (kind == "physics") {
            ok = skippedLastTime(value, 2, lastTime);
            if (ok)
                skipped_.add(std::string(kind) + " timelines",
                             value.IsObject() ? static_cast<int>(value.MemberCount()) : 1);
        } else {
            skipped_.add("unknown animation sections");
        }
        if (!ok) return false;
    }
    // Must run before the list is moved away. The duration is the latest key of all, skipped
    // physics included: with applied keys up to 1.2 s and physics keys up to 2 s it is 2 s. An
    // animation without keys lasts 0.
    for (const auto& timeline : timelines) lastTime = std::max(lastTime, timeline->lastKeyTime());
    data_->addAnimation(std::make_unique<Animation>(name, std::move(timelines), lastTime));
    return true;
}

// Reads the keys of the bones. The table turns a name into a kind and the axes it drives, so that
// "translatex" and "translate" share one kind and one loop. Names missing from the table are
// checked for valid times and counted as not applied.
bool JsonReader::readBoneTimelines(const Value& bones, std::vector<std::unique_ptr<Timeline>>& out) {
    using Kind = BoneTimeline::Kind;
    struct TimelineType {
        std::string_view name;
        Kind kind;
        uint8_t axes;
    };
    static constexpr TimelineType kTypes[] = {
        {"rotate", Kind::Rotate, BoneTimeline::kXY},       {"translate", Kind::Translate, BoneTimeline::kXY},
        {"scale", Kind::Scale, BoneTimeline::kXY},         {"shear", Kind::Shear, BoneTimeline::kXY},
        {"translatex", Kind::Translate, BoneTimeline::kX}, {"translatey", Kind::Translate, BoneTimeline::kY},
        {"scalex", Kind::Scale, BoneTimeline::kX},         {"scaley", Kind::Scale, BoneTimeline::kY},
        {"shearx", Kind::Shear, BoneTimeline::kX},         {"sheary", Kind::Shear, BoneTimeline::kY}};
    for (const auto& boneEntry : bones.GetObject()) {
        const std::string boneName(text(boneEntry.name));
        Place place(*this, boneName);
        const int bone = data_->findBone(boneName);
        if (bone < 0) return fail("unknown bone '" + boneName + "'");
        if (!boneEntry.value.IsObject()) return fail("not an object");
        for (const auto& timelineEntry : boneEntry.value.GetObject()) {
            const std::string_view typeName = text(timelineEntry.name);
            Place at(*this, typeName);
            const auto type = std::find_if(std::begin(kTypes), std::end(kTypes),
                                           [&](const TimelineType& t) { return t.name == typeName; });
            const Value& keys = timelineEntry.value;
            if (type == std::end(kTypes)) {
                float ignored = 0;
                if (!skippedLastTime(keys, 0, ignored)) return false;
                skipped_.add("unknown bone timelines");
                continue;
            }
            std::vector<float> times;
            if (!readTimes(keys, times)) return false;
            // An empty key array has nothing to apply, so no timeline is made for it.
            if (times.empty()) continue;
            auto timeline = std::make_unique<BoneTimeline>(type->kind, bone, times.size(), type->axes);
            timeline->setShortestRotation(majorVersion_ < 4);
            // Rotation and one-axis timelines have a single number per key. It is read into x even
            // when the timeline drives the y axis, as for "scaley", and y stays 0.
            const bool single = type->kind == Kind::Rotate || type->axes != BoneTimeline::kXY;
            // A value left out of a key means no change from the setup pose: factor 1 for scale, 0
            // for the kinds that add.
            const float fallback = type->kind == Kind::Scale ? 1.0f : 0.0f;
            const float unit = type->kind == Kind::Translate ? scale_ : 1.0f;
            std::vector<float> firstValues(times.size());
            for (size_t i = 0; i < times.size(); ++i) {
                Place key(*this, i);
                const Value& map = keys[static_cast<rapidjson::SizeType>(i)];
                float x = 0, y = 0;
                if (single) {
                    // Rotation keys come with the name "angle" or "value", depending on the file's
                    // age; the other one-value timelines use "value".
                    const char* field =
                        type->kind == Kind::Rotate && map.HasMember("angle") ? "angle" : "value";
                    if (!getFloat(map, field, fallback, x)) return false;
                } else if (!getFloat(map, "x", fallback, x) || !getFloat(map, "y", fallback, y)) {
                    return false;
                }
                timeline->setFrame(i, times[i], x * unit, y * unit);
                firstValues[i] = x * unit;
            }
            if (!readCurves(keys, times, firstValues, timeline->curves())) return false;
            out.push_back(std::move(timeline));
        }
    }
    return true;
}

// Reads attachment changes and colours of the slots. Times are read before the type is looked at,
// so a timeline of unknown type still has to be well formed, and one without keys is passed over
// uncounted.
bool JsonReader::readSlotTimelines(const Value& slots, std::vector<std::unique_ptr<Timeline>>& out) {
    for (const auto& slotEntry : slots.GetObject()) {
        const std::string slotName(text(slotEntry.name));
        Place place(*this, slotName);
        const int slot = data_->findSlot(slotName);
        if (slot < 0) return fail("unknown slot '" + slotName + "'");
        if (!slotEntry.value.IsObject()) return fail("not an object");
        for (const auto& timelineEntry : slotEntry.value.GetObject()) {
            const std::string_view type = text(timelineEntry.name);
            Place at(*this, type);
            const Value& keys = timelineEntry.value;
            std::vector<float> times;
            if (!readTimes(keys, times)) return false;
            if (times.empty()) continue;
            if (type == "attachment") {
                auto timeline = std::make_unique<SlotAttachmentTimeline>(slot, times.size());
                for (size_t i = 0; i < times.size(); ++i) {
                    Place key(*this, i);
                    std::optional<std::string_view> name;
                    if (!getString(keys[static_cast<rapidjson::SizeType>(i)], "name", name)) return false;
                    // A null or absent name is a valid key and is stored as no attachment; it is
                    // not an error as it would be for an event key.
                    timeline->setFrame(i, times[i], name ? std::optional<std::string>(*name) : std::nullopt);
                }
                out.push_back(std::move(timeline));
                continue;
            }
            // Colour keys: older files "color" / "twoColor" (light colour used), newer "rgba", "rgb",
            // "alpha", "rgba2", "rgb2".
            uint8_t channels = SlotColorTimeline::kRgba;
            const char* field = "color";
            if (type == "twoColor" || type == "rgba2") {
                field = "light";
            } else if (type == "rgb") {
                // "rgb" keys hold colours without alpha. parseColor fills alpha with 1, and the
                // channel mask tells the timeline that just the colour part was keyed.
                channels = SlotColorTimeline::kRgb;
            } else if (type == "rgb2") {
                field = "light";
                channels = SlotColorTimeline::kRgb;
            } else if (type == "alpha") {
                field = "value";
                channels = SlotColorTimeline::kAlpha;
            } else if (type != "color" && type != "rgba") {
                skipped_.add("unknown slot timelines");
                continue;
            }
            auto timeline = std::make_unique<SlotColorTimeline>(slot, times.size(), channels);
            std::vector<float> firstValues(times.size());
            for (size_t i = 0; i < times.size(); ++i) {
                Place key(*this, i);
                const Value& map = keys[static_cast<rapidjson::SizeType>(i)];
                Color4F color;
                // An alpha key is a plain number and not a hex colour, with 1 as the default. The
                // other channels of `color` are passed along, but the mask covers alpha alone.
                if (channels == SlotColorTimeline::kAlpha) {
                    if (!getFloat(map, field, 1, color.a)) return false;
                } else if (!getColor(map, field, Color4F{}, color)) {
                    return false;
                }
                timeline->setFrame(i, times[i], color.r, color.g, color.b, color.a);
                // readCurves needs one value per key to measure the curve by; red is the first
                // channel of a colour key, and alpha the sole one of an alpha key.
                firstValues[i] = channels == SlotColorTimeline::kAlpha ? color.a : color.r;
            }
            if (!readCurves(keys, times, firstValues, timeline->curves())) return false;
            out.push_back(std::move(timeline));
        }
    }
    return true;
}

// Reads vertex offsets, which are nested by skin, slot and attachment. Each level must name
// something that exists. The attachment is looked up in the skin named here, without a fallback to
// the default skin.
bool JsonReader::readDeformTimelines(const Value& skins, bool nested,
                                     std::vector<std::unique_ptr<Timeline>>& out) {
    for (const auto& skinEntry : skins.GetObject()) {
        const std::string skinName(text(skinEntry.name));
        Place place(*this, skinName);
        const Skin* skin = data_->findSkin(skinName);
        if (!skin) return fail("unknown skin '" + skinName + "'");
        if (!skinEntry.value.IsObject()) return fail("not an object");
        for (const auto& slotEntry : skinEntry.value.GetObject()) {
            const std::string slotName(text(slotEntry.name));
            Place at(*this, slotName);
            const int slot = data_->findSlot(slotName);
            if (slot < 0) return fail("unknown slot '" + slotName + "'");
            if (!slotEntry.value.IsObject()) return fail("not an object");
            for (const auto& attachmentEntry : slotEntry.value.GetObject()) {
                const std::string attachmentName(text(attachmentEntry.name));
                Place attachmentPlace(*this, attachmentName);
                const Value* keysValue = &attachmentEntry.value;
                if (nested) {  // newer files: attachment -> { "deform": keys, "sequence": keys }
                    if (!keysValue->IsObject()) return fail("not an object");
                    const auto deform = keysValue->FindMember("deform");
                    // Counts an attachment once if it has members besides "deform", however many
                    // there are. An object without "deform" tolerates none, one with it tolerates
                    // exactly that one.
                    if (keysValue->MemberCount() > (deform == keysValue->MemberEnd() ? 0u : 1u)) {
                        skipped_.add("attachment timelines");
                    }
                    if (deform == keysValue->MemberEnd()) continue;
                    keysValue = &deform->value;
                }
                const Value& keys = *keysValue;
                const Attachment* attachment = skin->find(slot, attachmentName);
                if (!attachment) return fail("unknown attachment '" + attachmentName + "'");
                std::vector<float> times;
                if (!readTimes(keys, times)) return false;
                // Null for regions and points. Their keys are counted as not applied after the
                // times were checked, so a broken time still fails the read.
                const VertexAttachment* vertexAttachment = attachment->asVertexAttachment();
                if (!vertexAttachment) {  // a region or point has no vertices to move
                    skipped_.add("deform timelines of attachments without vertices");
                    continue;
                }
                if (times.empty()) continue;
                // Counted in floats, not vertices. A plain set of 4 vertices has 8, and a weighted
                // one has 2 for each bone entry, so it can have many more.
                const size_t length = vertexAttachment->vertexSet().deformLength();
                auto timeline = std::make_unique<DeformTimeline>(slot, vertexAttachment, times.size());
                for (size_t i = 0; i < times.size(); ++i) {
                    Place key(*this, i);
                    const Value& map = keys[static_cast<rapidjson::SizeType>(i)];
                    int start = 0;
                    if (!getInt(map, "offset", 0, start)) return false;
                    std::vector<float> offsets;
                    const auto vertices = map.FindMember("vertices");
                    if (vertices != map.MemberEnd()) {
                        if (!vertices->value.IsArray()) return fail("'vertices' is not an array");
                        // `start` is tested first so that the subtraction cannot wrap around. With
                        // a length of 8 and a start of 6, two values fit and a third fails.
                        if (start < 0 || static_cast<size_t>(start) > length ||
                            vertices->value.Size() > length - static_cast<size_t>(start)) {
                            return fail("deform runs past the attachment's vertices");
                        }
                        offsets.reserve(vertices->value.Size());
                        for (const Value& value : vertices->value.GetArray()) {
                            float number;
                            if (!asFloat(value, number)) return fail("a vertex offset is not a number");
                            offsets.push_back(number * scale_);
                        }
                    }
                    // A key without "vertices" has not had its start checked above, so a negative
                    // one is raised to 0 before the cast. Its list of offsets is then empty.
                    timeline->setFrame(i, times[i], static_cast<size_t>(std::max(start, 0)),
                                       std::move(offsets));
                }
                // Deform curves run from 0 to 1 in every layout.
                const int major = majorVersion_;
                majorVersion_ = 3;
                const bool ok =
                    readCurves(keys, times, std::vector<float>(times.size(), 0.0f), timeline->curves());
                majorVersion_ = major;
                if (!ok) return false;
                out.push_back(std::move(timeline));
            }
        }
    }
    return true;
}

// Finds the constraint for each name and hands its keys on. The ik and transform kinds have the
// key array directly under the name, while a path constraint has one more level that separates
// position, spacing and mix.
bool JsonReader::readConstraintTimelines(std::string_view kind, const Value& map,
                                         std::vector<std::unique_ptr<Timeline>>& out) {
    using Kind = ConstraintTimeline::Kind;
    for (const auto& entry : map.GetObject()) {
        const std::string name(text(entry.name));
        Place place(*this, name);
        const int constraint = findConstraint(kind, name);
        if (constraint < 0) return fail("unknown " + std::string(kind) + " constraint '" + name + "'");
        if (kind != "path") {
            if (!readConstraintKeys(kind == "ik" ? Kind::Ik : Kind::Transform, constraint, entry.value, out))
                return false;
            continue;
        }
        if (!entry.value.IsObject()) return fail("not an object");
        for (const auto& timeline : entry.value.GetObject()) {
            const std::string_view type = text(timeline.name);
            Place at(*this, type);
            if (type == "position" || type == "spacing" || type == "mix") {
                const Kind pathKind = type == "position"  ? Kind::PathPosition
                                      : type == "spacing" ? Kind::PathSpacing
                                                          : Kind::PathMix;
                if (!readConstraintKeys(pathKind, constraint, timeline.value, out)) return false;
            } else {
                float ignored = 0;
                if (!skippedLastTime(timeline.value, 0, ignored)) return false;
                skipped_.add("unknown path timelines");
            }
        }
    }
    return true;
}

// Reads the keys of one constraint timeline of whatever kind. The kind selects a table of member
// names with their defaults, and one loop then serves all kinds. A member left out of a key takes
// the default from the table, not the constraint's setup value.
bool JsonReader::readConstraintKeys(ConstraintTimeline::Kind kind, int constraint, const Value& keys,
                                    std::vector<std::unique_ptr<Timeline>>& out) {
    using Kind = ConstraintTimeline::Kind;
    std::vector<float> times;
    if (!readTimes(keys, times)) return false;
    if (times.empty()) return true;
    struct Field {
        const char* name;
        float fallback;
    };
    // Path position and spacing are in skeleton units unless the constraint measures them in fractions.
    float unit = 1;
    const Field* fields = nullptr;
    static constexpr Field kIk[] = {{"mix", 1}, {"softness", 0}};
    static constexpr Field kTransform[] = {
        {"rotateMix", 1}, {"translateMix", 1}, {"scaleMix", 1}, {"shearMix", 1}};
    static constexpr Field kPosition[] = {{"position", 0}};
    static constexpr Field kSpacing[] = {{"spacing", 0}};
    static constexpr Field kPathMix[] = {{"rotateMix", 1}, {"translateMix", 1}};
    // Relies on the path kinds coming last in ConstraintTimeline::Kind, from PathPosition on. For
    // the other two kinds `constraint` indexes a different list, so the path list must not be
    // touched.
    const auto* path =
        kind >= Kind::PathPosition ? &data_->pathConstraints()[static_cast<size_t>(constraint)] : nullptr;
    switch (kind) {
        case Kind::Ik:
            fields = kIk;
            break;
        case Kind::Transform:
            fields = kTransform;
            break;
        case Kind::PathPosition:
            fields = kPosition;
            // Follows the same rule as readPath, so keyed and setup positions are in the same
            // units.
            if (path->positionMode == PathPositionMode::Fixed) unit = scale_;
            break;
        case Kind::PathSpacing:
            fields = kSpacing;
            if (path->spacingMode != PathSpacingMode::Percent) unit = scale_;
            break;
        case Kind::PathMix:
            fields = kPathMix;
            break;
    }
    // The loop below reads this many entries from the table and writes as many values, so the
    // count has to match the kind's table and must not exceed 4.
    const size_t count = ConstraintTimeline::valueCount(kind);
    auto timeline = std::make_unique<ConstraintTimeline>(kind, constraint, times.size());
    std::vector<float> firstValues(times.size());
    for (size_t i = 0; i < times.size(); ++i) {
        Place at(*this, i);
        const Value& map = keys[static_cast<rapidjson::SizeType>(i)];
        float values[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < count; ++k) {
            if (!getFloat(map, fields[k].name, fields[k].fallback, values[k])) return false;
        }
        // `unit` differs from 1 for path position and spacing alone, and these have a single
        // value. For the mixes it leaves the first value as it is.
        values[0] *= unit;
        // The second value of an ik key is the softness, a distance; the mix before it is a
        // fraction.
        if (kind == Kind::Ik) values[1] *= scale_;
        IkSwitches switches;
        bool bendPositive = true;
        // Other kinds skip these members and pass on the default switches, as setFrame takes them
        // for every kind.
        if (kind == Kind::Ik && (!getBool(map, "bendPositive", true, bendPositive) ||
                                 !getBool(map, "compress", false, switches.compress) ||
                                 !getBool(map, "stretch", false, switches.stretch))) {
            return false;
        }
        switches.bendDirection = bendPositive ? 1 : -1;
        timeline->setFrame(i, times[i], values, switches);
        firstValues[i] = values[0];
    }
    if (!readCurves(keys, times, firstValues, timeline->curves())) return false;
    out.push_back(std::move(timeline));
    return true;
}

// Reads the draw order keys. A key lists the slots that move, each with an offset from its index;
// the offsets become places in the order. The moves are checked here for range, repeats and
// collisions.
bool JsonReader::readDrawOrder(const Value& keys, std::vector<std::unique_ptr<Timeline>>& out) {
    std::vector<float> times;
    if (!readTimes(keys, times)) return false;
    if (times.empty()) return true;
    const int slotCount = static_cast<int>(data_->slots().size());
    auto timeline = std::make_unique<DrawOrderTimeline>(times.size());
    std::vector<bool> placeTaken;
    for (size_t i = 0; i < times.size(); ++i) {
        Place at(*this, i);
        const Value& map = keys[static_cast<rapidjson::SizeType>(i)];
        const auto offsets = map.FindMember("offsets");
        // A key without offsets is stored as nullopt, which stays distinct from a key with an
        // empty list of moves.
        if (offsets == map.MemberEnd() || offsets->value.IsNull()) {
            timeline->setFrame(i, times[i], std::nullopt);
            continue;
        }
        if (!offsets->value.IsArray()) return fail("'offsets' is not an array");
        std::vector<DrawOrderTimeline::Move> moves;
        moves.reserve(offsets->value.Size());
        for (const Value& entry : offsets->value.GetArray()) {
            if (!entry.IsObject()) return fail("offset is not an object");
            std::optional<std::string_view> slotName;
            int offset = 0;
            if (!getString(entry, "slot", slotName) || !getInt(entry, "offset", 0, offset)) return false;
            if (!slotName) return fail("offset without slot");
            const int slot = data_->findSlot(*slotName);
            if (slot < 0) return fail("unknown slot '" + std::string(*slotName) + "'");
            // Added in long long because a large offset could overflow an int before the range
            // test sees it. Slot 3 with offset -2 goes to place 1.
            const long long place = static_cast<long long>(slot) + offset;
            if (place < 0 || place >= slotCount)
                return fail("draw order offset moves a slot out of the order");
            moves.push_back({slot, static_cast<int>(place)});
        }
        // Sorting by slot puts repeated slots next to each other, so comparing neighbours below is
        // enough to find them.
        std::sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) { return a.slot < b.slot; });
        placeTaken.assign(static_cast<size_t>(slotCount), false);
        for (size_t k = 0; k < moves.size(); ++k) {
            if (k > 0 && moves[k].slot == moves[k - 1].slot) return fail("a slot moves twice");
            // With 5 slots, slot 0 moving by 2 and slot 4 moving by -2 both land on place 2, which
            // is refused.
            if (placeTaken[static_cast<size_t>(moves[k].place)]) return fail("two slots move to one place");
            placeTaken[static_cast<size_t>(moves[k].place)] = true;
        }
        timeline->setFrame(i, times[i], std::move(moves));
    }
    out.push_back(std::move(timeline));
    return true;
}

// Reads the event keys. A key must name a defined event and starts from that event's setup values;
// the members it gives replace them one by one.
bool JsonReader::readEventKeys(const Value& keys, std::vector<std::unique_ptr<Timeline>>& out) {
    std::vector<float> times;
    if (!readTimes(keys, times)) return false;
    if (times.empty()) return true;
    auto timeline = std::make_unique<EventTimeline>(times.size());
    for (size_t i = 0; i < times.size(); ++i) {
        Place at(*this, i);
        const Value& map = keys[static_cast<rapidjson::SizeType>(i)];
        std::optional<std::string_view> name, string;
        if (!getString(map, "name", name)) return false;
        if (!name) return fail("event key without name");
        const EventData* event = data_->findEvent(*name);
        if (!event) return fail("unknown event '" + std::string(*name) + "'");
        EventKey key;
        key.time = times[i];
        // Points into the event list of the data. That list is complete by now, since growing it
        // could move the events and leave this pointer dangling.
        key.data = event;
        // The event's own values are the fallbacks: if "step" is set up with int 3, a key without
        // "int" fires with 3, and one with "int": 5 fires with 5.
        if (!getInt(map, "int", event->intValue, key.intValue) ||
            !getFloat(map, "float", event->floatValue, key.floatValue) || !getString(map, "string", string) ||
            !getFloat(map, "volume", event->volume, key.volume) ||
            !getFloat(map, "balance", event->balance, key.balance)) {
            return false;
        }
        key.stringValue = string ? std::string(*string) : event->stringValue;
        timeline->setFrame(i, std::move(key));
    }
    out.push_back(std::move(timeline));
    return true;
}

}  // namespace

// Makes a new reader for each call, so no error, place or waiting mesh carries over from an
// earlier file. Returns null on failure, with the message in `error` if one was passed.
std::shared_ptr<const SkeletonData> readSkeletonJson(std::string_view json, std::string_view fileName,
                                                     const Atlas* atlas, float scale, std::string* error,
                                                     std::vector<std::string>* missingRegions) {
    return JsonReader(fileName, atlas, scale, missingRegions).read(json, error);
}

}  // namespace engine
