// Menus on the harness: which touches hit an item, what the menu claims, and when items activate.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/context/Context.h"
#include "engine/harness/Harness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Listeners.h"
#include "engine/render/Render.h"

namespace engine::rendertest {
namespace {

// Taps, holds and drags on a menu with a single image item, and watches two outcomes. The item's
// callback records its sender in senders_, which shows activation, while a listener below the menu
// counts in touchesBelow_ the touches the menu did not claim. The pictures are 160 by 80 and the
// item is centred on (300, 300), so it covers x 220 to 380 and y 260 to 340; the touch points in
// the tests are chosen against those edges.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::create();
        // A listener under the menu records the touches that reach it.
        Node* below = Node::create();
        // At z -1 this node lies under the menu, so its listener is offered a touch after the menu
        // has had its chance.
        scene_->addChild(below, -1);
        auto* listener = TouchListener::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBelow_;
            return true;
        };
        harness_.engine().events().addEventListenerWithSceneGraphPriority(listener, below);
        item_ = MenuItemImage::createWithSprites(picture(kItemNormal), picture(kItemSelected), nullptr,
                                                 [this](Ref* sender) { senders_.push_back(sender); });
        item_->setTag(8988);
        item_->setPosition(300, 300);
        menu_ = Menu::create({item_});
        scene_->addChild(menu_);
        harness_.runScene(scene_);
        harness_.advanceFrames(1);
    }
    static Sprite* picture(Color4B color) {
        return Sprite::createWithTexture(Texture::createWithImage(solidImage(160, 80, color)));
    }

    testing::Harness harness_;
    Scene* scene_ = nullptr;
    Menu* menu_ = nullptr;
    MenuItemImage* item_ = nullptr;
    std::vector<Ref*> senders_;
    int touchesBelow_ = 0;
};

TEST_F(MenuTest, TapOnAnItemActivatesItWithTheItemAsSenderAndSwallowsTheTouch) {
    harness_.tap({300 + 79, 300 - 39});  // inside, near a corner
    ASSERT_EQ(senders_.size(), 1u);
    EXPECT_EQ(senders_[0], item_);
    EXPECT_EQ(static_cast<Node*>(senders_[0])->getTag(), 8988);
    EXPECT_EQ(touchesBelow_, 0);
    harness_.tap({300 + 85, 300});  // outside: the touch goes on to the listener below
    EXPECT_EQ(senders_.size(), 1u);
    EXPECT_EQ(touchesBelow_, 1);
}

TEST_F(MenuTest, OnlyAShownEnabledItemInAnEnabledMenuCanBeHit) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // Each tap is at the item's centre, so only the changed state can make it miss. A scale of 0
    // on one axis is enough: the item then has no area.
    const Case cases[] = {
        {"item hidden", [this] { item_->setVisible(false); }},
        {"item disabled", [this] { item_->setEnabled(false); }},
        {"item at scale 0", [this] { item_->setScale(0); }},
        {"item at x scale 0", [this] { item_->setScale(0, 1); }},
        {"menu disabled", [this] { menu_->setEnabled(false); }},
        {"menu hidden", [this] { menu_->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        harness_.tap({300, 300});
        EXPECT_TRUE(senders_.empty());
        EXPECT_EQ(touchesBelow_, 1);  // not claimed
        // The counter and every changed property are put back, so each case starts from the same
        // state; the tap after the loop proves that the item works again.
        touchesBelow_ = 0;
        item_->setVisible(true);
        item_->setEnabled(true);
        item_->setScale(1);
        menu_->setEnabled(true);
        menu_->setVisible(true);
    }
    harness_.tap({300, 300});
    EXPECT_EQ(senders_.size(), 1u);
}

TEST_F(MenuTest, TheBoxIsTheItemsOwnNotItsBoundingBox) {
    // Both taps would end the other way if the turn were ignored: 60 to the side is inside the
    // unturned half width of 80 but outside the turned 40, and 75 up is the reverse.
    item_->setRotation(90);  // now 80 wide and 160 high
    harness_.tap({300 + 60, 300});
    EXPECT_TRUE(senders_.empty());
    harness_.tap({300, 300 + 75});
    EXPECT_EQ(senders_.size(), 1u);
}

TEST_F(MenuTest, SelectedWhileHeldAndActivatedOnlyOnReleaseInside) {
    harness_.touchDown({300, 300});
    EXPECT_TRUE(item_->isSelected());
    EXPECT_TRUE(item_->getSelectedImage()->isVisible());
    EXPECT_FALSE(item_->getNormalImage()->isVisible());
    harness_.touchMove({600, 600});
    EXPECT_FALSE(item_->isSelected());
    harness_.touchUp({600, 600});
    EXPECT_TRUE(senders_.empty());
    EXPECT_EQ(touchesBelow_, 0);  // the menu kept the touch it claimed

    // Leaving the item does not end the press: the drag comes back to (310, 310), inside the box,
    // and the release there activates.
    harness_.drag({{300, 300}, {600, 600}, {310, 310}});
    EXPECT_EQ(senders_.size(), 1u);
    EXPECT_TRUE(item_->getNormalImage()->isVisible());
}

TEST_F(MenuTest, DisablingTheMenuWhileHeldCancelsTheActivation) {
    harness_.touchDown({300, 300});
    menu_->setEnabled(false);
    harness_.touchUp({300, 300});
    EXPECT_TRUE(senders_.empty());
    EXPECT_FALSE(item_->isSelected());
}

TEST_F(MenuTest, ACallbackMayRemoveTheMenu) {
    // Replaces the recording callback. The menu is removed while it is still handling the touch,
    // and the frames after the tap would show trouble from that.
    item_->setCallback([this](Ref*) { menu_->removeFromParent(); });
    harness_.tap({300, 300});
    harness_.advanceFrames(2);
    // Only the node with the listener is left.
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

TEST_F(MenuTest, SwappedPicturesKeepTheItemWorking) {
    item_->setNormalImage(picture({1, 2, 3, 255}));
    item_->setSelectedImage(picture({4, 5, 6, 255}));
    harness_.touchDown({300, 300});
    EXPECT_TRUE(item_->getSelectedImage()->isVisible());
    harness_.touchUp({300, 300});
    EXPECT_EQ(senders_.size(), 1u);
    // One normal and one selected picture: the replaced ones must not stay behind as children.
    EXPECT_EQ(item_->getChildrenCount(), 2u);
}

}  // namespace
}  // namespace engine::rendertest
