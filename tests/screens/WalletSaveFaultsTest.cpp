/*
 * Makes saving fail on a disk that is full or read-only and checks that wallet, stored values,
 * events and notices still agree. SetUp points the writable path at the small disk; tests then
 * write through Settings or the wallet and call endRun wherever the next read must come from the
 * disk and not from memory. runWalletEachFrame has to come before noticesShown, which counts among
 * the children of the notification node.
 */
#include <filesystem>
#include <string>

#include "MyUtils/Common.h"
#include "MyUtils/LocalizedStrings.h"
#include "MyUtils/SaveFailureNotice.h"
#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/UserDefault.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TmpfsMount.h"
#include "screens/AppDelegate.h"
#include "screens/NotificationShop.h"
#include "tests/support/EventCounter.h"
#include "tests/support/GameTest.h"

namespace fs = std::filesystem;

// The wallet on a data folder of its own small disk, which a test fills up or makes read-only,
// with the application delegate that connects the store's failed writes to the notice.
class WalletSaveFaultsTest : public GameTest {
protected:
    // The path changes after the base SetUp, so the store is on the small disk from here on. A
    // failed mount is fatal and keeps the test body from running.
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(disk.mounted()) << disk.error();
        engine::FileUtils::getInstance()->setWritablePath(disk.path().string());
    }

    NotificationShop* wallet() { return NotificationShop::getInstance(); }
    void runWalletEachFrame() {
        engine::Director::getInstance()->setNotificationNode(wallet());
        harness.step(0);
    }
    // Closes the store, as the end of a run does; the next read opens it again.
    static void endRun() { engine::UserDefault::destroyInstance(); }
    // How many notices that progress cannot be saved are on screen.
    static int noticesShown() {
        // Notices are recognised by their text. Were it empty, labels without text would be
        // counted as notices.
        const std::string text = LocalizedStrings::getStringByKey("SaveFailedString");
        EXPECT_FALSE(text.empty());
        int shown = 0;
        for (engine::Node* child : engine::Director::getInstance()->getNotificationNode()->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            shown += label != nullptr && label->getString() == text ? 1 : 0;
        }
        return shown;
    }

    // The order of these members matters: the disk's folder lies under the harness's writable
    // path, so the harness must be built first and destroyed last.
    engine::testing::Harness harness;
    TmpfsMount disk{fs::path(harness.writablePath()) / "disk", 1 << 20};
    AppDelegate app;
};

TEST_F(WalletSaveFaultsTest, AFullDiskLeavesTheWalletAtWhatItStoredAndTellsThePlayerOnce) {
    Settings::setInteger("RubineNumber", 100);
    endRun();
    runWalletEachFrame();
    ASSERT_EQ(wallet()->getRubineNum(), 100);
    // The disk fills up after the wallet has loaded its 100 rubine, so what fails below is the
    // saving and not the loading.
    const fs::path filler = disk.fillUp();
    EventCounter rubineUpdates("EventUpdateRubineNumber");
    EventCounter elixierUpdates("EventUpdateElixierNumber");

    EXPECT_FALSE(wallet()->addRubineNum(50));
    EXPECT_FALSE(wallet()->addElixierNum(-1));
    EXPECT_FALSE(wallet()->setRubineNum(7));
    EXPECT_EQ(wallet()->getRubineNumString(), "100");
    EXPECT_EQ(wallet()->getElixierNum(), 5);
    // Had the spent elixier counted, a refill time would show here.
    EXPECT_EQ(wallet()->getElixierTimeString(), "");
    EXPECT_EQ(rubineUpdates.count + elixierUpdates.count, 0) << "a change that was not kept was announced";
    EXPECT_TRUE(SaveFailureNotice::wasReported());
    EXPECT_EQ(noticesShown(), 1);
    EXPECT_EQ(harness.log().count("the writes since the last save are not kept"), 1u);

    // One more refused change and a frame in which a second notice could appear: the player is
    // told once, not once per failure.
    harness.advance(6); // the notice goes, the game goes on, and it does not come back
    EXPECT_FALSE(wallet()->addRubineNum(1));
    harness.step();
    EXPECT_EQ(noticesShown(), 0);

    // With space free again, reopening the store shows what really reached the disk: none of the
    // refused changes.
    fs::remove(filler);
    endRun();
    EXPECT_EQ(Settings::getInteger("RubineNumber"), 100);
    EXPECT_EQ(Settings::getInteger("ElixierNumber"), 5);
    EXPECT_EQ(Settings::getString("ElixierTotalSeconds"), "");
    // The wallet still holds 100, so 50 more make 150, announced by the first and only rubine
    // event.
    EXPECT_TRUE(wallet()->addRubineNum(50));
    EXPECT_EQ(rubineUpdates.count, 1);
    endRun();
    EXPECT_EQ(Settings::getInteger("RubineNumber"), 150);
}

TEST_F(WalletSaveFaultsTest, AReadOnlyDataFolderShowsTheSavedWalletAndKeepsNoChange) {
    Settings::setInteger("RubineNumber", 4321);
    Settings::setInteger("ElixierNumber", 3);
    // The refill began 5 minutes ago; of its 20 minutes 15:00 remain, and no elixier has been
    // added to the 3 yet.
    Settings::setString("ElixierTotalSeconds", std::to_string(now() - 5 * 60));
    endRun();
    ASSERT_TRUE(disk.makeReadOnly()) << disk.error();

    runWalletEachFrame();
    EXPECT_EQ(wallet()->getRubineNum(), 4321);
    EXPECT_EQ(wallet()->getElixierNum(), 3);
    EXPECT_EQ(wallet()->getElixierTimeString(), "15:00");
    // The notice is up before any change is tried, and the two refused changes below do not add
    // another.
    EXPECT_EQ(noticesShown(), 1) << "a store that cannot be written was used silently";
    EXPECT_TRUE(harness.log().contains("cannot be written"));

    EXPECT_FALSE(wallet()->addRubineNum(-100));
    EXPECT_FALSE(wallet()->addElixierNum(-1));
    EXPECT_EQ(wallet()->getRubineNum(), 4321);
    EXPECT_EQ(wallet()->getElixierNum(), 3);
    EXPECT_EQ(noticesShown(), 1);
}

namespace {
// The observer is a plain function pointer and can capture nothing, so the count is a global that
// the test resets first.
int writesNotKept = 0;
void countWriteNotKept() { ++writesNotKept; }
} // namespace

TEST_F(WalletSaveFaultsTest, TheStoreTellsItsObserverOfEveryWriteItDidNotKeepAndOfNoOther) {
    writesNotKept = 0;
    // Set after the fixture has built the AppDelegate, so that this counter is the observer during
    // the test.
    Settings::setWriteFailureObserver(&countWriteNotKept);
    EXPECT_TRUE(Settings::setInteger("RubineNumber", 1));
    EXPECT_TRUE(Settings::setString("ElixierTotalSeconds", "12"));
    EXPECT_EQ(writesNotKept, 0);

    // Two refused writes raise the count by two: the observer hears of each one, unlike the
    // player.
    const fs::path filler = disk.fillUp();
    EXPECT_FALSE(Settings::setInteger("RubineNumber", 2));
    EXPECT_FALSE(Settings::setString("ElixierTotalSeconds", "13"));
    EXPECT_EQ(writesNotKept, 2);

    // Writing works again without reopening the store, and the count stays at 2.
    fs::remove(filler);
    EXPECT_TRUE(Settings::setInteger("RubineNumber", 3));
    EXPECT_EQ(writesNotKept, 2);
}
