/*
 * Sets up layers and scenes at the window's size and draws a colour layer as one untextured quad.
 * The size is read from the scene host at creation, so a current context must exist by then.
 */
#include "engine/scene/Layer.h"

#include "engine/context/Context.h"
#include "engine/scene/SceneHost.h"

namespace engine {

namespace {
void makeWindowSized(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    node.setContentSize(context().sceneHost().getWinSize());
}
}  // namespace

Layer* Layer::create() {
    return createObject<Layer>();
}
bool Layer::init() {
    makeWindowSized(*this);
    return true;
}

Scene* Scene::create() {
    return createObject<Scene>();
}
bool Scene::init() {
    makeWindowSized(*this);
    return true;
}

ColorLayer* ColorLayer::create(Color4B color) {
    const Size size = context().sceneHost().getWinSize();
    return create(color, size.width, size.height);
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    auto* layer = new ColorLayer();
    if (!layer->initWithColor(color, width, height)) {
        // A failed layer gives up its creation reference here; a good one hands it to the pool, so
        // a caller who keeps the layer must retain it.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ColorLayer::init() {
    return initWithColor({0, 0, 0, 0}, 0, 0);
}

bool ColorLayer::initWithColor(Color4B color, float width, float height) {
    // Must come first: it sets the window's size, which the size given here then replaces.
    Layer::init();
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void ColorLayer::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    const Size size = getContentSize();
    if (getOpacity() == 0 || size.width <= 0 || size.height <= 0) return;
    const Color4B color = displayColor();
    // Corners follow addQuad's order. Texture v runs down, so the bottom corners have v = 1.
    const Vertex corners[4] = {{nodeToWorld.apply({0, 0}), {0, 1}, color},
                               {nodeToWorld.apply({size.width, 0}), {1, 1}, color},
                               {nodeToWorld.apply({0, size.height}), {0, 0}, color},
                               {nodeToWorld.apply({size.width, size.height}), {1, 0}, color}};
    list.addQuad(nullptr, BlendFunc::ALPHA, corners, getGlobalZOrder());
}

}  // namespace engine
