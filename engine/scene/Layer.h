// Layers and scenes: window-sized nodes placed by their lower-left corner that scale and rotate about
// their anchor (the window centre by default). A colour layer fills its size with a colour.
// Depends on: scene/Node.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

// The root of a scene graph; the scene manager runs one at a time.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

class ColorLayer : public Layer {
public:
    // A window-sized layer of the colour.
    static ColorLayer* create(Color4B color);
    // A layer of the colour and size.
    static ColorLayer* create(Color4B color, float width, float height);
    bool init() override;
    bool initWithColor(Color4B color, float width, float height);
    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;
};

}  // namespace engine
