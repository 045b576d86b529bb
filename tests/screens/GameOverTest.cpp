/*
 * Ends games on the real game screen and checks what the result shows, stores, reports and plays.
 * A test first sets what showGameOver reads, such as the stored best, the leaderboard score,
 * sharing or ads, then ends the game and looks at the menus, the settings and the calls kept by
 * the recording host. Some effects are there when the call returns, while the slide and the ad
 * need the harness clock moved on. A scene ends only once, so tests with several games replace the
 * scene and wait 2.5 s for its countdown.
 */
#include <filesystem>

#include "GamePerferences.h"
#include "MyUtils/Settings.h"
#include "MyUtils/SlideInOutManager.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "field/FieldFixture.h"
#include "platform/Helper.h"
#include "platform/RecordingHost.h"
#include "screens/TopPanelDisplay.h"
#include "support/SoundRecorder.h"

namespace {

// The result panel: the sprite that holds the replay menu.
engine::Sprite* resultPanel(GameScene* game) {
    return dynamic_cast<engine::Sprite*>(game->getReplayMenu()->getParent());
}

bool shows(engine::Sprite* sprite, const char* picture) {
    return sprite->getTexture() == engine::Director::getInstance()->getTextureCache()->getTextureForKey(picture);
}

// Keeps the children's order, so comparing with an expected list checks the order of the buttons
// as well as which ones are there.
std::vector<int> tagsOf(engine::Menu* menu) {
    std::vector<int> tags;
    for (engine::Node* item : menu->getChildren()) {
        tags.push_back(item->getTag());
    }
    return tags;
}

// Passing false asks for all items disabled, not merely one. An empty menu passes either way, and
// each child must be a MenuItem, since the cast result is dereferenced at once.
bool allItemsEnabled(engine::Menu* menu, bool enabled) {
    for (engine::Node* child : menu->getChildren()) {
        if (dynamic_cast<engine::MenuItem*>(child)->isEnabled() != enabled) {
            return false;
        }
    }
    return true;
}

} // namespace

class GameOverTest : public FieldFixture {
protected:
    // No ad is ready unless a test says so. As a member, the host exists before SetUp enters the
    // game screen, which is why the entry's screen event is counted too.
    GameOverTest() { host.adFullScreenReady = false; }

    void endWithScore(int score) {
        game()->addScore(score);
        game()->showGameOver();
    }

    RecordingHost host;
};

TEST_F(GameOverTest, OnlyAScoreAboveTheBestIsANewHighScore) {
    // Row two traced: 50 beats the stored 10 but only equals the leaderboard's 50, so it is no
    // record, the stored best stays 10 and nothing is submitted. In the last row 46 passes both 40
    // and 45, is stored and is submitted once.
    const struct {
        const char* what;
        int stored;
        std::int64_t leaderboard;
        int score;
        bool newHighScore;
        int storedAfter;
    } cases[] = {
        {"equal to the stored best", 50, -1, 50, false, 50},
        {"equal to the leaderboard's, above the stored", 10, 50, 50, false, 10},
        {"below the leaderboard's", 10, 80, 50, false, 10},
        {"any positive score against 0 and 0", 0, 0, 1, true, 1},
        {"above both", 40, 45, 46, true, 46},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Director::getInstance()->replaceScene(GameScene::createScene());
        harness.advance(2.5f);
        Settings::setInteger("BestSocre", c.stored);
        host.leaderboardScore = c.leaderboard;
        // Forgets the calls made while the scene was entered, so the submit count covers this game
        // over alone.
        host.clear();
        endWithScore(c.score);
        EXPECT_TRUE(shows(resultPanel(game()), c.newHighScore ? "panels/empty_panel.png" : "panels/empty_panel4.png"));
        EXPECT_EQ(Settings::getInteger("BestSocre"), c.storedAfter);
        EXPECT_EQ(host.count("submitScore"), c.newHighScore ? 1u : 0u);
    }
}

TEST_F(GameOverTest, TheResultPanelSlidesInWithItsButtonsAndTheFieldStaysFrozen) {
    endWithScore(120);
    EXPECT_TRUE(game()->getGameOver());
    EXPECT_FALSE(game()->getBottomMenu()->isEnabled());
    harness.advance(0.5f);
    engine::Sprite* panel = resultPanel(game());
    EXPECT_EQ(game()->getSlideManager()->getCurrentPanel(), panel);
    EXPECT_EQ(panel->getPosition(), GamePerferences::getPanelFinalPosition());
    EXPECT_EQ(tagsOf(game()->getReplayMenu()), std::vector<int>{GameScene::kReplayTag});
    EXPECT_EQ(tagsOf(game()->getGameOverMenu()),
              (std::vector<int>{GameScene::kHomeTag, GameScene::kShareTag, GameScene::kSoundTag}));
    EXPECT_EQ(game()->getSoundItem(), game()->getGameOverMenu()->getChildren().back());
    EXPECT_TRUE(allItemsEnabled(game()->getGameOverMenu(), true));
    EXPECT_EQ(host.count("dispatchScreenEvent"), 2u); // the game screen, then the game-over screen
}

TEST_F(GameOverTest, ASecondGameOverChangesNothing) {
    endWithScore(10);
    const int times = GameScene::getGameOverTimes();
    const std::size_t children = game()->getChildrenCount();
    game()->showGameOver();
    EXPECT_EQ(GameScene::getGameOverTimes(), times);
    EXPECT_EQ(game()->getChildrenCount(), children);
    EXPECT_EQ(host.count("submitScore"), 1u);
}

TEST_F(GameOverTest, WithSharingOffOnlyHomeAndSoundShowAndNoPictureIsMade) {
    // Must come before the game ends, since the buttons are chosen during showGameOver.
    Helper::setEnableTwitter(false);
    endWithScore(10);
    EXPECT_EQ(tagsOf(game()->getGameOverMenu()), (std::vector<int>{GameScene::kHomeTag, GameScene::kSoundTag}));
    EXPECT_EQ(host.count("saveImageToSDCard"), 0u);
    EXPECT_FALSE(std::filesystem::exists(Common::getShareImagePath()));
}

TEST_F(GameOverTest, TheNullRendererMakesNoBlankSharePicture) {
    endWithScore(10);
    // Sharing is on here, so a picture is attempted; the log line shows that the file is missing
    // because of the renderer and not because sharing is off.
    EXPECT_TRUE(harness.log().contains("share picture not rendered"));
    EXPECT_FALSE(std::filesystem::exists(Common::getShareImagePath()));
    EXPECT_EQ(host.count("saveImageToSDCard"), 0u);
}

TEST_F(GameOverTest, TheAverageBurstIsReportedOnlyAfterAShot) {
    game()->showGameOver();
    EXPECT_EQ(host.count("dispatchActionEvent"), 0u);

    engine::Director::getInstance()->replaceScene(GameScene::createScene());
    harness.advance(2.5f);
    field()->setShootTimes(3);
    // 10 balls over 3 shots make 3.33, reported as the whole number 3.
    field()->setShootBalls(10);
    host.clear();
    game()->showGameOver();
    EXPECT_EQ(host.count("dispatchActionEvent"), 1u);
    EXPECT_TRUE(
        std::find(host.calls().begin(), host.calls().end(),
                  "dispatchActionEvent(, shot, DBShotNumberAverage, the average number of shooting balls, 3)") !=
        host.calls().end());
}

TEST_F(GameOverTest, AReadyInterstitialHoldsTheButtonsUntilItWasShown) {
    Helper::setEnableAD(true);
    // The ad must be ready before the game ends, because the buttons are already off when
    // showGameOver returns. It is shown between 1.4 s and 1.6 s later, and the buttons are on
    // again by then.
    host.adFullScreenReady = true;
    endWithScore(10);
    EXPECT_EQ(GameScene::getGameOverTimes(), 0);
    EXPECT_TRUE(allItemsEnabled(game()->getReplayMenu(), false));
    EXPECT_TRUE(allItemsEnabled(game()->getGameOverMenu(), false));
    EXPECT_TRUE(allItemsEnabled(game()->getTopPanel()->getMenu(), false)) << "the shop could open under the ad";
    harness.advance(1.4f);
    EXPECT_EQ(host.count("showADFullScreen"), 0u);
    harness.advance(0.2f);
    EXPECT_EQ(host.count("showADFullScreen"), 1u);
    EXPECT_TRUE(allItemsEnabled(game()->getReplayMenu(), true));
    EXPECT_TRUE(allItemsEnabled(game()->getGameOverMenu(), true));
    EXPECT_TRUE(allItemsEnabled(game()->getTopPanel()->getMenu(), true));
}

TEST_F(GameOverTest, WithoutAReadyInterstitialTheButtonsStayOnAndTheCounterCounts) {
    Helper::setEnableAD(true);
    endWithScore(10);
    EXPECT_TRUE(allItemsEnabled(game()->getReplayMenu(), true));
    engine::Director::getInstance()->replaceScene(GameScene::createScene());
    harness.advance(2.5f);
    game()->showGameOver();
    EXPECT_EQ(GameScene::getGameOverTimes(), 2);
    // Past the 1.6 s by which a ready ad would have been shown.
    harness.advance(2.0f);
    EXPECT_EQ(host.count("showADFullScreen"), 0u);
}

TEST_F(GameOverTest, TheResultPlaysItsTuneOnceAndAJing) {
    const struct {
        const char* what;
        int stored;
        const char* tune;
    } cases[] = {{"ordinary", 50, "music/game_over_91312.mp3"}, {"new high score", 5, "music/game_over_highScore.mp3"}};
    SoundRecorder sounds;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Director::getInstance()->replaceScene(GameScene::createScene());
        harness.advance(2.5f);
        Settings::setInteger("BestSocre", c.stored);
        // The recorder outlives the scenes of the loop, so the entry tune and the countdown ticks
        // are dropped before the result is heard.
        sounds.forget();
        endWithScore(10);
        harness.advance(0.5f);
        EXPECT_EQ(sounds.music(), std::vector<std::string>{c.tune});
        EXPECT_EQ(sounds.effects(), std::vector<std::string>{"music/jing.mp3"});
    }
}
