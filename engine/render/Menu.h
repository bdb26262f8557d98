// Button menus of picture items. A menu is a node whose children are items; it claims a touch that
// begins on an item (and keeps it from the listeners below), shows the item's selected picture while
// the finger is on it, and activates the item when the touch ends on it. An item can be hit only when
// it and all its ancestors are visible, it and the menu are enabled, and the touch lies in its box in
// its own space (an item of scale 0 is never hit). Activation calls the item's callback with the item.
// Depends on: render/Sprite, input (touch listener with scene-graph priority).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

class TouchListener;

class MenuItem : public Node {
public:
    // Called with the item as sender.
    using Callback = std::function<void(Ref* sender)>;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Calls the callback when the item is enabled.
    virtual void activate();
    // The finger came onto / left the item.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // True when the world point lies in the item's box (edges included) in its own space.
    bool containsWorldPoint(Vec2 world) const;

    bool init() override;

protected:
    MenuItem() = default;
    ~MenuItem() override = default;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemImage : public MenuItem {
public:
    // An item of the pictures (asset files; an empty selected or disabled name: none); placeholders
    // for pictures that cannot be loaded.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Callback callback = {});
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, Callback callback);
    // An item of sprites (retained as children); null normal sprite: null.
    static MenuItemImage* createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled = nullptr,
                                            Callback callback = {});

    // Replace a picture (the sprite becomes a child; null removes it; the normal one sets the size).
    void setNormalImage(Sprite* sprite);
    void setSelectedImage(Sprite* sprite);
    void setDisabledImage(Sprite* sprite);
    // Replace a picture by a frame (a new sprite of it).
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    Sprite* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    bool initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback);

protected:
    MenuItemImage() = default;
    ~MenuItemImage() override = default;

private:
    void replace(Sprite*& slot, Sprite* sprite);
    void updateShown();

    Sprite* normal_ = nullptr;  // children of the item
    Sprite* selected_ = nullptr;
    Sprite* disabled_ = nullptr;
};

class Menu : public Node {
public:
    // A menu at (0, 0) holding the items (nulls skipped), each added as a child at z 0.
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    // Switches the whole menu: a disabled menu claims no touch and activates nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item that holds the touch, or null.
    MenuItem* getSelectedItem() const { return selected_.get(); }
    // The topmost item a world point would hit (same rules as a touch), or null.
    MenuItem* itemForTouch(Vec2 world) const;

    bool init() override;
    void onEnter() override;
    void onExit() override;

protected:
    Menu() = default;
    ~Menu() override;

private:
    bool touchBegan(Vec2 world);
    void touchMoved(Vec2 world);
    void touchEnded(Vec2 world);
    void touchCancelled();
    void select(MenuItem* item);

    TouchListener* listener_ = nullptr;  // retained
    RefPtr<MenuItem> selected_;          // held: the game may remove it while the finger is on it
    bool enabled_ = true;
};

// True when the node and every ancestor is visible.
bool isVisibleInTree(const Node* node);

}  // namespace engine
