// Depends on: render/Sprite, input (EventDispatcher, TouchListener), context.
#include "engine/render/Menu.h"

#include "engine/context/Context.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Listeners.h"
#include "engine/render/Create.h"

namespace engine {

// Turns touches into button presses. A menu's touch listener passes each touch point to
// itemForTouch, and select moves the highlight to the item found there; when the touch ends, the
// highlight is dropped first and the item is activated if the finger is still on it. Picture items
// hold up to three sprites as children, and a change of sprite or state ends in updateShown, which
// leaves one of them visible. The listener is registered when the menu enters the scene and holds
// a raw pointer to the menu, so the destructor unregisters it. The tree walk here counts a null
// node as visible.
bool isVisibleInTree(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// --- MenuItem -------------------------------------------------------------------------------------

bool MenuItem::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the callback may remove the item from its menu
    // Runs a copy, because the callback may call setCallback on this item and so destroy the
    // stored function while it is still running.
    Callback callback = callback_;
    callback(this);
}

bool MenuItem::containsWorldPoint(Vec2 world) const {
    Vec2 local;
    if (!convertToNodeSpaceChecked(world, local)) return false;
    const Size size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

// --- MenuItemImage --------------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     Callback callback) {
    return create(normalImage, selectedImage, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, Callback callback) {
    Sprite* normal = Sprite::create(normalImage);
    Sprite* selected = selectedImage.empty() ? nullptr : Sprite::create(selectedImage);
    Sprite* disabled = disabledImage.empty() ? nullptr : Sprite::create(disabledImage);
    return createWithSprites(normal, selected, disabled, std::move(callback));
}

MenuItemImage* MenuItemImage::createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                                Callback callback) {
    auto* item = new MenuItemImage();
    return detail::finishCreate(item, item->initWithSprites(normal, selected, disabled, std::move(callback)));
}

// A null normal sprite fails before anything is changed. The other two may be null, and
// updateShown then falls back to the normal one.
bool MenuItemImage::initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback) {
    if (!normal) return false;
    MenuItem::init();
    setCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The slot is a reference to one of the three members, so it already holds the new sprite when
// updateShown compares the pointers. The old child is removed while the slot still names it.
// Anchor and position at (0, 0) line the picture up with the item's box.
void MenuItemImage::replace(Sprite*& slot, Sprite* sprite) {
    if (slot == sprite) return;
    if (slot) removeChild(slot, true);
    slot = sprite;
    if (sprite) {
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(0, 0);
        addChild(sprite);
    }
    updateShown();
}

// The normal picture alone sets the touch box. Removing it with null keeps the last size.
void MenuItemImage::setNormalImage(Sprite* sprite) {
    replace(normal_, sprite);
    if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemImage::setSelectedImage(Sprite* sprite) {
    replace(selected_, sprite);
}
void MenuItemImage::setDisabledImage(Sprite* sprite) {
    replace(disabled_, sprite);
}
void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    setNormalImage(Sprite::createWithSpriteFrame(frame));
}
void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(Sprite::createWithSpriteFrame(frame));
}
void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateShown();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateShown();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateShown();
}

// Disabled wins over selected: a disabled item under the finger shows its disabled picture, or the
// normal one if it has none.
void MenuItemImage::updateShown() {
    Sprite* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && selected_)
        shown = selected_;
    for (Sprite* sprite : {normal_, selected_, disabled_}) {
        if (sprite) sprite->setVisible(sprite == shown);
    }
}

// --- Menu -----------------------------------------------------------------------------------------

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->init()) return detail::finishCreate(menu, false);
    for (MenuItem* item : items) {
        if (item) menu->addChild(item);
    }
    return detail::finishCreate(menu, true);
}

bool Menu::init() {
    setAnchorPoint({0, 0});
    listener_ = TouchListener::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch->getLocation()); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch->getLocation()); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch->getLocation()); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    return true;
}

Menu::~Menu() {
    if (listener_) {
        if (listener_->isRegistered()) {
            // At shutdown the context may be gone before the menu, hence the lookup that can give
            // null.
            if (Context* current = Context::currentOrNull()) current->events().removeEventListener(listener_);
        }
        listener_->release();
    }
}

void Menu::onEnter() {
    Node::onEnter();
    // onExit leaves the listener registered, so a menu that enters again must not add it twice.
    if (listener_ && !listener_->isRegistered()) {
        context().events().addEventListenerWithSceneGraphPriority(listener_, this);
    }
}

void Menu::onExit() {
    touchCancelled();
    Node::onExit();
}

MenuItem* Menu::itemForTouch(Vec2 world) const {
    if (!enabled_ || !isVisibleInTree(this)) return nullptr;
    const std::vector<Node*>& children = getChildren();
    // Walks from the last child to the first, so that the topmost item wins. A hidden or disabled
    // item does not block the point; the search goes on to the items beneath it.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Moves within one item stop here, so selected() and unselected() run once per change and not
    // once per move.
    if (selected_.get() == item) return;
    if (selected_) selected_->unselected();
    selected_.reset(item);
    if (selected_) selected_->selected();
}

bool Menu::touchBegan(Vec2 world) {
    MenuItem* item = itemForTouch(world);
    if (!item) return false;
    select(item);
    return true;
}

void Menu::touchMoved(Vec2 world) {
    // A finger that slides from one item to another moves the highlight along, and off all items
    // it clears it; the item under the finger at the end is the one activated.
    select(itemForTouch(world));
}

void Menu::touchEnded(Vec2 world) {
    // Holds the item, since select(nullptr) drops the menu's own reference. The second hit test
    // matters as well: the item may have been hidden, disabled or moved since the last move event.
    RefPtr<MenuItem> item = selected_;
    select(nullptr);
    if (item && item.get() == itemForTouch(world)) item->activate();
}

void Menu::touchCancelled() {
    select(nullptr);
}

}  // namespace engine
