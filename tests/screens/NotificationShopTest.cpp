/*
 * Checks how the wallet of elixier and rubine reads its store, refills with time and announces its
 * changes. A refill falls due for each 20 minutes since a stored reference time, less the refills
 * already credited, up to five elixier; during free play nothing is spent. Tests that need a past
 * write it to the store before their first wallet() call, or let a return from the background read
 * it again. Clock time and frame time move separately: the first decides what fell due while away,
 * the second runs the visible timer. Results are read back from the getters, the stored settings,
 * the events and the log.
 */
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "MyUtils/Common.h"
#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/testing/Harness.h"
#include "screens/NotificationShop.h"
#include "tests/support/EventCounter.h"
#include "tests/support/GameTest.h"

namespace {
// The clock and the stored times count in seconds. A refill period is 1200 s, so 50 * kMinute is
// 3000 s: two whole periods and half of a third.
constexpr int kMinute = 60;

// A wallet as an earlier run of the game left it in the store.
void storeEarlierRun(int elixier, std::int64_t referenceTime, int refillsCredited) {
    Settings::setInteger("ElixierNumber", elixier);
    // Kept as text because the time is 64 bits wide, while integer settings are read back as int.
    Settings::setString("ElixierTotalSeconds", std::to_string(referenceTime));
    // The wallet credits the whole periods since the reference time minus this count, so the same
    // period is not paid out twice.
    Settings::setInteger("ElixierNumberUsed", refillsCredited);
}
} // namespace

// The clock behind now() stands still unless a test moves it, which is why stored times can be
// compared with now() to the second.
class NotificationShopTest : public GameTest {
protected:
    // The first call in a test makes the wallet from what the store holds at that moment, so
    // storeEarlierRun() has to come before it.
    NotificationShop* wallet() { return NotificationShop::getInstance(); }
    // The director runs the wallet every frame, as the main menu sets it up.
    void runWalletEachFrame() {
        engine::Director::getInstance()->setNotificationNode(wallet());
        harness.step(0); // the first frame after the start lasts 0 s
    }
    // The game comes back from the background `seconds` later and shows its first frame.
    void returnFromBackgroundAfter(std::int64_t seconds) {
        // The clock moves first, because the return to the foreground reads it to work out how
        // many refills fell due.
        advanceClock(seconds);
        wallet()->applicationWillEnterForeground();
        harness.step(0);
    }

    // Runs frames of a chosen length and collects the log. Its frames do not move the clock behind
    // now().
    engine::testing::Harness harness;
};

TEST_F(NotificationShopTest, AFreshStoreGivesAFullWalletAndNoTimerText) {
    EXPECT_EQ(wallet()->getElixierNum(), 5);
    // A full wallet waits for no refill, so the text is empty instead of showing a time.
    EXPECT_EQ(wallet()->getElixierTimeString(), "");
    EXPECT_EQ(wallet()->getRubineNum(), 0);
    EXPECT_TRUE(wallet()->getEnableStartGame());
    EXPECT_FALSE(wallet()->getIsEnableFree());
}

TEST_F(NotificationShopTest, RefillsDueWhileStoppedAreCreditedAndCapped) {
    // 3000 s hold two periods of 1200 s, and 4 + 2 = 6 is cut to 5.
    storeEarlierRun(4, now() - 50 * kMinute, 0);
    EXPECT_EQ(wallet()->getElixierNum(), 5);
    EXPECT_EQ(wallet()->getElixierTimeString(), "");
    // Once full, the timer stands at a whole period again, not at the 600 s left of the third one.
    EXPECT_FLOAT_EQ(wallet()->getElixierTime(), 1200);
    EXPECT_EQ(Settings::getInteger("ElixierNumber"), 5);
}

TEST_F(NotificationShopTest, TheTimerContinuesFromTheStoredReferenceTime) {
    // 1800 s hold one period, so 2 + 1 = 3, and 2400 - 1800 = 600 s remain until the next refill.
    // The reference time stays and the credited count rises to 1 instead.
    storeEarlierRun(2, now() - 30 * kMinute, 0);
    EXPECT_EQ(wallet()->getElixierNum(), 3);
    EXPECT_EQ(wallet()->getElixierTimeString(), "10:00");
    EXPECT_EQ(Settings::getInteger("ElixierNumberUsed"), 1);

    runWalletEachFrame();
    // Only the frame lasts a second here; the clock stands still, so the change to 09:59 comes
    // from the running timer.
    harness.step(1.0f);
    EXPECT_EQ(wallet()->getElixierTimeString(), "09:59");
}

TEST_F(NotificationShopTest, ReturningFromTheBackgroundCreditsWhatFellDue) {
    storeEarlierRun(2, now() - 15 * kMinute, 0);
    runWalletEachFrame();
    ASSERT_EQ(wallet()->getElixierTimeString(), "05:00");

    // 15 + 20 = 35 minutes after the reference time: one period is over, and the second still has
    // 5 minutes to run. The text is therefore the same as before, although the count went up.
    returnFromBackgroundAfter(20 * kMinute);
    EXPECT_EQ(wallet()->getElixierNum(), 3);
    EXPECT_EQ(wallet()->getElixierTimeString(), "05:00");
    EXPECT_EQ(Settings::getInteger("ElixierNumber"), 3);
}

TEST_F(NotificationShopTest, TheRunningTimerRefillsAndStartsTheNextPeriod) {
    storeEarlierRun(3, now(), 0);
    runWalletEachFrame();
    // Starts counting only now, so that nothing from setting up the wallet is included.
    EventCounter updates("EventUpdateElixierNumber");
    // 119 frames of 10 s stop one frame short of the 1200 s period.
    harness.stepFrames(119, 10.0f); // 1190 s
    EXPECT_EQ(wallet()->getElixierNum(), 3);
    // The clock has to catch up before the frame that completes the period, because that refill
    // stores now() as the new reference time.
    advanceClock(1200);
    harness.step(10.0f);
    EXPECT_EQ(wallet()->getElixierNum(), 4);
    EXPECT_EQ(updates.count, 1);
    EXPECT_EQ(Settings::getInteger("ElixierNumber"), 4);
    EXPECT_EQ(Settings::getString("ElixierTotalSeconds"), std::to_string(now()));
    // The credited count belongs to the reference time. With a new reference it starts again at 0;
    // a count left over would swallow later refills.
    EXPECT_EQ(Settings::getInteger("ElixierNumberUsed"), 0);
    EXPECT_EQ(wallet()->getElixierTimeString(), "20:00");
}

TEST_F(NotificationShopTest, OnlyTheFirstElixierSpentStartsTheRefillClock) {
    // Leaving the full count is what sets the reference time.
    wallet()->addElixierNum(-1);
    EXPECT_EQ(wallet()->getElixierNum(), 4);
    EXPECT_EQ(Settings::getString("ElixierTotalSeconds"), std::to_string(now()));
    EXPECT_EQ(wallet()->getElixierTimeString(), "20:00");

    advanceClock(5 * kMinute);
    wallet()->addElixierNum(-1);
    // Still the time of the first spending: moving it with each game would postpone the refill
    // already under way.
    EXPECT_EQ(Settings::getString("ElixierTotalSeconds"), std::to_string(now() - 5 * kMinute));
    EXPECT_EQ(Settings::getInteger("ElixierNumber"), 3);
}

TEST_F(NotificationShopTest, FreePlayCostsNothingAndShowsTheLargestUnitLeft) {
    wallet()->addFreeTime(NoElixierType::OneWeek);
    EXPECT_TRUE(wallet()->getIsEnableFree());
    EventCounter updates("EventUpdateElixierNumber");
    wallet()->addElixierNum(-1);
    EXPECT_EQ(wallet()->getElixierNum(), 5);
    EXPECT_EQ(updates.count, 0);
    // Nothing was taken from the full wallet, so no refill clock was started either.
    EXPECT_EQ(Settings::getString("ElixierTotalSeconds"), "");

    // Only whole units count, and the largest one that is not zero is shown. After 1 s, 604799 s
    // are left, which is 6 whole days; after 6 days and 1 s, 86399 s are left, which is 23 hours;
    // 59 * 60 - 1 = 3539 s are 58 minutes.
    const struct {
        std::int64_t elapsed;
        const char* text;
    } cases[] = {
        {0, "7 D"},
        {1, "6 D"},
        {6 * 86400 + 1, "23 H"},
        {168 * 3600 - (59 * kMinute - 1), "58 M"},
        {168 * 3600 - 30, "30 S"},
    };
    const std::int64_t start = now();
    for (const auto& c : cases) {
        setNow(start + c.elapsed);
        EXPECT_EQ(wallet()->getElixierTimeString(), c.text) << c.elapsed;
    }
    // The end itself no longer belongs to the period: with exactly 0 s left, a game costs elixier
    // again.
    setNow(start + 168 * 3600);
    EXPECT_FALSE(wallet()->getIsEnableFree());
    wallet()->addElixierNum(-1);
    EXPECT_EQ(wallet()->getElixierNum(), 4);
}

TEST_F(NotificationShopTest, BuyingFreePlayDuringAPeriodExtendsIt) {
    wallet()->addFreeTime(NoElixierType::OneDay);
    advanceClock(3600);
    wallet()->addFreeTime(NoElixierType::OneDay);
    // The second day is added to the length and the start stays: 24 + 24 = 48 hours, of which one
    // has passed.
    EXPECT_EQ(Settings::getInteger("FreeTime"), 48);
    EXPECT_EQ(wallet()->getSavedFreeSecondsRest(), 47 * 3600);

    setNow(now() + 48 * 3600); // over: the next purchase starts anew
    wallet()->addFreeTime(NoElixierType::OneHour);
    EXPECT_EQ(Settings::getInteger("FreeTime"), 1);
    EXPECT_EQ(wallet()->getSavedFreeSecondsRest(), 3600);
}

TEST_F(NotificationShopTest, AClockBeforeTheFreePeriodOrANegativeLengthMeansNoFreePlay) {
    wallet()->addFreeTime(NoElixierType::OneDay);
    // Ten seconds before the start of the period. The clock is put right again below, so that the
    // negative length alone is left to refuse free play.
    advanceClock(-10);
    EXPECT_FALSE(wallet()->getIsEnableFree());
    EXPECT_TRUE(harness.log().contains("free time error 111"));
    advanceClock(10);
    Settings::setInteger("FreeTime", -5);
    EXPECT_FALSE(wallet()->getIsEnableFree());
    EXPECT_TRUE(harness.log().contains("free time error 222"));
}

TEST_F(NotificationShopTest, TheClockSetBackNeverCreditsARefillTwice) {
    const std::int64_t reference = now();
    storeEarlierRun(2, reference, 0);
    // 3000 s give two refills, 2 + 2 = 4, and the credited count becomes 2.
    setNow(reference + 50 * kMinute);
    runWalletEachFrame();
    ASSERT_EQ(wallet()->getElixierNum(), 4); // two periods over

    // Back into the second period, which was already credited.
    setNow(reference + 30 * kMinute);
    // Zero seconds, since setNow() has already moved the clock; the call only makes the wallet
    // work out its refills again. One period has passed but two are credited, so the difference is
    // -1 and must not take an elixier away.
    returnFromBackgroundAfter(0);
    EXPECT_EQ(wallet()->getElixierNum(), 4);
    EXPECT_TRUE(harness.log().contains("error : elixier num added by saved time is wrong"));
    EXPECT_EQ(Settings::getInteger("ElixierNumberUsed"), 2);
    EXPECT_EQ(wallet()->getElixierTimeString(), "20:00"); // never more than one period

    // The timer does not credit the second period again either.
    harness.stepFrames(60, 10.0f);
    // 600 s of frames take the timer from 20:00 to 10:00 without completing a period.
    EXPECT_EQ(wallet()->getElixierNum(), 4);
    EXPECT_EQ(wallet()->getElixierTimeString(), "10:00");

    // Forward to where it was: nothing new is due.
    setNow(reference + 50 * kMinute);
    returnFromBackgroundAfter(0);
    EXPECT_EQ(wallet()->getElixierNum(), 4);

    // The third period ends here: 3 passed - 2 credited = 1 refill, which fills the wallet.
    setNow(reference + 60 * kMinute);
    returnFromBackgroundAfter(0);
    EXPECT_EQ(wallet()->getElixierNum(), 5);
}

TEST_F(NotificationShopTest, TheTimerTextNeverShowsMoreThanAPeriodOrLessThanNothing) {
    storeEarlierRun(3, now(), 0);
    // The time is bounded before it is split into minutes and seconds; 1e30f would not fit an int.
    // Fractions are dropped, not rounded, so 59.9 s read 00:59.
    const std::pair<float, const char*> cases[] = {{7200, "20:00"}, {1e30f, "20:00"}, {-5, "00:00"}, {59.9f, "00:59"}};
    for (const auto& [seconds, text] : cases) {
        wallet()->setElixierTime(seconds);
        EXPECT_EQ(wallet()->getElixierTimeString(), text) << seconds;
    }
}

TEST_F(NotificationShopTest, AClockBeforeTheReferenceTimeKeepsTheStoredCount) {
    // The reference time lies an hour ahead, so the time passed is negative. The wallet logs this
    // and neither adds nor removes elixier.
    storeEarlierRun(2, now() + 3600, 0);
    EXPECT_EQ(wallet()->getElixierNum(), 2);
    EXPECT_TRUE(harness.log().contains("error : elixier time error"));
}

TEST_F(NotificationShopTest, StoredCountsOutsideTheirRangesAreKeptToThem) {
    runWalletEachFrame();
    // Each stored value is brought into its range before the refill is added: 9 counts as 5, and
    // -4 as 0, which gives 0 + 1 = 1. A credited count of -7 counts as 0; taken as it is, it would
    // give 1 + 7 = 8 refills. The last count is larger than the one period passed, so nothing is
    // added.
    const struct {
        const char* elixier;
        const char* refillsCredited;
        int held;
    } cases[] = {
        // 30 minutes after the reference time, one refill is due unless it was credited.
        {"9", "0", 5},
        {"-4", "0", 1},
        {"2", "-7", 3},
        {"2", "99999999999", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.elixier) + " " + c.refillsCredited);
        // Written as text, because 99999999999 does not fit the int that setInteger() takes.
        Settings::setString("ElixierNumber", c.elixier);
        Settings::setString("ElixierTotalSeconds", std::to_string(now() - 30 * kMinute));
        Settings::setString("ElixierNumberUsed", c.refillsCredited);
        returnFromBackgroundAfter(0);
        EXPECT_EQ(wallet()->getElixierNum(), c.held);
        EXPECT_EQ(Settings::getInteger("ElixierNumber"), c.held);
        const std::string timer = wallet()->getElixierTimeString();
        // Texts of the fixed form MM:SS sort like the times they show, so comparing strings is
        // enough here.
        EXPECT_TRUE(timer.empty() || (timer.size() == 5 && timer <= "20:00")) << timer;
    }
}

TEST_F(NotificationShopTest, AReferenceTimeThatIsNotANumberReadsAsZero) {
    // The stored 0 must not win: without a usable reference time the wallet starts full, as in a
    // fresh store.
    Settings::setInteger("ElixierNumber", 0);
    Settings::setString("ElixierTotalSeconds", "12ab");
    EXPECT_EQ(wallet()->getElixierNum(), 5); // as nothing stored
}

TEST_F(NotificationShopTest, RubineChangesAreStoredAndAnnouncedOnlyWhenSomethingChanged) {
    Settings::setInteger("RubineNumber", 7);
    EXPECT_EQ(wallet()->getRubineNum(), 7);
    EventCounter updates("EventUpdateRubineNumber");

    wallet()->addRubineNum(0);
    EXPECT_EQ(updates.count, 0);
    EXPECT_TRUE(harness.log().contains("add rubine num : 0"));
    wallet()->setRubineNum(7);
    EXPECT_EQ(updates.count, 0);

    // Together with the change to 150 below, this makes the two announcements counted.
    wallet()->addRubineNum(-10); // no lower bound: the shop checks prices first
    EXPECT_EQ(wallet()->getRubineNumString(), "-3");
    wallet()->setRubineNum(150);
    EXPECT_EQ(updates.count, 2);
    EXPECT_EQ(Settings::getInteger("RubineNumber"), 150);
}

TEST_F(NotificationShopTest, SettingTheElixierCapsAtFive) {
    storeEarlierRun(1, now(), 0);
    wallet()->setElixierNum(9);
    EXPECT_EQ(wallet()->getElixierNumString(), "5");
    EXPECT_EQ(Settings::getInteger("ElixierNumber"), 5);
    wallet()->addElixierNum(3);
    EXPECT_EQ(wallet()->getElixierNum(), 5);
}

TEST_F(NotificationShopTest, NoGameWithoutElixierOrFreePlay) {
    storeEarlierRun(1, now(), 0);
    wallet()->addElixierNum(-1);
    EXPECT_FALSE(wallet()->getEnableStartGame());
    // The elixier count is still 0, so free play alone allows the game.
    wallet()->addFreeTime(NoElixierType::OneHour);
    EXPECT_TRUE(wallet()->getEnableStartGame());
}

TEST_F(NotificationShopTest, ElixierSpentInOneRunIsRefilledInTheNext) {
    // The first run, in a process of its own, plays two games and ends.
    ASSERT_EXIT(
        {
            wallet()->addElixierNum(-1);
            wallet()->addElixierNum(-1);
            std::exit(wallet()->getElixierNum() == 3 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Whatever the first run held in memory went with its process; only the store links the two.
    // 1800 s after the first game one refill is due, 3 + 1 = 4, with 600 s to go.
    advanceClock(30 * kMinute);
    EXPECT_EQ(wallet()->getElixierNum(), 4);
    EXPECT_EQ(wallet()->getElixierTimeString(), "10:00");
}

TEST_F(NotificationShopTest, SpendingWithNothingLeftNeverStoresADebt) {
    wallet()->setElixierNum(0);
    // A stored -1 would cost the player a whole refill period just to get back to 0.
    wallet()->addElixierNum(-1);
    EXPECT_EQ(wallet()->getElixierNum(), 0);
    EXPECT_EQ(Settings::getInteger("ElixierNumber"), 0);
    EXPECT_FALSE(wallet()->getEnableStartGame());
}

TEST_F(NotificationShopTest, ListenersReadTheStoredCappedValuesWhenTheyHearOfAChange) {
    std::vector<std::string> seen;
    // Reads the held and the stored values from inside the listener, so a change announced before
    // it was capped or stored would show up in the text.
    auto record = [this, &seen](const char* what) {
        seen.push_back(std::string(what) + " held " + std::to_string(wallet()->getElixierNum()) + " stored " +
                       std::to_string(Settings::getInteger("ElixierNumber")) + " rubine " +
                       std::to_string(wallet()->getRubineNum()) + " stored " +
                       std::to_string(Settings::getInteger("RubineNumber")));
    };
    ASSERT_EQ(wallet()->getElixierNum(), 5); // made before anyone listens
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addCustomEventListener("EventUpdateElixierNumber", [&](engine::EventCustom*) { record("elixier"); });
    dispatcher->addCustomEventListener("EventUpdateRubineNumber", [&](engine::EventCustom*) { record("rubine"); });
    wallet()->addElixierNum(-1);
    // Listeners must see 5, never the 62 that was asked for.
    wallet()->setElixierNum(62);
    wallet()->addRubineNum(50);
    EXPECT_EQ(seen, (std::vector<std::string>{"elixier held 4 stored 4 rubine 0 stored 0",
                                              "elixier held 5 stored 5 rubine 0 stored 0",
                                              "rubine held 5 stored 5 rubine 50 stored 50"}));
}

// A change of several steps is announced once all of it is kept, in the order of its steps,
// so that every listener reads the whole change; a step that refuses undoes the others.
TEST_F(NotificationShopTest, AChangeOfSeveralStepsIsKeptWholeAndAnnouncedOnceKept) {
    // Both values are set before the listeners are added, so that seen starts empty.
    ASSERT_TRUE(wallet()->setRubineNum(250) && wallet()->setElixierNum(0));
    std::vector<std::string> seen;
    auto record = [&seen](const char* what) {
        seen.push_back(std::string(what) + ": rubine " + std::to_string(Settings::getInteger("RubineNumber")) +
                       ", elixier " + std::to_string(Settings::getInteger("ElixierNumber")));
    };
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addCustomEventListener("EventUpdateElixierNumber", [&](engine::EventCustom*) { record("elixier"); });
    dispatcher->addCustomEventListener("EventUpdateRubineNumber", [&](engine::EventCustom*) { record("rubine"); });

    EXPECT_FALSE(wallet()->keepWhole([this] {
        // Each step returns whether it was kept, so && stops at the first refusal. The closing
        // false refuses after the steps, which means that rubine, elixier and the start of free
        // play all have to return to their earlier values.
        return wallet()->addRubineNum(-100) && wallet()->addElixierNum(5) && wallet()->addFreeTime({}) && false;
    }));
    EXPECT_EQ(wallet()->getRubineNum(), 250);
    EXPECT_EQ(wallet()->getElixierNum(), 0);
    EXPECT_EQ(Settings::getInteger("RubineNumber"), 250);
    EXPECT_EQ(Settings::getInteger("ElixierNumber"), 0);
    EXPECT_EQ(Settings::getString("FreeTotalSeconds"), "");
    EXPECT_TRUE(seen.empty());

    EXPECT_TRUE(wallet()->keepWhole([this] { return wallet()->addRubineNum(-100) && wallet()->addElixierNum(5); }));
    // The first entry, from the rubine step, already reads elixier 5: announcements wait until the
    // last step is stored.
    EXPECT_EQ(seen, (std::vector<std::string>{"rubine: rubine 150, elixier 5", "elixier: rubine 150, elixier 5"}));
    EXPECT_EQ(wallet()->getRubineNum(), 150);
    EXPECT_EQ(wallet()->getElixierNum(), 5);
}

TEST_F(NotificationShopTest, RubineSaturatesInsteadOfWrapping) {
    Settings::setString("RubineNumber", "99999999999"); // read back as the largest int
    ASSERT_EQ(wallet()->getRubineNum(), INT_MAX);
    // INT_MAX + 50 would overflow an int, so the sum has to stop at the limit.
    wallet()->addRubineNum(50);
    EXPECT_EQ(wallet()->getRubineNum(), INT_MAX);
    EXPECT_EQ(Settings::getInteger("RubineNumber"), INT_MAX);
}

TEST_F(NotificationShopTest, StoredNumbersAtTheEndsOfTheirRangeStayDefined) {
    // A debt as large as an int goes, kept because the clock stands before its reference.
    storeEarlierRun(INT_MIN, now() + 3600, 0);
    // Subtracting one from INT_MIN would overflow, so the debt has to be raised to 0 before or
    // while the change is applied.
    wallet()->addElixierNum(-1);
    EXPECT_EQ(wallet()->getElixierNum(), 0);

    // More refills credited than the clock can have given: the next one lies far away.
    storeEarlierRun(1, now() - 3600, INT_MAX);
    // Three periods have passed against INT_MAX credited. The distance to the next refill in
    // seconds is far beyond an int, yet the wallet is not full and still has to show a time.
    returnFromBackgroundAfter(0);
    EXPECT_FALSE(wallet()->getElixierTimeString().empty());

    // Free play as long as an int holds hours is not extended into the past.
    Settings::setInteger("FreeTime", INT_MAX);
    Settings::setString("FreeTotalSeconds", std::to_string(now()));
    // INT_MAX + 24 hours would wrap to a negative length, which counts as no free play at all; the
    // length stays at its limit instead.
    wallet()->addFreeTime(NoElixierType::OneDay);
    EXPECT_EQ(Settings::getInteger("FreeTime"), INT_MAX);
    EXPECT_TRUE(wallet()->getIsEnableFree());
}
