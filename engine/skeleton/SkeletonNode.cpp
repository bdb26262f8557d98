// Depends on: scene/Node, render/Texture (the texture cache), skeleton runtime, log, context (trace).
#include "engine/skeleton/SkeletonNode.h"

#include "engine/context/Context.h"
#include "engine/log/Log.h"
#include "engine/log/TraceKinds.h"
#include "engine/skeleton/SkeletonLoader.h"

namespace engine {

namespace {

// Puts a skeleton into the scene graph as a node. update() advances the tracks, writes them into
// the skeleton and recomputes world transforms; draw() turns that pose into runs of triangles,
// moves them to world space and hands them to the draw list with their page's texture. data_,
// skeleton_ and state_ are filled together in initWithData(), so a null one marks a node without a
// loaded file, and the methods fall back to a placeholder, an empty result or no action. Calls
// that change tracks are also reported to a listening trace.
BlendFunc blendFor(SlotBlend blend, bool premultiplied) {
    switch (blend) {
        case SlotBlend::Normal:
            return premultiplied ? BlendFunc::PREMULTIPLIED : BlendFunc::ALPHA;
        case SlotBlend::Additive:
            // With One/One the alpha does not weigh the source, so fading a premultiplied part
            // works only because draw() has already scaled the vertex colour by its alpha.
            return premultiplied ? BlendFunc{BlendFactor::One, BlendFactor::One} : BlendFunc::ADDITIVE;
        case SlotBlend::Multiply:
            // The result is src * dst + dst * (1 - srcAlpha): an opaque 0.5 over 0.8 gives 0.4.
            return {BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha};
        case SlotBlend::Screen:
            // The result is src + dst * (1 - src), so 0.5 over 0.5 gives 0.75 and the sum never
            // passes 1.
            return {BlendFactor::One, BlendFactor::OneMinusSrcColor};
    }
    return BlendFunc::ALPHA;
}

// getAnimations() returns a reference, so the empty list must outlive the call.
const std::vector<std::unique_ptr<Animation>> kNoAnimations;

// What a node whose files did not load shows and can be touched by, in its own space: the missing
// picture's checkerboard, centred on the skeleton's origin.
const Rect kPlaceholderBox{-32, -32, 64, 64};

// Returned by value so that addAnimation() can append its delay before recording. A null entry
// adds found=false; a successful call carries no such field.
TraceEvent clipEvent(std::string_view kind, const std::string& node, int track, const std::string& clip,
                     bool loop, const TrackEntry* entry) {
    TraceEvent event =
        TraceEvent(kind).add("node", node).add("track", track).add("clip", clip).add("loop", loop);
    if (!entry) event.add("found", false);
    return event;
}

}  // namespace

SkeletonNode* SkeletonNode::createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                           float scale) {
    // A failed load passes null on and still yields a node, so the result can be used without a
    // test.
    SkeletonNode* node = createWithData(skeletonDataCache().load(jsonFile, atlasFile, scale));
    node->file_ = jsonFile;
    return node;
}

const std::string& SkeletonNode::traceLabel() const {
    // file_ is filled by createWithFile() alone; an unnamed node made from data has an empty
    // label.
    return getName().empty() ? file_ : getName();
}

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data) {
    auto* node = new SkeletonNode();
    node->initWithData(std::move(data));
    node->autorelease();
    return node;
}

bool SkeletonNode::initWithData(std::shared_ptr<const SkeletonData> data) {
    if (!Node::init()) return false;
    // Scheduled before the data is tested, so a node without data is updated too; update() returns
    // at once for it.
    scheduleUpdate();
    if (!data) {
        // The scene goes on with the placeholder in the skeleton's place, so a child can still find it.
        missingPicture();
        // A failed load still counts as a successful init; isLoaded() tells the two apart.
        return true;
    }
    // Moved into the member first: from here on the parameter is empty, and the skeleton and the
    // state must be built from data_.
    data_ = std::move(data);
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
    // Keeps the order of data_->pages(), because draw() uses one page number for pages_,
    // pagesPremultiplied() and pageSizes().
    for (const std::string& picture : data_->pages()) pages_.emplace_back(textureCache().addImage(picture));
    return true;
}

TrackEntry* SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    if (!state_) {
        logError("setAnimation '%s': the skeleton did not load", name.c_str());
    }
    TrackEntry* entry = state_ ? state_->setAnimation(track, name, loop) : nullptr;
    // The event is built only when a trace listens. A call that set nothing is recorded as well,
    // with found=false.
    if (Trace* trace = Context::listeningTrace())
        trace->record(clipEvent(trace::kSkeletonSet, traceLabel(), track, name, loop, entry));
    return entry;
}

TrackEntry* SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!state_) {
        logError("addAnimation '%s': the skeleton did not load", name.c_str());
    }
    TrackEntry* entry = state_ ? state_->addAnimation(track, name, loop, delay) : nullptr;
    if (Trace* trace = Context::listeningTrace())
        trace->record(
            clipEvent(trace::kSkeletonQueue, traceLabel(), track, name, loop, entry).add("delay", delay));
    return entry;
}

void SkeletonNode::clearTracks() {
    if (state_) state_->clearTracks();
    if (Trace* trace = Context::listeningTrace())
        trace->record(TraceEvent(trace::kSkeletonClear).add("node", traceLabel()));
}

void SkeletonNode::clearTrack(int track) {
    if (state_) state_->clearTrack(track);
    if (Trace* trace = Context::listeningTrace())
        trace->record(TraceEvent(trace::kSkeletonClear).add("node", traceLabel()).add("track", track));
}

TrackEntry* SkeletonNode::getCurrent(int track) const {
    return state_ ? state_->getCurrent(track) : nullptr;
}

void SkeletonNode::setTimeScale(float scale) {
    if (state_) state_->setTimeScale(scale);
}

float SkeletonNode::getTimeScale() const {
    return state_ ? state_->timeScale() : 1.0f;
}

const std::vector<std::unique_ptr<Animation>>& SkeletonNode::getAnimations() const {
    return data_ ? data_->animations() : kNoAnimations;
}

const Animation* SkeletonNode::findAnimation(const std::string& name) const {
    return data_ ? data_->findAnimation(name) : nullptr;
}

void SkeletonNode::afterPoseChange() {
    // Resetting bones changes their local values only; without this step, world positions read
    // before the next update() would still belong to the old pose.
    if (skeleton_) skeleton_->updateWorldTransform();
}

void SkeletonNode::setToSetupPose() {
    if (!skeleton_) return;
    skeleton_->setToSetupPose();
    afterPoseChange();
}

void SkeletonNode::setBonesToSetupPose() {
    if (!skeleton_) return;
    skeleton_->setBonesToSetupPose();
    afterPoseChange();
}

void SkeletonNode::setSlotsToSetupPose() {
    // Colours, attachments and draw order do not move bones, so no world transforms are recomputed
    // here.
    if (skeleton_) skeleton_->setSlotsToSetupPose();
}

Bone* SkeletonNode::findBone(const std::string& name) const {
    return skeleton_ ? skeleton_->findBone(name) : nullptr;
}

Slot* SkeletonNode::findSlot(const std::string& name) const {
    return skeleton_ ? skeleton_->findSlot(name) : nullptr;
}

bool SkeletonNode::setSkin(const std::string& name) {
    return skeleton_ && skeleton_->setSkin(name);
}

bool SkeletonNode::setAttachment(const std::string& slotName, const std::string& attachmentKey) {
    return skeleton_ && skeleton_->setAttachment(slotName, attachmentKey);
}

std::optional<Rect> SkeletonNode::getSkeletonBounds() const {
    // Nothing is returned in two cases: no skeleton, or a pose that shows nothing.
    // getBoundingBox() tests skeleton_ first to tell them apart.
    return skeleton_ ? skeletonBounds(*skeleton_) : std::nullopt;
}

const Texture* SkeletonNode::missingPicture() {
    // Made once and held by the node, so the raw pointer returned stays valid for later draws.
    if (!placeholder_) placeholder_ = Texture::createPlaceholder("skeleton placeholder");
    return placeholder_.get();
}

Rect SkeletonNode::getBoundingBox() const {
    if (!skeleton_) return getNodeToParentTransform().applyToRect(kPlaceholderBox);
    const auto bounds = getSkeletonBounds();
    // The position is already in the parent's space, so it takes no transform.
    if (!bounds) return Rect(getPosition(), Size());
    return getNodeToParentTransform().applyToRect(*bounds);
}

void SkeletonNode::logAnimations() const {
    for (const auto& animation : getAnimations()) {
        log("%s,%f", animation->name().c_str(), static_cast<double>(animation->duration()));
    }
}

void SkeletonNode::logSlots() const {
    if (!data_) return;
    for (const SlotData& slot : data_->slots()) log("%s", slot.name.c_str());
}

void SkeletonNode::logBones() const {
    if (!data_) return;
    for (const BoneData& bone : data_->bones()) log("%s", bone.name.c_str());
}

void SkeletonNode::update(float dt) {
    // Testing state_ covers skeleton_ too, since both are created together.
    if (!state_) return;
    // The order matters: time moves first, then the tracks write the local pose, then world
    // transforms are derived from it. Any other order would draw a pose that lags behind the
    // tracks.
    state_->update(dt);
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

void SkeletonNode::drawPlaceholder(DrawList& list, const AffineTransform& nodeToWorld) {
    const Color4B color = displayColor();
    const float left = kPlaceholderBox.getMinX(), right = kPlaceholderBox.getMaxX();
    const float bottom = kPlaceholderBox.getMinY(), top = kPlaceholderBox.getMaxY();
    // Corners go bottom left, bottom right, top left, top right. v is 1 at the bottom, because y
    // points up while the picture's v runs down.
    const Vertex corners[4] = {{nodeToWorld.apply({left, bottom}), {0, 1}, color},
                               {nodeToWorld.apply({right, bottom}), {1, 1}, color},
                               {nodeToWorld.apply({left, top}), {0, 0}, color},
                               {nodeToWorld.apply({right, top}), {1, 0}, color}};
    // Uses placeholder_ directly, relying on initWithData() having called missingPicture() when
    // there was no data.
    list.addQuad(placeholder_.get(), BlendFunc::ALPHA, corners, getGlobalZOrder());
}

void SkeletonNode::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    if (getOpacity() == 0) return;
    if (!skeleton_) {
        drawPlaceholder(list, nodeToWorld);
        return;
    }
    const Color4B node = displayColor();
    const Color4F tint{node.r / 255.0f, node.g / 255.0f, node.b / 255.0f, node.a / 255.0f};
    buildSkeletonGeometry(*skeleton_, tint, geometry_);
    for (const SkeletonDrawRun& run : geometry_.runs) {
        const size_t page = static_cast<size_t>(run.page);
        // Guards the three page lookups below; a negative or too large page number falls back to
        // the checkerboard.
        const bool paged = run.page >= 0 && page < pages_.size();
        // Parts whose picture the atlas lacks show the checkerboard in their own shape.
        const Texture* texture = paged ? pages_[page].get() : missingPicture();
        const bool premultiplied = paged && data_->pagesPremultiplied()[page];
        // The 1 x 1 size keeps the checkerboard out of the pixel uv case, so its uvs pass through
        // unchanged.
        const Size pageSize = paged ? data_->pageSizes()[page] : Size(1, 1);
        // Pages of unknown size carry pixel uvs: the picture's size decides.
        const bool pixelUvs = pageSize.width <= 0 || pageSize.height <= 0;
        // A pixel u of 64 on a picture 256 wide becomes 0.25. The lower bound of 1 avoids a
        // division by zero.
        const float toU = pixelUvs ? 1.0f / static_cast<float>(std::max(1, texture->pixelsWide())) : 1.0f;
        const float toV = pixelUvs ? 1.0f / static_cast<float>(std::max(1, texture->pixelsHigh())) : 1.0f;
        // Works on a copy of this run's vertices, leaving geometry_ in node space. Since only the
        // run's vertices are passed on, its indices must count from the run's first vertex, not
        // from the start of geometry_.
        worldVertices_.assign(geometry_.vertices.begin() + run.firstVertex,
                              geometry_.vertices.begin() + run.firstVertex + run.vertexCount);
        for (Vertex& vertex : worldVertices_) {
            vertex.position = nodeToWorld.apply(vertex.position);
            vertex.uv = {vertex.uv.x * toU, vertex.uv.y * toV};
            // A premultiplied page has alpha already multiplied into its colours, so the vertex
            // colour must match or faded parts come out too bright. Red 200 at alpha 128 becomes
            // 100; adding 0.5 rounds to nearest, and alpha itself stays.
            if (premultiplied) {
                const float alpha = vertex.color.a / 255.0f;
                vertex.color.r = static_cast<uint8_t>(vertex.color.r * alpha + 0.5f);
                vertex.color.g = static_cast<uint8_t>(vertex.color.g * alpha + 0.5f);
                vertex.color.b = static_cast<uint8_t>(vertex.color.b * alpha + 0.5f);
            }
        }
        list.addTriangles(
            texture, blendFor(run.blend, premultiplied), worldVertices_,
            std::span<const uint16_t>(geometry_.indices.data() + run.firstIndex, run.indexCount),
            getGlobalZOrder());
    }
}

}  // namespace engine
