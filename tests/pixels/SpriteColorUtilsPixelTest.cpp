/*
 * Draws the same small button twice on a white screen, once plain and once through
 * SpriteColorUtils, and compares the two band by band in a single frame. The button is made in
 * code and saved to a temporary resource folder beside a copy of the real overlay picture, and the
 * file lookup is pointed there before any sprite is created. Only the opaque band may come out
 * darker.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "MyUtils/SpriteColorUtils.h"
#include "engine/app/FileUtils.h"
#include "engine/backends/sdl/OffscreenBackend.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TemporaryDirectory.h"

using engine::Vec2;

namespace {
constexpr int kBandWidth = 20;
constexpr int kHeight = 30;
constexpr const char* kButton = "button.png";

// A red button of three bands from the left: opaque, half transparent, transparent.
engine::Image bandedButton() {
    // The picture is 60 by 30. The loops stop at column 40, so the last band keeps the pixels a
    // new image starts with.
    engine::Image picture(3 * kBandWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < 2 * kBandWidth; ++x) {
            picture.setPixel(x, y, x < kBandWidth ? engine::Color4B(255, 0, 0, 255) : engine::Color4B(128, 0, 0, 128));
        }
    }
    return picture;
}

int brightness(engine::Color4B pixel) { return pixel.r + pixel.g + pixel.b; }
} // namespace

// The disabled look on a real GL context: only the picture's opaque pixels are darkened.
TEST(SpriteColorUtilsPixelTest, OnlyOpaquePixelsOfThePictureAreDarkened) {
    engine::testing::Harness harness(engine::Size(1000, 600), engine::Size(1000, 600),
                                     engine::ResolutionPolicy::FIXED_WIDTH);
    // The button beside the real overlay picture.
    TemporaryDirectory resources;
    // The subfolder has to exist first, since copy_file creates no parent folders.
    std::filesystem::create_directories(resources.path() / "titleScreen");
    std::filesystem::copy_file(std::filesystem::path(TUVIK_RESOURCES_DIR) / "titleScreen/blackBG.png",
                               resources.path() / "titleScreen/blackBG.png");
    ASSERT_TRUE(bandedButton().saveToFile((resources.path() / kButton).string(), true));
    engine::FileUtils::getInstance()->setResourceRoot(resources.path().string());
    auto backend = engine::OffscreenBackend::create(1000, 600);
    ASSERT_NE(backend, nullptr) << "no offscreen GL context";
    // On white, darkening would show even in the transparent band; on black it would be lost
    // there.
    backend->getRenderer().setClearColor(engine::Color4F::WHITE);
    harness.useRenderer(&backend->getRenderer());

    auto* scene = engine::Scene::create();
    // The buttons stand 500 apart and are 60 wide, so neither covers the other.
    const Vec2 plainAt(20, 20), disabledAt(520, 20);
    engine::Sprite* plain = engine::Sprite::create(kButton);
    engine::Sprite* disabled = SpriteColorUtils::createWhiteSprite(kButton);
    ASSERT_NE(disabled, nullptr);
    for (auto [sprite, at] : {std::pair{plain, plainAt}, std::pair{disabled, disabledAt}}) {
        // With the anchor in the corner, the position is the button's lower left, the point from
        // which onScreen measures its bands.
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(at);
        scene->addChild(sprite);
    }
    harness.runScene(scene);
    harness.step();
    engine::Image frame = backend->getRenderer().readFrame();
    // The middle of band `band`, drawn at `at`.
    auto onScreen = [&](Vec2 at, int band) {
        // Band 1 of the plain button gives x = 20 + 1.5 * 20 = 50 and y = 20 + 15 = 35.
        Vec2 middle = at + Vec2((static_cast<float>(band) + 0.5f) * kBandWidth, kHeight / 2.0f);
        Vec2 screen = harness.screenPointOf(middle);
        return frame.getPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };

    const struct {
        const char* band;
        bool darkened;
    } cases[] = {{"opaque", true}, {"half transparent", false}, {"transparent", false}};
    for (int band = 0; band < 3; ++band) {
        int plainLight = brightness(onScreen(plainAt, band));
        int disabledLight = brightness(onScreen(disabledAt, band));
        if (cases[band].darkened) {
            EXPECT_LT(disabledLight, plainLight - 30) << cases[band].band;
        } else {
            // A difference of 6 in the sum of three channels leaves room for rounding in blending.
            EXPECT_NEAR(disabledLight, plainLight, 6) << cases[band].band;
        }
    }
    // If neither button were drawn, these bands would both be plain white and the nearness checks
    // above would pass for nothing.
    EXPECT_LT(brightness(onScreen(plainAt, 1)), brightness(onScreen(plainAt, 2))); // the bands did draw
    // The backend is declared after the harness and so destroyed before it; the harness must let
    // go of the renderer first.
    harness.useRenderer(nullptr);
}
