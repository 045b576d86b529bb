/*
 * Checks what the sharing, reminder, analytics and leaderboard wrappers send to the host, and what
 * they do to the wallet and the scene on show. The fixture keeps a RecordingHost current for the
 * whole test, so an expectation is largely an exact list of recorded calls in order. The clock and
 * the time zone are fixed where a result depends on the day.
 */
#include <cstdlib>
#include <ctime>

#include "MyUtils/LocalizedStrings.h"
#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Harness.h"
#include "platform/GameCenterHelper.h"
#include "platform/GoogleAnalyticsHelper.h"
#include "platform/Helper.h"
#include "platform/NotificationHelper.h"
#include "platform/TwitterHelper.h"
#include "screens/NotificationShop.h"
#include "tests/platform/RecordingHost.h"
#include "tests/support/GameTest.h"
#include "tests/support/ScoreScreen.h"

class ServiceWrappersTest : public GameTest {
protected:
    // Local days must not depend on the machine's zone. The C library takes up the changed TZ only
    // once tzset has been called.
    void SetUp() override {
        GameTest::SetUp();
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // A member, so it is registered before SetUp runs and stays current until the fixture is
    // destroyed.
    RecordingHost host;
};

TEST_F(ServiceWrappersTest, OneSharingRewardPerLocalDay) {
    // The moment also lies beyond 2147483647, the largest signed 32-bit count of seconds.
    setNow(2'200'000'000 - 23 * 3600); // 2039-09-18 00:06:40 local
    NotificationShop::getInstance()->setElixierNum(2);
    int announced = 0;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "EventSharedTwitter", [&](engine::EventCustom*) { ++announced; });

    EXPECT_TRUE(TwitterHelper::isEnableGetElixierBySharedTwitter());
    TwitterHelper::sharedSuccess();
    advanceClock(23 * 3600); // 23:06:40, the same day
    // The second share on the same day pays nothing and announces nothing: 2 elixiers become 3,
    // not 4.
    TwitterHelper::sharedSuccess();
    EXPECT_EQ(NotificationShop::getInstance()->getElixierNum(), 3);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(TwitterHelper::isEnableGetElixierBySharedTwitter());

    // One hour after 23:06:40 is 00:06:40 on the 19th, so only an hour has passed but a new reward
    // is due. The rule goes by the calendar day, not by 24 hours.
    advanceClock(3600); // past local midnight
    TwitterHelper::sharedSuccess();
    EXPECT_EQ(NotificationShop::getInstance()->getElixierNum(), 4);
    EXPECT_EQ(announced, 2);
    // What is stored matches the day of the month of the last reward.
    EXPECT_EQ(Settings::getInteger("TwitterElixierDays"), 19);
}

TEST_F(ServiceWrappersTest, SharesReachTheHostInOrder) {
    TwitterHelper::shared("I scored 10", "/data/gameResult.png", TwitterHelper::getShareLink().c_str());
    TwitterHelper::saveImageToSDCard("/data/gameResult.png");
    // The full list is compared, so the test also fails if sharing puts a further question to the
    // host.
    EXPECT_EQ(host.calls(),
              (std::vector<std::string>{
                  "sharedTwitter(I scored 10, /data/gameResult.png, https://tuvik-bubble.example.com/play)",
                  "saveImageToSDCard(/data/gameResult.png)"}));
}

TEST_F(ServiceWrappersTest, RemindersCarryTheirTextsAndDelays) {
    NotificationHelper::notification();
    NotificationHelper::cancelNotification();
    // Seconds for 1, 3, 7 and 14 days: 3 * 86400 is 259200 and 14 * 86400 is 1209600.
    const std::string days = "86400, 259200, 604800, 1209600";
    auto text = [](const char* key) { return LocalizedStrings::getStringByKey(key); };
    // Looking up a text may ask the host for the language, so the questions about the device are
    // left out of the comparison.
    EXPECT_EQ(host.serviceCalls(), (std::vector<std::string>{
                                       "notifycation()",
                                       "setNotifyMessages(" + text("Inactive1Days") + ", " + text("Inactive3Days") +
                                           ", " + text("Inactive7Days") + ", " + text("Inactive14Days") + ")",
                                       "setNotifyTime(" + days + ")",
                                       "cancelNotification()",
                                       "setNotifyMessages(" + text("Inactive1Days") + ", " + text("Inactive2Days") +
                                           ", " + text("Inactive3Days") + ", " + text("Inactive4Days") + ")",
                                       "setNotifyTime(" + days + ")",
                                   }));
    // Without this, texts missing on both sides would be equal and the comparison above would
    // still hold.
    EXPECT_FALSE(text("Inactive14Days").empty());
}

TEST_F(ServiceWrappersTest, OnATvDeviceRemindersReachNoHost) {
    engine::testing::LogCapture log;
    Helper::setIsFireTV(true);
    // Switching the device may itself question the host, so the log is emptied before the part
    // that must leave it empty.
    host.clear();
    NotificationHelper::notification();
    NotificationHelper::cancelNotification();
    EXPECT_TRUE(host.calls().empty());
    // The log entry shows that the reminder code did run, so the empty list is not due to nothing
    // having been called.
    EXPECT_TRUE(log.contains("config notification"));
}

TEST_F(ServiceWrappersTest, AnalyticsVocabulary) {
    // A plain function pointer is enough: a lambda without captures converts to one, which lets
    // calls with arguments sit in the same table.
    const struct {
        void (*send)();
        const char* call;
    } cases[] = {
        {GoogleAnalyticsHelper::clickRubineEvent, "dispatchActionEvent(, UX, DBclickRubine, rubine button)"},
        {GoogleAnalyticsHelper::clickElixierEvent, "dispatchActionEvent(, UX, DBclickElixier, elixier button)"},
        {GoogleAnalyticsHelper::clickReplayEventGameOver,
         "dispatchActionEvent(, UX, DBclickReplayGameOver, replay button)"},
        {GoogleAnalyticsHelper::clickTwitterEvent, "dispatchActionEvent(, UX, DBclickTwitter, twitter button)"},
        {GoogleAnalyticsHelper::clickTwitterMenuEvent,
         "dispatchActionEvent(, UX, DBuserTwitter, twitter button in menu)"},
        {GoogleAnalyticsHelper::clickGameCenterEvent,
         "dispatchActionEvent(, UX, DBclickGameCenter, game center button)"},
        {GoogleAnalyticsHelper::clickSoundEvent, "dispatchActionEvent(, UX, DBclickSound, sound button)"},
        {[] { GoogleAnalyticsHelper::shotNumberAverage(17); },
         "dispatchActionEvent(, shot, DBShotNumberAverage, the average number of shooting balls, 17)"},
        {[] { GoogleAnalyticsHelper::dispatchScreenEvent(GoogleAnalyticsHelper::kGameOverScreen); },
         "dispatchScreenEvent(Tuvik Bubble game over screen)"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the check demands exactly one call and not merely that the
        // expected one is among others.
        host.clear();
        c.send();
        EXPECT_EQ(host.calls(), std::vector<std::string>{c.call});
    }
}

TEST_F(ServiceWrappersTest, TheOptOutFollowsTheStoredTrackingValue) {
    EXPECT_FALSE(GoogleAnalyticsHelper::getAnalyticsOptOut());
    // With nothing stored the answer was false. The change shows at the next query, so the first
    // answer is not kept.
    Settings::setInteger("allowTracking", 1);
    EXPECT_TRUE(GoogleAnalyticsHelper::getAnalyticsOptOut());
}

TEST_F(ServiceWrappersTest, LeaderboardCallsUseTheGamesIdentifier) {
    host.leaderboardScore = 123;
    EXPECT_EQ(GameCenterHelper::getTopScore(), 123);
    GameCenterHelper::loadTopScore();
    GameCenterHelper::reportScore(2'000'000'000, GameCenterHelper::getScoreLeaderboardID().c_str());
    // The expected lines are built from this id, so the test checks that the three calls agree on
    // it and that it has 18 characters, without spelling it out.
    const std::string id = GameCenterHelper::getScoreLeaderboardID();
    EXPECT_EQ(id.size(), 18u);
    EXPECT_EQ(host.calls(),
              (std::vector<std::string>{"getLeaderboardScore(" + id + ")", "loadLeaderboardScore(" + id + ")",
                                        "submitScore(" + id + ", 2000000000)"}));
    // With no host left to ask, the top score falls back to -1 although the field still holds 123.
    // The fixture's host clears the slot again later, which changes nothing.
    Host::setCurrent(nullptr);
    EXPECT_EQ(GameCenterHelper::getTopScore(), -1);
}

TEST_F(ServiceWrappersTest, SignInMakesTheScreenOnShowLoadTheTopScore) {
    engine::testing::Harness harness;
    GameCenterHelper::loginSucceed(); // no scene yet: nothing

    auto* scene = engine::Scene::create();
    int loads = 0;
    // The screen counts its loads through this pointer, so the counter has to outlive the calls
    // below.
    scene->addChild(ScoreScreen::create(&loads), 0, 0);
    harness.runScene(scene);
    GameCenterHelper::loginSucceed();
    EXPECT_EQ(loads, 1);

    auto* logoScene = engine::Scene::create();
    logoScene->addChild(engine::Layer::create(), 0, 0); // a screen without a top score
    harness.runScene(logoScene);
    GameCenterHelper::loginSucceed();
    // Still 1: this scene has a child added with the same two zeros, so what matters is the kind
    // of screen and not just that there is one.
    EXPECT_EQ(loads, 1);
}
