/*
 * Plays a seeded round with simulated frames, starts the game anew in the same process and checks
 * what comes back from the file in which the round was kept. The fixture reaches game, field and
 * wallet through their singletons, so after a restart the same helpers read the new screen. The
 * file is written apart from the frames: a test calls waitUntilWritten before it reads or replaces
 * it. A typical path is shoot, then rest() for the live state and kept() for the stored one, then
 * startAgain and a second look. Other tests swap the file's bytes between two starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "BubbleManager.h"
#include "BubblesLine.h"
#include "KeptRound.h"
#include "KeptRoundFile.h"
#include "MyUtils/Common.h"
#include "MyUtils/Settings.h"
#include "SceneManager.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/testing/Harness.h"
#include "screens/GameScene.h"
#include "screens/LogoScene.h"
#include "screens/MainMenuScene.h"
#include "screens/NotificationShop.h"
#include "screens/OurADScene.h"

using engine::Vec2;

namespace {

// Binary mode brings the bytes back unchanged, which the text comparisons rely on. A file that
// cannot be opened gives an empty string instead of an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A screen is the child with tag 0 of the running scene. Without a scene the result is null, and a
// dynamic_cast of null is null again, so callers can test the cast alone.
engine::Node* runningScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(0) : nullptr;
}

// What a player sees of a round at rest, and what it goes on from.
struct Rest {
    KeptRound round;
    // Held beside the round because it is read from the wallet and not from the field or the
    // score.
    int elixier = 0;
};

} // namespace

// A seeded round on a 1080 x 1920 portrait screen whose rests are kept, as in the game; the
// next start is played in the same process from the logo on.
class KeptRoundFlowTest : public ::testing::Test {
public: // the table of endings plays through it
    void SetUp() override {
        // Keeping is switched on and the seed set before the scene is created, so that the scene's
        // very first random draws and its first rest already fall under both.
        KeptRoundFile::getInstance().setEnabled(true);
        Common::setRandomSeed(11);
        harness.runScene(GameScene::createScene());
        harness.advance(2.5f); // the countdown
        ASSERT_TRUE(game()->getGameStart());
    }
    void TearDown() override {
        // A write still under way is finished before keeping is switched off, so it cannot run on
        // into the next test.
        KeptRoundFile::getInstance().waitUntilWritten();
        KeptRoundFile::getInstance().setEnabled(false);
    }

    GameScene* game() const { return GameScene::sharedGameScene(); }
    BubbleManager* field() const { return SceneManager::sharedSceneManager()->getBubbleManager(); }
    std::string keptPath() const { return KeptRoundFile::getInstance().path(); }

    // Fires at `degrees` from straight up and plays until the bubble has landed.
    void shoot(float degrees) {
        // Turns degrees into radians; negative angles go left. For -30, a is about -0.524, its
        // sine -0.5 and its cosine 0.866, so the target lies 250 to the left of the arrow and 433
        // above it.
        const float a = degrees / 57.29578f;
        const Vec2 arrow = field()->getArrow()->convertToWorldSpaceAR(Vec2::ZERO);
        field()->fireTo(arrow + Vec2(std::sin(a), std::cos(a)) * 500);
        // Shows that the shot was accepted. Without this check a refused shot would skip the loop
        // below and pass for one that has landed.
        ASSERT_NE(field()->getRunningBubble(), nullptr) << "fired at " << degrees;
        // The limit of 600 frames turns a bubble that never lands into a failure instead of an
        // endless loop.
        for (int frame = 0; frame < 600 && field()->getRunningBubble() != nullptr; ++frame) {
            harness.step();
        }
        ASSERT_EQ(field()->getRunningBubble(), nullptr);
    }

    // Puts the state together from three owners: the field fills the round, the game gives the
    // score, the wallet the elixier. No frame is stepped, so calling it does not move the play on.
    Rest rest() const {
        Rest now;
        field()->keepInto(now.round);
        now.round.score = game()->getScore();
        now.elixier = NotificationShop::getInstance()->getElixierNum();
        return now;
    }

    // Reads the file back through the parser the game's text format has to satisfy. An ASSERT
    // cannot be used in a function that returns a value, so a bad file is reported here and the
    // caller has to test the optional before using it.
    std::optional<KeptRound> kept() {
        KeptRoundFile::getInstance().waitUntilWritten();
        std::string why;
        std::optional<KeptRound> round = KeptRound::fromText(readFile(keptPath()), why);
        EXPECT_TRUE(round) << why;
        return round;
    }

    // A new start of the game: the logo, a house ad where one is due (closed), then what
    // follows it.
    void startAgain() {
        // Returns at the first frame that has a round or the menu on show. If neither comes within
        // 300 frames it returns silently, and the caller's check of the running screen reports it.
        harness.runScene(LogoScene::createScene());
        for (int frame = 0; frame < 5 * 60; ++frame) {
            if (dynamic_cast<GameScene*>(runningScreen()) || dynamic_cast<MainMenuScene*>(runningScreen())) {
                return;
            }
            OurADScene* houseAd = OurADScene::getInstance();
            // The ad must exist, have a type other than 0 and be visible before it is closed;
            // until then the loop just steps on and looks again in the next frame.
            if (houseAd != nullptr && houseAd->getADType() != 0 && houseAd->isVisible()) {
                houseAd->closeOurFullAD();
            }
            harness.step();
        }
    }

    // Calls the menu's handler directly instead of sending a touch, so the item's place and
    // whatever lies over it play no part. The tag has to belong to the menu passed in.
    void press(engine::Menu* menu, int tag) {
        ASSERT_NE(menu, nullptr);
        game()->menuCallBack(menu->getChildByTag(tag));
    }

    // Continue on the pause panel, then the countdown.
    void continuePlay() {
        press(game()->getContinueMenu(), GameScene::kContinueTag);
        // Waits for both conditions, since the pause may end before the countdown has started the
        // game. The asserts below tell which of the two was not met within 600 frames.
        for (int frame = 0; frame < 10 * 60 && (game()->getIsPause() || !game()->getGameStart()); ++frame) {
            harness.step();
        }
        ASSERT_FALSE(game()->getIsPause());
        ASSERT_TRUE(game()->getGameStart());
    }

    // As a member it exists before SetUp runs its first scene and lives until after TearDown.
    engine::testing::Harness harness;
};

TEST_F(KeptRoundFlowTest, TheNextStartShowsTheLastRestPausedBubbleForBubbleAndTakesNoElixier) {
    for (float aim : {-30.0f, 20.0f, -5.0f}) {
        shoot(aim);
    }
    // Taken at the same standstill as the file read next: no frame runs between them, so the live
    // and the stored round must agree.
    const Rest before = rest();
    std::optional<KeptRound> round = kept();
    ASSERT_TRUE(round);
    EXPECT_EQ(round->shots, 3);
    EXPECT_EQ(round->rows, before.round.rows);
    EXPECT_EQ(round->score, before.round.score);
    EXPECT_EQ(round->round, 1) << "the folder's first round";
    EXPECT_EQ(NotificationShop::getPaidRound(), 1);
    EXPECT_EQ(before.elixier, NotificationShop::kMaxElixier - 1) << "the round took one elixier";

    startAgain();
    auto* restored = dynamic_cast<GameScene*>(runningScreen());
    ASSERT_NE(restored, nullptr) << "the kept round comes back instead of the menu";
    EXPECT_TRUE(restored->isRestoredRound());
    EXPECT_TRUE(restored->getIsPause());
    EXPECT_FALSE(restored->getGameStart());
    EXPECT_NE(restored->getChildByName("PauseLayer"), nullptr);
    EXPECT_NE(restored->getContinueMenu(), nullptr);
    // The helpers look the game up anew, so this reads the restored scene. The equal random state
    // matters as much as the rows: it decides which bubbles come later.
    const Rest after = rest();
    EXPECT_EQ(after.round.rows, before.round.rows);
    EXPECT_EQ(after.round.loaded, before.round.loaded);
    EXPECT_EQ(after.round.next, before.round.next);
    EXPECT_EQ(after.round.score, before.round.score);
    EXPECT_EQ(after.round.shots, 3);
    EXPECT_EQ(after.round.random, before.round.random);
    EXPECT_EQ(restored->getScoreLabel()->getString(), std::to_string(before.round.score));
    // Under the pause panel the launcher shows both bubbles whole, though the field stands still.
    harness.advance(1.0f);
    EXPECT_EQ(field()->getWaitBubble()->getScale(), 1.0f);
    EXPECT_EQ(field()->getNextBubble()->getScale(), 1.0f);
    EXPECT_EQ(after.elixier, before.elixier) << "no second elixier";

    // Continue runs the usual countdown, and the field stays frozen until it ends.
    press(restored->getContinueMenu(), GameScene::kContinueTag);
    // One second is still inside the countdown; the row timer must equal the value in the file, so
    // no field time has passed. With three seconds more the countdown is over.
    harness.advance(1.0f);
    EXPECT_FALSE(restored->getGameStart());
    EXPECT_EQ(field()->getRowElapsed(), round->rowElapsed);
    harness.advance(3.0f);
    EXPECT_TRUE(restored->getGameStart());
    EXPECT_EQ(NotificationShop::getInstance()->getElixierNum(), before.elixier);
}

TEST_F(KeptRoundFlowTest, ARoundEndedBeforeItsElixierWasTakenPaysOnceWhenItComesBack) {
    shoot(-15);
    std::optional<KeptRound> round = kept();
    ASSERT_TRUE(round);
    // The wallet after the round was paid for; each case below starts again from this number.
    const int held = NotificationShop::getInstance()->getElixierNum();
    const struct {
        const char* when;
        int paidRound; // what the wallet recorded when the game was ended
        int elixierTaken;
    } cases[] = {
        {"ended after the round was paid", 1, 0},
        {"ended between its first rest and its charge", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        // The kept round has number 1. A recorded 1 means it is paid, a recorded 0 that its charge
        // is still due: with 4 held, the first case stays at 4 and the second goes to 3.
        ASSERT_TRUE(Settings::setInteger(NotificationShop::kPaidRoundKey, c.paidRound));
        ASSERT_TRUE(NotificationShop::getInstance()->setElixierNum(held));
        // The temporary stream is closed at the end of this statement, so the bytes are written
        // out before the next start reads them.
        std::ofstream(keptPath(), std::ios::binary | std::ios::trunc) << round->toText();
        startAgain();
        ASSERT_NE(dynamic_cast<GameScene*>(runningScreen()), nullptr);
        EXPECT_EQ(NotificationShop::getInstance()->getElixierNum(), held - c.elixierTaken);
        EXPECT_EQ(NotificationShop::getPaidRound(), 1);
        startAgain(); // and once more: paid now whichever way
        EXPECT_EQ(NotificationShop::getInstance()->getElixierNum(), held - c.elixierTaken);
    }
}

// A pause taken at once keeps the round as the rest before it left it: the rest is the state
// its frame ended on, row timer and all, not a moment inside that frame.
TEST_F(KeptRoundFlowTest, APauseRightAfterARestKeepsWhatTheRestKept) {
    // Each entry brings the round to a rest by another way. They run one after the other on the
    // same round, so the second goes on from where the first was continued.
    const struct {
        const char* rest;
        std::function<void(KeptRoundFlowTest&)> reach;
    } cases[] = {
        {"a landing", [](KeptRoundFlowTest& test) { test.shoot(-30); }},
        {"a new row",
         [](KeptRoundFlowTest& test) {
             // Stops on the very frame that changes the interval, because one more step would
             // already move the row timer past the rest.
             for (int frame = 0; frame < 30 * 60 && test.field()->getRowInterval() == 20.0f; ++frame) {
                 test.harness.step();
             }
             ASSERT_EQ(test.field()->getRowInterval(), 19.7f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        c.reach(*this);
        // Neither kept() nor press() steps a frame, so the pause falls on the same moment as the
        // rest.
        std::optional<KeptRound> atRest = kept();
        ASSERT_TRUE(atRest);
        press(game()->getBottomMenu(), GameScene::kPauseTag);
        ASSERT_TRUE(game()->getIsPause());
        std::optional<KeptRound> paused = kept();
        ASSERT_TRUE(paused);
        // Each keeping counts the rest number up by one. It is set back to the earlier value so
        // that the comparison of the full texts covers everything else.
        EXPECT_EQ(paused->rest, atRest->rest + 1);
        paused->rest = atRest->rest;
        EXPECT_EQ(paused->toText(), atRest->toText());
        continuePlay();
    }
}

TEST_F(KeptRoundFlowTest, ARestoredRoundPlaysOnAsTheUninterruptedOneFromThatRest) {
    const float aims[] = {-30, 20, -5, 50, -60, 10, 35, -20};
    for (int shot = 0; shot < 3; ++shot) {
        shoot(aims[shot]);
    }
    // The bytes are copied now because the play that follows keeps later rests in the same file.
    KeptRoundFile::getInstance().waitUntilWritten();
    const std::string atRest = readFile(keptPath());

    // The uninterrupted round, paused at that rest and continued as the restored one is: a
    // while of play that brings a new row, then more shots.
    auto playOn = [&] {
        std::vector<Rest> rests;
        // Gives six rests in all: one after twenty seconds of play and one after each of the shots
        // 3 to 7. Both runs use this lambda, so they get the same aims and the same time.
        harness.advance(20.0f);
        rests.push_back(rest());
        for (int shot = 3; shot < 8; ++shot) {
            shoot(aims[shot]);
            rests.push_back(rest());
        }
        return rests;
    };
    // The restored round comes up paused and goes through the countdown, so this one is sent the
    // same way; otherwise the two would differ in more than the restart.
    press(game()->getBottomMenu(), GameScene::kPauseTag);
    harness.advance(1.0f);
    continuePlay();
    const std::vector<Rest> uninterrupted = playOn();
    ASSERT_EQ(uninterrupted.front().round.rowInterval, 19.7f) << "a new row came in the while of play";

    // A late write could otherwise replace the bytes put in place by the next line.
    KeptRoundFile::getInstance().waitUntilWritten();
    std::ofstream(keptPath(), std::ios::binary | std::ios::trunc) << atRest;
    startAgain();
    ASSERT_NE(dynamic_cast<GameScene*>(runningScreen()), nullptr);
    continuePlay();
    const std::vector<Rest> restored = playOn();

    ASSERT_EQ(restored.size(), uninterrupted.size());
    for (std::size_t i = 0; i < restored.size(); ++i) {
        const KeptRound& want = uninterrupted[i].round;
        const KeptRound& got = restored[i].round;
        // Compared without tolerance, the timers too: a restored round has to repeat the same
        // steps exactly, not just come close.
        EXPECT_EQ(got.rows, want.rows) << "rest " << i;
        EXPECT_EQ(got.loaded, want.loaded) << "rest " << i;
        EXPECT_EQ(got.next, want.next) << "rest " << i;
        EXPECT_EQ(got.random, want.random) << "rest " << i;
        EXPECT_EQ(got.score, want.score) << "rest " << i;
        EXPECT_EQ(got.shots, want.shots) << "rest " << i;
        EXPECT_EQ(got.burst, want.burst) << "rest " << i;
        EXPECT_EQ(got.rowInterval, want.rowInterval) << "rest " << i;
        EXPECT_EQ(got.rowElapsed, want.rowElapsed) << "rest " << i;
        EXPECT_EQ(restored[i].elixier, uninterrupted[i].elixier) << "rest " << i;
    }
}

TEST_F(KeptRoundFlowTest, ARoundThatEndedIsNeverOfferedAgain) {
    // The ways a player can give up or lose a round. Replay is the one that leads straight into
    // another round and is checked on its own path below.
    const struct {
        const char* how;
        std::function<void(KeptRoundFlowTest&)> end;
    } endings[] = {
        {"game over", [](KeptRoundFlowTest& t) { t.game()->showGameOver(); }},
        {"home from the pause panel",
         [](KeptRoundFlowTest& t) {
             t.game()->showPauseLayer();
             t.press(t.game()->getPauseMenu(), GameScene::kHomeTag);
         }},
        {"replay from the pause panel",
         [](KeptRoundFlowTest& t) {
             t.game()->showPauseLayer();
             t.press(t.game()->getPauseMenu(), GameScene::kReplayTag);
         }},
        {"home from the result panel",
         [](KeptRoundFlowTest& t) {
             t.game()->showGameOver();
             t.press(t.game()->getGameOverMenu(), GameScene::kHomeTag);
         }},
        {"the back key at game over",
         [](KeptRoundFlowTest& t) {
             t.game()->showGameOver();
             t.game()->keyBackClicked(0);
         }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.how);
        ASSERT_TRUE(NotificationShop::getInstance()->setElixierNum(NotificationShop::kMaxElixier)); // for replay
        harness.runScene(GameScene::createScene());
        harness.advance(2.5f);
        shoot(-15);
        KeptRoundFile::getInstance().waitUntilWritten();
        ASSERT_TRUE(std::filesystem::exists(keptPath())) << "kept at its rest";
        // Only compared by address later, never used to reach the scene, which may be gone after
        // the ending.
        GameScene* ended = game();
        ending.end(*this);
        harness.stepFrames(3);
        KeptRoundFile::getInstance().waitUntilWritten();
        // Another GameScene than before means a replay has begun. A plain game over leaves the
        // ended scene running, so it goes on to the checks that the file is gone.
        if (auto* replayed = dynamic_cast<GameScene*>(runningScreen()); replayed && replayed != ended) {
            // The new round keeps its own start, not the one given up.
            ASSERT_TRUE(kept());
            // The round given up had one shot, so zero proves that the file now holds the new one.
            EXPECT_EQ(kept()->shots, 0);
            EXPECT_FALSE(replayed->isRestoredRound());
            continue;
        }
        EXPECT_FALSE(std::filesystem::exists(keptPath()));
        startAgain();
        EXPECT_NE(dynamic_cast<MainMenuScene*>(runningScreen()), nullptr) << "the menu, not the round";
    }
}

TEST_F(KeptRoundFlowTest, ANewRowThatEndsTheRoundKeepsNothingAfterIt) {
    shoot(-15);
    KeptRoundFile::getInstance().waitUntilWritten();
    ASSERT_TRUE(std::filesystem::exists(keptPath()));
    // Rows down to the launcher: the next row ends the round.
    const int rows = 17;
    // Fills the lines from the first free one up to the seventeenth directly, without shots. Types
    // 0 and 3 alternate, so neighbours in a row differ: row 9 begins 3, 0, 3.
    for (int row = static_cast<int>(field()->getBubbleLines().size()); row < rows; ++row) {
        for (int i = 0; i < BubbleLine::kSlots; ++i) {
            Bubble* bubble = Bubble::create(static_cast<BubbleType>((row + i) % 2 == 0 ? 0 : 3));
            field()->addBubbleToLine(bubble, row, i, false);
        }
    }
    // The row interval starts at 20 seconds and the shot has used some of it, so this is enough
    // for the next row.
    harness.advance(20.0f);
    ASSERT_TRUE(game()->getGameOver());
    KeptRoundFile::getInstance().waitUntilWritten();
    EXPECT_FALSE(std::filesystem::exists(keptPath()));
}

TEST_F(KeptRoundFlowTest, ADamagedTruncatedOrForeignKeptRoundIsSetAsideWithOneLineAndTheMenuComes) {
    shoot(-15);
    KeptRoundFile::getInstance().waitUntilWritten();
    const std::string good = readFile(keptPath());
    auto keptFor = [&](const char* shape) {
        std::string why;
        // Starts from the good text and writes it out again with only the shape changed, so the
        // refusal has to come from the shape and not from the check sum.
        KeptRound round = *KeptRound::fromText(good, why);
        round.shape = shape;
        return round.toText();
    };
    // Each text should fail at another check. Two thirds of a 300 byte file would be its first
    // 200; the damaged one swaps a single letter and keeps its length; the version line replaces
    // 25 characters with 25.
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"truncated", good.substr(0, good.size() * 2 / 3), "cut short"},
        {"damaged", std::string(good).replace(good.find("score"), 5, "scorE"), "check sum"},
        {"from another version", keptFor("x").replace(0, 25, "tuvik-bubble kept round 7"), "another version"},
        {"foreign bytes", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, '\0'), "no kept round"},
        {"empty", "", "no kept round"},
        {"for a TV screen", keptFor("landscape 1920x1080"), "laid out for a screen of landscape 1920x1080"},
        {"for a longer phone", keptFor("portrait 1080x2340"), "laid out for a screen of portrait 1080x2340"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(keptPath(), std::ios::binary | std::ios::trunc) << c.text;
        // Cleared for each case, so the counts of exactly one below belong to this start alone.
        harness.log().clear();
        startAgain();
        EXPECT_NE(dynamic_cast<MainMenuScene*>(runningScreen()), nullptr) << "the game starts as without one";
        EXPECT_EQ(harness.log().count("kept round"), 1u);
        EXPECT_EQ(harness.log().count(c.reason), 1u);
        EXPECT_FALSE(std::filesystem::exists(keptPath()));
        // The refused file is moved, not rewritten: it is gone from its old path and its bytes
        // stand under the new name, replacing those of the case before.
        EXPECT_EQ(readFile(keptPath() + ".set-aside"), c.text) << "kept aside as it was";
    }
}
