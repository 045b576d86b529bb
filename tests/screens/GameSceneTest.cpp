/*
 * Checks single behaviours of the game screen on a round that the shared fixture has already
 * brought past its countdown: the time bar's colours, the score label, the countdown and the score
 * request after sign-in. The tests call the scene directly, then advance the harness clock to let
 * delayed steps run before they look at nodes, flags or recorded calls.
 */
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "field/FieldFixture.h"
#include "platform/GameCenterHelper.h"
#include "platform/RecordingHost.h"

TEST_F(FieldFixture, TimeBarShowsWhiteOrangeAndRedAtItsThresholds) {
    engine::ClippingNode* bar = game()->getTimeBarClipper();
    const float width = bar->getChildByName("content_white")->getContentSize().width;
    const struct {
        float fraction;
        // White holds up to 0.5, orange shows at 0.6 and red from 0.66 on; exactly one of the
        // three is visible at a time.
        const char* shown;
    } cases[] = {{0.0f, "content_white"}, {0.5f, "content_white"}, {0.6f, "content_orange"},
                 {0.66f, "content_red"},  {0.9f, "content_red"},   {1.0f, "content_red"}};
    for (const auto& c : cases) {
        game()->setTimeBarPercent(c.fraction);
        for (const char* name : {"content_white", "content_orange", "content_red"}) {
            EXPECT_EQ(bar->getChildByName(name)->isVisible(), std::string(name) == c.shown)
                << c.fraction << " " << name;
        }
        // The stencil moves in proportion to the elapsed part: at 0.5 it stands at half the bar's
        // width.
        EXPECT_FLOAT_EQ(bar->getStencil()->getPositionX(), width * c.fraction);
    }
}

TEST_F(FieldFixture, ScoreAddsUpAndZeroLeavesTheLabelAlone) {
    engine::Label* label = game()->getScoreLabel();
    game()->showScoreGet(76, engine::Vec2(100, 100), true);
    EXPECT_EQ(game()->getScore(), 76);
    EXPECT_EQ(label->getString(), "76");
    // A marker text exposes any rewrite: had adding 0 refreshed the label, it would read 76 again.
    label->setString("untouched");
    game()->addScore(0);
    EXPECT_EQ(label->getString(), "untouched");
}

TEST_F(FieldFixture, CountdownRunsThreeTwoOneAndCostsOneElixier) {
    // SetUp ran the countdown already; this one starts it again from the entry.
    const int elixierAfterEntry = NotificationShop::getInstance()->getElixierNum();
    EXPECT_EQ(elixierAfterEntry, NotificationShop::kMaxElixier - 1);
    game()->setGameStart(false);
    game()->initCountDown();
    ASSERT_NE(game()->getChildByName("coundDown"), nullptr);
    // Play is still off at 0.5 s and on by 2.1 s, when the digit node is gone as well.
    harness.advance(0.5f);
    EXPECT_FALSE(game()->getGameStart());
    harness.advance(1.6f);
    EXPECT_TRUE(game()->getGameStart());
    EXPECT_EQ(game()->getChildByName("coundDown"), nullptr);

    // Removing the digit cancels the chain: play does not start.
    game()->setGameStart(false);
    game()->initCountDown();
    game()->removeChildByName("coundDown");
    // Longer than a whole countdown, so a chain that had survived the removal would have started
    // play by now.
    harness.advance(3.0f);
    EXPECT_FALSE(game()->getGameStart());
}

TEST_F(FieldFixture, SignInLoadsTheTopScoreShortlyAfterOnTheGameScreen) {
    RecordingHost host;
    GameCenterHelper::loginSucceed();
    // The request is delayed: none is made during the sign-in call itself, and one within 0.2 s.
    EXPECT_EQ(host.count("loadLeaderboardScore"), 0u);
    harness.advance(0.2f);
    EXPECT_EQ(host.count("loadLeaderboardScore"), 1u);
}
