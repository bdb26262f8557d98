// Depends on: the render module, scene/Layer.
#include "RenderTestScene.h"

#include <algorithm>
#include <cmath>

namespace engine::rendertest {

// Paints small pictures in memory and assembles one scene that exercises rotation, mirroring,
// tint, translucency, text, a menu, a progress bar and particles. Everything is generated in code
// except the label's system font, so no picture files are needed. Items sit at named constants,
// which lets a test look up where to read a pixel or press.
Image quadrantImage(int side) {
    Image image = Image::blank(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool top = y < side / 2, left = x < side / 2;
            image.setPixel(
                x, y,
                top ? (left ? kQuadTopLeft : kQuadTopRight) : (left ? kQuadBottomLeft : kQuadBottomRight));
        }
    }
    return image;
}

Image solidImage(int width, int height, Color4B color) {
    Image image = Image::blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.setPixel(x, y, color);
    }
    return image;
}

Image discImage(int side) {
    Image image = Image::blank(side, side);
    // Pixel centres run from 0 to side - 1, so a side of 32 has its centre at 15.5 and the disc is
    // symmetric.
    const float centre = (side - 1) * 0.5f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x - centre, y - centre) / (side * 0.5f);
            // Corners lie outside the radius: for side 32, 21.9 / 16 gives 1 - 1.37, which is
            // negative. The clamp makes them transparent before the cast to a byte.
            const float alpha = std::clamp(1.0f - d, 0.0f, 1.0f);
            image.setPixel(x, y, {255, 255, 255, static_cast<uint8_t>(alpha * 255)});
        }
    }
    return image;
}

// Builds the scene without running it. onItem may be empty; the menu item keeps its own copy.
Scene* createRenderTestScene(std::function<void()> onItem) {
    Scene* scene = Scene::create();
    // Order -10 puts the background behind the children added at the default order.
    scene->addChild(ColorLayer::create(kBackground), -10);

    Texture* quadrants = Texture::createWithImage(quadrantImage(128), "test: quadrants");
    Texture* white = Texture::createWithImage(solidImage(128, 128, {255, 255, 255, 255}), "test: white");

    // Four different corner colours make a turn or a mirror visible, which a plain picture would
    // hide.
    Sprite* rotated = Sprite::createWithTexture(quadrants);
    rotated->setPosition(kRotatedAt);
    rotated->setRotation(90);
    scene->addChild(rotated);

    Sprite* mirrored = Sprite::createWithTexture(quadrants);
    mirrored->setPosition(kMirroredAt);
    mirrored->setScale(-1, 1);
    scene->addChild(mirrored);

    // White multiplied by the tint gives the tint itself.
    Sprite* tinted = Sprite::createWithTexture(white);
    tinted->setPosition(kTintedAt);
    tinted->setColor({kTint.r, kTint.g, kTint.b});
    scene->addChild(tinted);

    ColorLayer* half =
        ColorLayer::create({255, 255, 255, 128}, kHalfLayer.size.width, kHalfLayer.size.height);
    half->setPosition(kHalfLayer.origin);
    scene->addChild(half);

    Label* label = Label::createWithSystemFont("Marevelle", "DejaVu Sans", 56);
    label->setTextColor(kLabelColor);
    label->setPosition(kLabelAt);
    scene->addChild(label);

    auto* item = MenuItemImage::createWithSprites(
        Sprite::createWithTexture(Texture::createWithImage(solidImage(160, 80, kItemNormal), "test: item")),
        Sprite::createWithTexture(
            Texture::createWithImage(solidImage(160, 80, kItemSelected), "test: item held")),
        nullptr, [onItem](Ref*) {
            // Calling an empty std::function would throw.
            if (onItem) onItem();
        });
    item->setTag(kMenuItemTag);
    item->setPosition(kMenuItemAt);
    Menu* menu = Menu::create({item});
    scene->addChild(menu);

    ProgressBar* bar = ProgressBar::create(
        Sprite::createWithTexture(Texture::createWithImage(solidImage(100, 200, kBarColor), "test: bar")));
    // Anchored at the bottom edge and changing only in height, the bar at 50 percent shows the
    // lower 100 of its 200 rows at full width.
    bar->setMidpoint({0.5f, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(50);
    bar->setPosition(kBarAt);
    scene->addChild(bar);

    // About 60 / 1.5 = 40 particles a second for half a second, so some 20 in all. The last are
    // gone by 0.5 + 1.8 = 2.3 seconds, and a picture taken later shows none.
    ParticleConfig burst;
    burst.maxParticles = 60;
    burst.duration = 0.5f;
    burst.lifespan = 1.5f;
    burst.lifespanVariance = 0.3f;
    burst.angle = 90;
    burst.angleVariance = 60;
    burst.speed = 120;
    burst.speedVariance = 40;
    burst.gravity = {0, -60};
    burst.startSize = 40;
    burst.startSizeVariance = 10;
    burst.finishSize = 10;
    burst.startColor = {1, 0.8f, 0.3f, 1};
    burst.finishColor = {1, 0.3f, 0.1f, 0.2f};
    burst.blend = BlendFunc::ADDITIVE;
    ParticleSystem* particles = ParticleSystem::createWithConfig(burst, "test: burst");
    particles->setTexture(Texture::createWithImage(discImage(32), "test: disc"));
    particles->setPosition(kParticlesAt);
    // Order 5 draws the burst over the other items, so its additive light falls on what is already
    // there.
    scene->addChild(particles, 5);
    return scene;
}

}  // namespace engine::rendertest
