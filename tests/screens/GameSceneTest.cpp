/*
 * Checks the running game screen by its nodes, its sounds and its play flag: the time bar, the
 * score label, the countdown and the loading of the top score after sign-in. The fixture has
 * entered the scene and finished one countdown before a test body runs, so the tests that need
 * another clear the play flag and call initCountDown again. Time moves through the harness, in
 * seconds or, where the moment of a change matters, frame by frame.
 */
#include <cmath>

#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "field/FieldFixture.h"
#include "platform/GameCenterHelper.h"
#include "platform/RecordingHost.h"
#include "support/SoundRecorder.h"

namespace {

// The picture of the countdown digit on show, or "" when there is none.
std::string countdownDigit(GameScene* game) {
    auto* digit = dynamic_cast<engine::Sprite*>(game->getChildByName("coundDown"));
    if (digit == nullptr) {
        return "";
    }
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    for (const char* picture : {"countDown/countdown3.png", "countDown/countdown2.png", "countDown/countdown1.png"}) {
        if (digit->getTexture() == cache->getTextureForKey(picture)) {
            return picture;
        }
    }
    // Kept apart from the empty string, so that an unexpected picture fails the test and is not
    // taken for the end of the countdown.
    return "another picture";
}

} // namespace

// The game screen with every sound it plays written down from its entry on.
class GameSoundsTest : public FieldFixture {
protected:
    // Has to be a member: it is built before SetUp enters the scene, so the tune and the first
    // three ticks are caught.
    SoundRecorder sounds;
};

TEST_F(FieldFixture, TimeBarShowsWhiteOrangeAndRedAtItsThresholds) {
    engine::ClippingNode* bar = game()->getTimeBarClipper();
    const float width = bar->getChildByName("content_white")->getContentSize().width;
    // 0.5 is still white and 0.6 is orange, while 0.66 is already red, so the table pins one
    // change between 0.5 and 0.6 and the next between 0.6 and 0.66.
    const struct {
        float fraction;
        const char* shown;
    } cases[] = {{0.0f, "content_white"}, {0.5f, "content_white"}, {0.6f, "content_orange"},
                 {0.66f, "content_red"},  {0.9f, "content_red"},   {1.0f, "content_red"}};
    for (const auto& c : cases) {
        game()->setTimeBarPercent(c.fraction);
        for (const char* name : {"content_white", "content_orange", "content_red"}) {
            EXPECT_EQ(bar->getChildByName(name)->isVisible(), std::string(name) == c.shown)
                << c.fraction << " " << name;
        }
        EXPECT_FLOAT_EQ(bar->getStencil()->getPositionX(), width * c.fraction);
    }
}

TEST_F(FieldFixture, ScoreAddsUpAndZeroLeavesTheLabelAlone) {
    engine::Label* label = game()->getScoreLabel();
    game()->showScoreGet(76, engine::Vec2(100, 100), true);
    EXPECT_EQ(game()->getScore(), 76);
    EXPECT_EQ(label->getString(), "76");
    // A marker text, because writing the same 76 again could not be told from leaving the label
    // alone.
    label->setString("untouched");
    game()->addScore(0);
    EXPECT_EQ(label->getString(), "untouched");
}

TEST_F(FieldFixture, CountdownRunsThreeTwoOneAndCostsOneElixier) {
    // SetUp ran the countdown already; this one starts it again from the entry.
    const int elixierAfterEntry = NotificationShop::getInstance()->getElixierNum();
    EXPECT_EQ(elixierAfterEntry, 4) << "one of the five spent";
    game()->setGameStart(false);
    game()->initCountDown();
    ASSERT_NE(game()->getChildByName("coundDown"), nullptr);
    harness.advance(0.5f);
    EXPECT_FALSE(game()->getGameStart());
    // 0.5 s and 1.6 s make 2.1 s, just past the 1.9 s the countdown takes.
    harness.advance(1.6f);
    EXPECT_TRUE(game()->getGameStart());
    EXPECT_EQ(game()->getChildByName("coundDown"), nullptr);

    // Removing the digit cancels the chain: play does not start.
    game()->setGameStart(false);
    game()->initCountDown();
    game()->removeChildByName("coundDown");
    harness.advance(3.0f);
    EXPECT_FALSE(game()->getGameStart());
}

TEST_F(GameSoundsTest, EntryStartsTheLoopedTuneAndEveryCountdownDigitTicks) {
    EXPECT_EQ(sounds.music(), std::vector<std::string>{"music/Tuvike 5.mp3 (loop)"});
    EXPECT_EQ(sounds.effects(), std::vector<std::string>(3, "music/countdown.mp3"));
}

TEST_F(GameSoundsTest, CountdownShowsThreeTwoOneForHalfASecondSixAndEightTenthsThenPlays) {
    game()->setGameStart(false);
    sounds.forget();
    game()->initCountDown();
    struct Change {
        std::string digit; // "" once play has begun
        float at;
        std::size_t ticks; // countdown sounds heard by then
    };
    // The holds add up: 0.5, then 0.5 + 0.6 = 1.1, then 1.1 + 0.8 = 1.9 s, when play begins
    // without a fourth tick.
    const Change expected[] = {{"countDown/countdown3.png", 0.0f, 1},
                               {"countDown/countdown2.png", 0.5f, 2},
                               {"countDown/countdown1.png", 1.1f, 3},
                               {"", 1.9f, 3}};
    // Each digit at the middle of its hold: full size and fully opaque.
    const struct {
        float at;
        const char* digit;
    } held[] = {
        {0.3f, "countDown/countdown3.png"}, {0.9f, "countDown/countdown2.png"}, {1.65f, "countDown/countdown1.png"}};

    std::vector<Change> seen;
    // At 60 frames a second, 150 frames are 2.5 s, beyond the expected end near frame 114, so a
    // countdown that never ends cannot hang the test.
    for (int frame = 0; frame <= 150; ++frame) {
        const std::string digit = countdownDigit(game());
        if (seen.empty() || seen.back().digit != digit) {
            seen.push_back({digit, frame * engine::testing::Harness::kFrame, sounds.effects().size()});
        }
        for (const auto& h : held) {
            // Rounding finds the nearest frame, 54 for 0.9 s and 99 for 1.65 s, even if the float
            // product is slightly off a whole number.
            if (frame == std::lround(h.at * 60)) {
                SCOPED_TRACE(h.at);
                EXPECT_EQ(digit, h.digit);
                auto* shown = dynamic_cast<engine::Sprite*>(game()->getChildByName("coundDown"));
                ASSERT_NE(shown, nullptr);
                EXPECT_NEAR(shown->getScale(), 1.0f, 0.02f);
                EXPECT_EQ(shown->getOpacity(), 255);
            }
        }
        EXPECT_EQ(game()->getGameStart(), digit.empty()) << "frame " << frame;
        if (digit.empty()) {
            break;
        }
        harness.step();
    }
    // Stops here on a different length, since the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].digit);
        EXPECT_EQ(seen[i].digit, expected[i].digit);
        // A change one frame early or late passes, two frames do not.
        EXPECT_NEAR(seen[i].at, expected[i].at, 1.5f * engine::testing::Harness::kFrame);
        EXPECT_EQ(seen[i].ticks, expected[i].ticks);
    }
    EXPECT_EQ(sounds.effects(), std::vector<std::string>(3, "music/countdown.mp3"));
}

TEST_F(FieldFixture, SignInLoadsTheTopScoreShortlyAfterOnTheGameScreen) {
    RecordingHost host;
    GameCenterHelper::loginSucceed();
    // The load is delayed, not made within the sign-in call: none at once, one by 0.2 s.
    EXPECT_EQ(host.count("loadLeaderboardScore"), 0u);
    harness.advance(0.2f);
    EXPECT_EQ(host.count("loadLeaderboardScore"), 1u);
}
