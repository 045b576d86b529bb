/*
 * Runs the launch on the frame harness and follows it from the logo to the next scene, OurADScene
 * when a house ad is due and MainMenuScene otherwise. The tests move time to either side of the
 * logo's two seconds and check the scene, the start count and the texture cache. The parameterized
 * suites repeat this for two devices or settings, which are chosen before launch(). The picture
 * tests compare texture pointers, so a picture decoded a second time shows up as a different
 * object.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "MyUtils/Common.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "platform/Helper.h"
#include "screens/LogoScene.h"
#include "screens/MainMenuScene.h"
#include "support/FrameFixture.h"

namespace {

engine::TextureCache* textures() { return engine::Director::getInstance()->getTextureCache(); }

class LogoSceneTest : public FrameFixture {};

} // namespace

TEST_F(LogoSceneTest, TheFirstStartCountsItselfBeforeAskingForTheHouseAdWhichFollowsAsAScene) {
    launch();
    harness.step();
    LogoScene* logo = screen<LogoScene>();
    ASSERT_NE(logo, nullptr) << "the launch runs the logo first";
    EXPECT_NE(textures()->getTextureForKey(LogoScene::kSplashPicture), nullptr);
    EXPECT_EQ(host.count("cancelNotification"), 1u);
    // The title screen's pictures load meanwhile.
    EXPECT_TRUE(textures()->getTextureForKey("titleScreen/background.png") != nullptr ||
                textures()->getPendingLoadCount() > 0);

    // 1.9 seconds stop just short of the logo's end and the 0.2 below pass it, so the two groups
    // of checks pin the change to about two seconds.
    harness.advance(1.9f);
    EXPECT_EQ(screen<LogoScene>(), logo);
    EXPECT_FALSE(LogoScene::getIsLogoShowed());
    EXPECT_EQ(gameStartTimes(), 0);
    // The answer is still no while the start count is 0. If the logo asked for the ad before
    // counting the start, the ad scene would not follow.
    EXPECT_FALSE(OurADScene::canShowOurAD());

    harness.advance(0.2f);
    EXPECT_TRUE(LogoScene::getIsLogoShowed());
    EXPECT_EQ(gameStartTimes(), 1);
    ASSERT_NE(screen<OurADScene>(), nullptr) << "a house ad is due after the first logo";
    EXPECT_EQ(textures()->getTextureForKey(LogoScene::kSplashPicture), nullptr) << "the splash leaves the cache";
}

// On a TV device (false) advertisements are off; elsewhere (true) the player bought their
// removal. Either way no house ad shows, after the logo or on a return.
class NoHouseAdTest : public FrameFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(NoHouseAdTest, TheMainMenuFollowsTheLogoAndAReturnBringsNoAd) {
    if (GetParam()) {
        Settings::setInteger("NoADByStore", 1);
    } else {
        Helper::setIsFireTV(true);
    }
    launch();
    harness.step();
    harness.advance(2.1f);
    EXPECT_NE(screen<MainMenuScene>(), nullptr);
    EXPECT_EQ(gameStartTimes(), 1);
    // An hour away, measured from the main menu, would give an ad plenty of time to fall due; none
    // may appear, by flag or as a child of the menu.
    stayInBackground(3600);
    harness.step();
    EXPECT_FALSE(OurADScene::isShowing());
    EXPECT_EQ(screen<MainMenuScene>()->getChildByName(OurADScene::kName), nullptr);
}

INSTANTIATE_TEST_SUITE_P(AdsOff, NoHouseAdTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AdRemovalBought" : "TvDevice"; });

TEST_F(LogoSceneTest, GoingAwayDuringTheLogoRecordsNoBackgroundTimeSoTheLogoStillLeadsToTheAd) {
    launch();
    harness.advance(1.0f);
    app.enterBackground();
    // Zero means no leaving time was stored, so the return has nothing to measure the thirty
    // seconds from.
    EXPECT_EQ(Helper::getEnterBackgroundTime(), 0);
    EXPECT_EQ(gameStartTimes(), 1) << "leaving counts as a visit";
    advanceClock(30);
    app.enterForeground();
    EXPECT_FALSE(OurADScene::isShowing()) << "no ad over the logo";

    // 1.0 + 1.1 seconds on screen pass the logo's two. The count goes from 1, for the leaving, to
    // 2, for the logo's end.
    harness.advance(1.1f);
    EXPECT_EQ(gameStartTimes(), 2);
    EXPECT_NE(screen<OurADScene>(), nullptr) << "thirty seconds away were not measured";
}

// A portrait phone (false), whose window margins show the title screen's sky, and a TV
// (true), whose margins stay black.
class LaunchPicturesTest : public FrameFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(LaunchPicturesTest, TheLaunchShowsThePicturesThatBeganDecodingBeforeTheWindowOpened) {
    const bool tv = GetParam();
    Helper::setIsFireTV(tv);
    app.applicationWillLaunch();
    // Checked before launch(), while the loads are still pending and the cache is empty.
    EXPECT_EQ(textures()->getPendingLoadCount(), tv ? 1u : 2u) << "the splash, and in portrait the backdrop";
    EXPECT_EQ(textures()->getTextureCount(), 0u) << "the call decodes nothing itself";

    launch();
    engine::Texture2D* splash = textures()->getTextureForKey(LogoScene::kSplashPicture);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getContentSize(), engine::Size(1920, 2400));
    engine::Texture2D* backdrop = engine::Director::getInstance()->getWindowBackdrop().getPicture();
    EXPECT_EQ(backdrop, tv ? nullptr : textures()->getTextureForKey("titleScreen/background.png"));
    EXPECT_EQ(backdrop != nullptr, !tv);

    harness.advance(0.5f); // the loads call back meanwhile
    // The splash is expected as the logo's first child; the cast gives null if another kind of
    // node takes that place.
    auto* splashSprite = dynamic_cast<engine::Sprite*>(screen<LogoScene>()->getChildren().at(0));
    ASSERT_NE(splashSprite, nullptr);
    // A late callback that stored a second texture under the same key would leave the sprite with
    // one object and the cache with another.
    EXPECT_EQ(splashSprite->getTexture(), splash) << "the delivery replaced the texture the logo shows";
    EXPECT_EQ(textures()->getTextureForKey(LogoScene::kSplashPicture), splash);
}

TEST_P(LaunchPicturesTest, TheMenusFirstPicturesDecodeWhileTheLogoShows) {
    const bool tv = GetParam();
    Helper::setIsFireTV(tv);
    launch();
    // The first turn runs unconditionally, because the queue may still be empty before the logo
    // has stepped. After that the loop waits for the queue to drain, for at most 4000 turns of 5
    // ms, about 20 seconds of sleep, so a stuck decoder fails the checks below instead of hanging
    // the run.
    for (int turn = 0; turn < 4000 && (turn == 0 || textures()->getPendingLoadCount() > 0); ++turn) {
        harness.step(0); // the logo's time stands still while the decoders work
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(screen<LogoScene>(), nullptr);
    // Kept so that the check after the logo can tell the same texture from a fresh copy under the
    // same key.
    engine::Texture2D* title = textures()->getTextureForKey("titleScreen/bubble_zarvo_logo.png");
    EXPECT_NE(title, nullptr);
    EXPECT_NE(textures()->getTextureForKey("bubbles/balls.png"), nullptr);
    EXPECT_NE(textures()->getTextureForKey("titleScreen/balken_oben.png"), nullptr);
    EXPECT_NE(textures()->getTextureForKey(Common::getFontPictureByLanguage("fonts/upper_score_black.fnt")), nullptr);
    // Only a phone asks for consent.
    EXPECT_EQ(textures()->getTextureForKey("panels/empty_panel4.png") != nullptr, !tv);

    passLogoToMainMenu([this] { harness.step(); });
    ASSERT_NE(screen<MainMenuScene>(), nullptr);
    EXPECT_EQ(textures()->getTextureForKey("titleScreen/bubble_zarvo_logo.png"), title)
        << "the menu decoded its title again";
}

INSTANTIATE_TEST_SUITE_P(Shapes, LaunchPicturesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tv" : "Portrait"; });
