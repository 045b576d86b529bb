#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "engine/scene/Menu.h"
#include "field/FieldFixture.h"
#include "platform/Helper.h"
#include "screens/AppDelegate.h"
#include "support/MenuStart.h"

using engine::KeyCode;
using engine::Vec2;

namespace {

constexpr int kGameOvers = 100;
constexpr int kElixier = 5;
constexpr int kSlideFrames = 18;

int elixier() { return NotificationShop::getInstance()->getElixierNum(); }

engine::MenuItem* replayButton(GameScene* game) {
    return static_cast<engine::MenuItem*>(game->getReplayMenu()->getChildren().front());
}

Vec2 worldPointOf(engine::Node* node) { return node->convertToWorldSpaceAR(Vec2::ZERO); }

} // namespace

// A player firing quick taps where the result panel's Replay comes to rest, as a round ends.
class ReplayGuardTouchTest : public FieldFixture {
protected:
    // A point near the bottom of Replay at rest, which the button coming up from below covers a
    // few frames before it stops; from one game over that is then replayed the ordinary way.
    Vec2 learnReplayPoint() {
        game()->showGameOver();
        harness.advance(0.5f);
        const engine::Rect rest = replayButton(game())->getWorldRect();
        const Vec2 point = harness.screenPointOf(Vec2(rest.getMidX(), rest.getMinY() + 0.05f * rest.size.height));
        replayAndPassTheCountdown(point);
        return point;
    }
    void replayAndPassTheCountdown(Vec2 point) {
        GameScene* over = game();
        const int before = elixier();
        harness.tap(point);
        harness.stepFrames(2);
        ASSERT_NE(game(), over) << "a tap on the resting panel's Replay starts a new round";
        EXPECT_EQ(elixier(), before - 1);
        harness.advance(2.5f);
        ASSERT_TRUE(game()->getGameStart());
    }
};

TEST_F(ReplayGuardTouchTest, TapsBegunBeforeOrDuringTheSlideInPressNoReplay) {
    const Vec2 replayPoint = learnReplayPoint();
    // A tap: down for a frame, up for the next; the round ends in either, and its panel's
    // slide runs under presses to its last frame.
    constexpr int kTapFrames = 2;
    for (int round = 0; round < kGameOvers; ++round) {
        SCOPED_TRACE("game over " + std::to_string(round));
        NotificationShop::getInstance()->setElixierNum(kElixier);
        GameScene* over = nullptr;
        const int endAt = 4 + round % kTapFrames;
        // Presses begin until the panel's last frame on its way (0.3 s, 18 frames, after the
        // round's end); the last release lands on the resting Replay.
        for (int frame = 0; frame < endAt + kSlideFrames + 4; ++frame) {
            if (frame == endAt) {
                game()->showGameOver();
                over = game();
            }
            if (frame % kTapFrames == 0 && frame < endAt + kSlideFrames) {
                harness.touchBegin(replayPoint);
            } else if (frame % kTapFrames == 1) {
                harness.touchEnd(replayPoint);
            }
            harness.step();
        }
        harness.touchEnd(replayPoint);
        harness.stepFrames(2);
        ASSERT_EQ(game(), over) << "no tap begun before the panel rested pressed Replay";
        ASSERT_TRUE(game()->getGameOver());
        ASSERT_EQ(elixier(), kElixier);
        replayAndPassTheCountdown(replayPoint);
    }
}

// The same on a TV: the hand where Replay comes to rest and the centre key held down as the
// round ends, or pressed while the panel slides in.
class ReplayGuardTvTest : public ::testing::Test {
protected:
    void SetUp() override {
        Common::setRandomSeed(7);
        Helper::setIsFireTV(true);
        ASSERT_TRUE(app.launch());
        startRoundFromMainMenu([this] { harness.step(); });
        harness.advance(2.5f);
        ASSERT_TRUE(game()->getGameStart());
    }

    GameScene* game() const { return GameScene::sharedGameScene(); }
    FireTVMenuController* cursor() const { return game()->getController()->getMenuController(); }
    void putHandAt(Vec2 world) { cursor()->setPosition(game()->getController()->convertToNodeSpace(world)); }
    void pressCentre() {
        harness.keyDown(KeyCode::KEY_DPAD_CENTER);
        harness.step();
        harness.keyUp(KeyCode::KEY_DPAD_CENTER);
        harness.step();
    }
    void replayAndPassTheCountdown(Vec2 replayWorld) {
        GameScene* over = game();
        const int before = elixier();
        putHandAt(replayWorld);
        harness.step();
        pressCentre();
        harness.step();
        ASSERT_NE(game(), over) << "the centre key on the resting panel's Replay starts a new round";
        EXPECT_EQ(elixier(), before - 1);
        harness.advance(2.5f);
        ASSERT_TRUE(game()->getGameStart());
    }

    engine::testing::Harness harness{engine::Size(1920, 1080), engine::Size(1920, 1080),
                                     engine::ResolutionPolicy::NO_BORDER};
    AppDelegate app;
};

TEST_F(ReplayGuardTvTest, TheCentreKeyHeldOrPressedAsThePanelSlidesInPressesNoReplay) {
    game()->showGameOver();
    harness.advance(0.5f);
    const Vec2 replayWorld = worldPointOf(replayButton(game()));
    replayAndPassTheCountdown(replayWorld);
    for (int round = 0; round < kGameOvers; ++round) {
        SCOPED_TRACE("game over " + std::to_string(round));
        NotificationShop::getInstance()->setElixierNum(kElixier);
        putHandAt(replayWorld);
        const bool heldThrough = round % 2 == 0;
        if (heldThrough) {
            harness.keyDown(KeyCode::KEY_DPAD_CENTER); // down in play, up on the resting panel
        }
        harness.step();
        game()->showGameOver();
        GameScene* over = game();
        // Frames into the slide; the remote's keys reach the game at the next frame's start,
        // so a press in the 18th frame already finds the panel at rest.
        const int pressAt = round % (kSlideFrames - 1);
        for (int frame = 0; frame < 30; ++frame) {
            if (!heldThrough && frame == pressAt) {
                harness.keyDown(KeyCode::KEY_DPAD_CENTER);
            }
            harness.step();
        }
        harness.keyUp(KeyCode::KEY_DPAD_CENTER);
        harness.stepFrames(2);
        ASSERT_EQ(game(), over) << "no centre press begun before the panel rested pressed Replay";
        ASSERT_EQ(elixier(), kElixier);
        replayAndPassTheCountdown(replayWorld);
    }
}
