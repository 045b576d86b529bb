/*
 * Runs the application inside the test harness and checks what it does when it launches, goes to
 * the background and comes back, and which notices the player sees when progress cannot be saved
 * or read. The main fixture launches and steps past the logo, so its tests start on the main menu
 * and then call the background and foreground handlers directly. Time away is simulated by moving
 * the test's clock, and a recording host counts the requests made to the platform. Tests that must
 * prepare something before the launch do it themselves and skip that fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "BubbleManager.h"
#include "KeptRound.h"
#include "KeptRoundFile.h"
#include "SceneManager.h"

#include "MyUtils/LocalizedStrings.h"
#include "engine/app/DataFolderLock.h"
#include "engine/app/Director.h"
#include "engine/app/EngineContext.h"
#include "engine/app/FileUtils.h"
#include "engine/app/GLView.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "platform/Helper.h"
#include "screens/GameScene.h"
#include "screens/LogoScene.h"
#include "screens/MainMenuScene.h"
#include "screens/NotificationShop.h"
#include "support/FrameFixture.h"

namespace {

engine::Director* director() { return engine::Director::getInstance(); }
engine::TextureCache* textures() { return director()->getTextureCache(); }

// The order in which `texts` appear in the log; -1 for one missing.
std::vector<int> logOrder(const engine::testing::LogCapture& log, const std::vector<std::string>& texts) {
    // Finds the first record that contains each text; the loop ends as soon as at is set. With
    // records "a", "b", "a" the texts "b" and "a" give 1 and 0.
    std::vector<int> order;
    const std::vector<engine::LogRecord> records = log.records();
    for (const std::string& text : texts) {
        int at = -1;
        for (std::size_t i = 0; i < records.size() && at < 0; ++i) {
            if (records[i].message.find(text) != std::string::npos) {
                at = static_cast<int>(i);
            }
        }
        order.push_back(at);
    }
    return order;
}

class AppDelegateTest : public FrameFixture {
protected:
    void SetUp() override {
        // The launch alone leaves the logo on screen; frames are stepped until the menu takes
        // over, and the assertion stops the test if it did not.
        launch();
        passLogoToMainMenu([this] { harness.step(); });
        ASSERT_NE(screen<MainMenuScene>(), nullptr);
    }
};

} // namespace

TEST_F(AppDelegateTest, LeavingStopsTheFramesFreesWhatNoNodeUsesSchedulesRemindersAndCountsTheVisit) {
    textures()->addImage("end/score.png"); // in the cache, on no node
    harness.step();
    // Asked for after the last step, so that the load is still pending when the application leaves
    // and its cancelling can be seen.
    textures()->addImageAsync("shopScreen/buy_empty.png", [](engine::Texture2D*) {});
    // Launching has already used the host and the log; clearing them leaves only what the leaving
    // itself causes.
    host.clear();
    harness.log().clear();
    const int visits = gameStartTimes();

    app.enterBackground();
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_EQ(textures()->getTextureForKey("end/score.png"), nullptr);
    EXPECT_EQ(textures()->getPendingLoadCount(), 0u);
    EXPECT_NE(textures()->getTextureForKey("titleScreen/background.png"), nullptr) << "the menu still shows it";
    EXPECT_EQ(host.count("notifycation"), 1u);
    EXPECT_EQ(Helper::getEnterBackgroundTime(), now());
    EXPECT_EQ(gameStartTimes(), visits + 1);
    EXPECT_TRUE(harness.log().contains("application Did Enter Background"));
}

TEST_F(AppDelegateTest, ComingBackRestartsTheFramesCreditsTheWalletAndCancelsTheReminders) {
    NotificationShop* wallet = NotificationShop::getInstance();
    ASSERT_EQ(director()->getNotificationNode(), wallet) << "the menu installed the wallet";
    for (int game = 0; game < 3; ++game) {
        wallet->addElixierNum(-1); // the first starts the refill period
    }
    harness.step();
    app.enterBackground();
    // Two refill periods of 1200 seconds and 5 seconds more, so exactly two refills are due. With
    // three spent from 5, that gives 5 - 3 + 2 = 4.
    advanceClock(2 * 1200 + 5);
    host.clear();
    harness.log().clear();
    Helper::setIgnoreShowOurAD(true);

    app.enterForeground();
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_EQ(host.count("cancelNotification"), 1u);
    // The load may still be pending or may have finished already, so either state counts as asked
    // for.
    EXPECT_GT(textures()->getPendingLoadCount() + (textures()->getTextureForKey("shopScreen/buy_empty.png") ? 1 : 0),
              0u)
        << "the shop's pictures are asked for";
    EXPECT_EQ(screen<MainMenuScene>()->getChildByName(OurADScene::kName), nullptr) << "suppressed";
    EXPECT_FALSE(Helper::getIgnoreShowOurAD()) << "and the suppression ends with this return";
    const std::vector<int> order =
        logOrder(harness.log(), {"application Will Enter Foreground 111", "application Will Enter Foreground 444"});
    // A missing text has position -1, so the first check proves that the first text is there, and
    // the second then proves the other one too.
    EXPECT_GE(order[0], 0);
    EXPECT_GT(order[1], order[0]);

    // A frame is run before the wallet is read; the further second shows that the same time away
    // is not credited again.
    harness.step();
    EXPECT_EQ(wallet->getElixierNum(), 4) << "two refills fell due while away";
    harness.advance(1.0f);
    EXPECT_EQ(wallet->getElixierNum(), 4) << "and they are credited once";
}

TEST_F(AppDelegateTest, AScreenThatIsNeitherTheGameNorTheMenuGetsNoAdAndTheSuppressionClearsAllTheSame) {
    engine::Scene* other = engine::Scene::create();
    other->addChild(engine::Layer::create(), 0, 0);
    director()->replaceScene(other);
    harness.step();
    // Set beforehand so that its clearing can be observed on a screen where no ad would appear.
    Helper::setIgnoreShowOurAD(true);
    stayInBackground(3600);
    harness.step();
    EXPECT_FALSE(OurADScene::isShowing());
    EXPECT_FALSE(Helper::getIgnoreShowOurAD());
}

TEST_F(AppDelegateTest, LeavingKeepsTheRoundOnScreenAsItStandsUnlessABubbleFlies) {
    KeptRoundFile::getInstance().setEnabled(true);
    startRoundFromMainMenu([this] { harness.step(); });
    auto* game = screen<GameScene>();
    ASSERT_NE(game, nullptr);
    harness.advance(6.0f); // the countdown, then some play
    BubbleManager* field = SceneManager::sharedSceneManager()->getBubbleManager();
    const std::string path = KeptRoundFile::getInstance().path();
    // Waits for the pending write before reading the file. A file that does not parse gives -1,
    // which cannot equal a timer already asserted to be above 3 seconds.
    auto keptTimer = [&] {
        KeptRoundFile::getInstance().waitUntilWritten();
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string why;
        std::optional<KeptRound> round = KeptRound::fromText(text, why);
        return round ? round->rowElapsed : -1.0f;
    };
    ASSERT_GT(field->getRowElapsed(), 3.0f);
    app.enterBackground();
    EXPECT_EQ(keptTimer(), field->getRowElapsed()) << "kept as it stands, its timer too";
    app.enterForeground();
    // No frame has run since the file was written, so this is still the value that was kept.
    const float atLeaving = field->getRowElapsed();

    harness.advance(1.0f);
    // Aims straight up from the arrow, and no frame follows, so the bubble is still in flight when
    // the application leaves.
    field->fireTo(field->getArrow()->convertToWorldSpaceAR(engine::Vec2::ZERO) + engine::Vec2(0, 800));
    ASSERT_NE(field->getRunningBubble(), nullptr);
    app.enterBackground();
    // A second of play has passed since, yet the file must still hold the earlier timer, which
    // shows that the second leaving wrote no new state.
    EXPECT_EQ(keptTimer(), atLeaving) << "with a bubble in flight the last rest stays";
    KeptRoundFile::getInstance().setEnabled(false);
}

namespace {
// Whether the notice that progress cannot be saved is drawn somewhere this frame.
bool saveFailureNoticeShown(engine::Node* node, const std::string& text) {
    // A hidden node ends the search of its whole subtree, so a visible label under a hidden parent
    // does not count. A null node, as when no notification node is set, counts as showing nothing.
    if (node == nullptr || !node->isVisible()) {
        return false;
    }
    auto* label = dynamic_cast<engine::Label*>(node);
    if (label != nullptr && label->getString() == text && label->getDisplayedOpacity() > 0) {
        return true;
    }
    for (engine::Node* child : node->getChildren()) {
        if (saveFailureNoticeShown(child, text)) {
            return true;
        }
    }
    return false;
}

// Of the next eight seconds of frames, how many show a notice reading `text`.
int framesANoticeIsShown(engine::testing::Harness& harness, const std::string& text) {
    int shown = 0;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        harness.step();
        // The notice may hang in the scene or in the notification node, which lies outside it; a
        // frame that shows it in both counts once.
        shown += saveFailureNoticeShown(director()->getRunningScene(), text) ||
                         saveFailureNoticeShown(director()->getNotificationNode(), text)
                     ? 1
                     : 0;
    }
    return shown;
}
} // namespace

// Another run owns the data folder, so the first write of this one (the logo's start count,
// made as the logo hands over) already fails: the player still reads the notice.
TEST_F(FrameFixture, ARunThatCannotSaveFromItsFirstWriteTellsThePlayer) {
    // Taken before the launch and held until the test ends, so that the application finds the
    // folder locked throughout.
    engine::DataFolderLock otherRun(engine::FileUtils::getInstance()->getWritablePath() + "data-folder.lock");
    ASSERT_TRUE(otherRun.isHeld());
    launch();
    const std::string text = LocalizedStrings::getStringByKey("SaveFailedString");
    ASSERT_FALSE(text.empty());
    const int framesShown = framesANoticeIsShown(harness, text);
    // The counted frames run from the logo into the menu, so this confirms that the hand-over took
    // place within them.
    EXPECT_NE(screen<MainMenuScene>(), nullptr);
    EXPECT_GE(framesShown, 4 * 60) << "the notice is shown for a few seconds";
}

// Saved progress that cannot be read is set aside and the wallet starts afresh: the player is
// told so on the screen after the logo, and not when the saved progress was whole.
TEST(UnreadableProgressTest, IsToldOnTheScreenAfterTheLogo) {
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "a damaged store" : "a whole store");
        // Declared first in the loop body, so it is destroyed last, after the application, the
        // host and the harness that run within it.
        engine::EngineContext run; // each start of the game is a run of its own
        engine::testing::Harness harness;
        RecordingHost host;
        AppDelegate app;
        if (damaged) {
            // The temporary stream closes at the end of this statement, so the damaged file is
            // complete before the launch opens it.
            std::ofstream(harness.writablePath() + "/UserDefault.sqlite") << "RubineNumber=550\nno settings store";
        }
        ASSERT_TRUE(app.launch());
        const std::string text = LocalizedStrings::getStringByKey("ProgressUnreadableString");
        ASSERT_FALSE(text.empty());
        const int framesShown = framesANoticeIsShown(harness, text);
        EXPECT_EQ(harness.log().count("is not a valid store"), damaged ? 1u : 0u);
        if (damaged) {
            EXPECT_GE(framesShown, 4 * 60) << "the notice is shown for a few seconds";
        } else {
            EXPECT_EQ(framesShown, 0);
        }
    }
}

// The launch on its own: before it, the view and the director are set up otherwise, so that
// each of its settings shows.
TEST(LaunchTest, APhoneFitsTheWidthATvCoversTheScreenAndBothRunSixtyFramesWithoutStatistics) {
    const struct {
        const char* what;
        bool tv;
        engine::Size window;
        engine::ResolutionPolicy policy;
        engine::Size visible; // in design units
    } cases[] = {
        // 9:19.5: the whole width, and all the height that the shape gives.
        {"phone", false, engine::Size(1080, 2340), engine::ResolutionPolicy::FIXED_WIDTH, engine::Size(1080, 2340)},
        // 16:10: the design height fills the screen and the sides are cut.
        {"tv", true, engine::Size(1920, 1200), engine::ResolutionPolicy::NO_BORDER, engine::Size(1728, 1080)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Helper::setIsFireTV(c.tv);
        // The harness starts with the opposite policy and a different design size, and the
        // statistics and frame interval below are set to other values too. A launch that left one
        // of them alone would fail.
        const engine::ResolutionPolicy other =
            c.tv ? engine::ResolutionPolicy::FIXED_WIDTH : engine::ResolutionPolicy::NO_BORDER;
        engine::testing::Harness harness(c.window, engine::Size(540, 960), other);
        director()->setDisplayStats(true);
        director()->setAnimationInterval(1.0 / 30);
        RecordingHost host;
        AppDelegate app;
        ASSERT_TRUE(app.launch());
        engine::GLView* view = director()->getOpenGLView();
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        // On the TV the larger scale wins: 1200 / 1080 is about 1.11, so 1920 pixels of width show
        // 1920 / 1.11 = 1728 design units. On the phone the width fits at scale 1 and the full
        // 2340 stay visible.
        EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, 1);
        EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, 1);
        EXPECT_FALSE(director()->isDisplayStats());
        EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    }
    // The flag outlives the loop's objects, so it is put back for the tests that follow.
    Helper::setIsFireTV(false);
}
