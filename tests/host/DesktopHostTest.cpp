/*
 * Drives DesktopHost through web addresses, purchases, scores, analytics, reminders, sharing and
 * the environment variables it reads. Tests that call recordingHost find the helper programs it
 * would start as argument lists in `started`; two others put real scripts on PATH and let the host
 * run them. The sandbox store answers only while the harness advances, so leaving that step out
 * plays a program that stopped too early. Building another host stands for the next start, and
 * purchases and scores then have to come back from the files in the writable folder.
 */
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "MyUtils/Settings.h"
#include "engine/app/DataFolderLock.h"
#include "engine/app/Director.h"
#include "engine/app/UserDefault.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TmpfsMount.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/SandboxStore.h"
#include "screens/IAPHelper.h"
#include "screens/LocalScoresPanel.h"
#include "screens/NotificationShop.h"
#include "tests/support/GameTest.h"
#include "tests/support/ScoreScreen.h"

using desktop::DesktopHost;
namespace fs = std::filesystem;

namespace {
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    // The iterators copy each byte, blanks and newlines included, so the result can be compared
    // exactly. A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A program on PATH that writes its arguments, one a line, to `output`, as a stand-in for a
// desktop helper.
void writeStandIn(const fs::path& folder, const std::string& name, const fs::path& output) {
    fs::create_directories(folder);
    // The script writes to a ".part" file and renames it at the end, so once `output` exists it is
    // complete and a test waiting for the name cannot read half of it. The temporary stream closes
    // at the end of this statement, before the file is made executable.
    std::ofstream(folder / name) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << output.string() << ".part'\nmv '"
                                 << output.string() << ".part' '" << output.string() << "'\n";
    fs::permissions(folder / name, fs::perms::owner_all);
}

// While it lives, what the process writes to its standard output and error lands in `file`
// instead of the terminal.
class TerminalCapture {
public:
    // The members _out and _err are initialised before this body runs, so they already hold copies
    // of the real terminal when descriptors 1 and 2 are redirected. Flushing first keeps text
    // buffered earlier out of `file`.
    explicit TerminalCapture(const fs::path& file) {
        std::fflush(stdout);
        std::fflush(stderr);
        const int into = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(into, STDOUT_FILENO);
        ::dup2(into, STDERR_FILENO);
        ::close(into);
    }
    // Flushes while the descriptors still point at the file, so that buffered text lands there,
    // and only then puts the saved terminal back. The file is therefore complete once the capture
    // has gone out of scope.
    ~TerminalCapture() {
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(_out, STDOUT_FILENO);
        ::dup2(_err, STDERR_FILENO);
        ::close(_out);
        ::close(_err);
    }
    // A copy would hold the same descriptor numbers and close them a second time.
    TerminalCapture(const TerminalCapture&) = delete;
    TerminalCapture& operator=(const TerminalCapture&) = delete;

private:
    int _out = ::dup(STDOUT_FILENO);
    int _err = ::dup(STDERR_FILENO);
};

// Waits, a bounded number of times, for a program started in the background to write `path`.
bool appears(const fs::path& path) {
    // At most 1000 waits of 10 ms, so about ten seconds before a program that never writes fails
    // the test instead of hanging it.
    for (int i = 0; i < 1000 && !fs::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fs::exists(path);
}
} // namespace

// Gives each test a harness and a way to play several runs of the program. recordingHost starts a
// run, endRun stops it, and both may be called as often as a test needs. TearDown ends the last
// run before the base class cleans up, so no host is current any more by then.
class DesktopHostTest : public GameTest {
protected:
    fs::path writable() const { return engine::FileUtils::getInstance()->getWritablePath(); }
    // A host whose helper programs are recorded instead of started.
    DesktopHost& recordingHost(DesktopHost::Settings settings = {}) {
        // Returning true tells the host that the helper was started. The calls add up in `started`
        // across hosts, so a test that wants only the latest ones has to clear it.
        _host = std::make_unique<DesktopHost>(std::move(settings), [this](const std::vector<std::string>& arguments) {
            started.push_back(arguments);
            return true;
        });
        Host::setCurrent(_host.get());
        return *_host;
    }
    // The program stops: its host and the settings store close their files.
    void endRun() {
        // The current host is unset before it is destroyed, so that Host never points at a dead
        // object.
        Host::setCurrent(nullptr);
        _host.reset();
        engine::UserDefault::destroyInstance();
    }
    void TearDown() override {
        endRun();
        GameTest::TearDown();
    }

    engine::testing::Harness harness;
    std::vector<std::vector<std::string>> started;

private:
    std::unique_ptr<DesktopHost> _host;
};

TEST_F(DesktopHostTest, OnlyWebAddressesAreOpened) {
    DesktopHost& host = recordingHost();
    // The scheme is matched without regard to case, and the address is handed on as written. A
    // blank or a line break anywhere refuses it, and so does a leading "--", which a helper could
    // take for one of its options.
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://tuvikbubble.example/policy", true},
        {"http://tuvikbubble.example/", true},
        {"HTTPS://TUVIKBUBBLE.EXAMPLE/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://tuvikbubble.example/", false},
        {"", false},
        {"https://tuvik bubble.example/", false},
        {"https://tuvikbubble.example/\n--help", false},
        {"--https://tuvikbubble.example/", false},
    };
    for (const auto& c : cases) {
        // Without this a refused address would still see the call of the case before it.
        started.clear();
        host.openUrl(c.url);
        if (c.opened) {
            EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}})) << c.url;
        } else {
            EXPECT_TRUE(started.empty()) << c.url;
        }
    }
    // One warning for each of the seven refused addresses, the empty one included.
    EXPECT_EQ(harness.log().count("only http and https addresses are opened"), 7u);
}

TEST_F(DesktopHostTest, NoShellEverReadsTheAddress) {
    const fs::path bin = writable() / "bin";
    const fs::path output = writable() / "xdg-open-arguments";
    writeStandIn(bin, "xdg-open", output);
    ::setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    DesktopHost host({});
    const fs::path marker = writable() / "a-shell-ran";
    // Each part would create the marker if a shell read the address (${IFS} is a blank to it).
    const std::string touch = "touch${IFS}" + marker.string();
    // Four ways to make a shell run the command: $(...), backticks, a semicolon and a pipe. A
    // literal blank could not be used, as the host refuses addresses that contain one.
    const std::string url = "https://tuvikbubble.example/?a=$(" + touch + ")&b=`" + touch + "`;" + touch + "|" + touch;
    host.openUrl(url);
    ASSERT_TRUE(appears(output));
    EXPECT_EQ(readFile(output), url + "\n");
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(DesktopHostTest, AnOpenerThatFailsIsOneWarningAndNothingOfItsOwnOnTheTerminal) {
    // As xdg-open does on a machine without a browser: a line for each one it looked for.
    const fs::path bin = writable() / "bin";
    fs::create_directories(bin);
    // The script writes to both standard output and standard error, since either could reach the
    // terminal, and its exit status 3 has to turn up in the warning.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho 'firefox: not found'\n"
                                       "echo \"no method available for opening '$1'\" >&2\nexit 3\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    ::setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    DesktopHost host({});
    const fs::path terminal = writable() / "terminal.txt";
    const std::string warning = "desktop: xdg-open https://tuvikbubble.example/ failed with status 3";
    {
        TerminalCapture capture(terminal);
        host.openUrl("https://tuvikbubble.example/");
        // The opener runs in the background, so the capture has to stay alive until its failure
        // has been logged; otherwise its output could miss the file and the checks below would
        // prove nothing.
        for (int i = 0; i < 1000 && !harness.log().contains(warning); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_EQ(harness.log().count(warning), 1u);
    const std::string printed = readFile(terminal);
    EXPECT_EQ(printed.find("not found"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("no method available"), std::string::npos) << printed;
}

TEST_F(DesktopHostTest, TheSandboxStoreAnswersOnePricePerProductOnTheMainThread) {
    recordingHost().queryPrice();
    std::vector<std::thread::id> announcedOn;
    // Registering after the query is early enough, because the prices arrive only while the
    // harness advances.
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "EventUpdateShopPrice", [&](engine::EventCustom*) { announcedOn.push_back(std::this_thread::get_id()); });
    EXPECT_EQ(IAPHelper::getPrice("1"), ""); // the store takes a moment
    harness.advance(1.0f);
    for (const char* product : {"1", "2", "3", "4", "5", "6", "7"}) {
        EXPECT_FALSE(IAPHelper::getPrice(product).empty()) << product;
        // The comma after the number ends the key, so a longer key that begins with the same digit
        // is not counted.
        EXPECT_EQ(harness.log().count(std::string("IAPHelper setPrice key : ") + product + ","), 1u) << product;
    }
    // Comparing with a list of one checks two things together: the event came once for all seven
    // products, and it came on this thread.
    EXPECT_EQ(announcedOn, std::vector<std::thread::id>{std::this_thread::get_id()}); // all known with the last
    EXPECT_TRUE(harness.log().contains("sandbox store"));
}

TEST_F(DesktopHostTest, ASandboxPurchaseIsCreditedLater) {
    DesktopHost& host = recordingHost();
    // Two purchases are under way at the same time, and both have to arrive: 400 for product 3 and
    // 50 for product 1.
    host.purchase("3");
    host.purchase("1");
    EXPECT_EQ(NotificationShop::getInstance()->getRubineNum(), 0);
    harness.advance(1.0f);
    EXPECT_EQ(NotificationShop::getInstance()->getRubineNum(), 450);
}

TEST_F(DesktopHostTest, AdRemovalStaysBoughtAfterARestartAndIsNotSoldAgain) {
    recordingHost().purchase("7");
    harness.advance(1.0f);
    EXPECT_EQ(Settings::getInteger("NoADByStore"), 1);

    // The next run of the program: the store answers from its book, without a new sale.
    DesktopHost& restarted = recordingHost();
    EXPECT_TRUE(desktop::SandboxStore(writable() / "store.sqlite").owns("7"));
    restarted.purchase("7");
    harness.advance(1.0f);
    EXPECT_TRUE(harness.log().contains("product 7 is already owned"));
    EXPECT_EQ(harness.log().count("buying product 7"), 1u);
    // Success is reported once in each run, first for the sale and then for the product already
    // owned, while "buying" is logged for the sale alone. The log covers both runs.
    EXPECT_EQ(harness.log().count("debug 7 success"), 2u);
}

TEST_F(DesktopHostTest, APackIsHandedOverOnceEvenWhenTheGameStoppedBeforeItArrived) {
    auto* wallet = NotificationShop::getInstance();
    recordingHost().purchase("3");
    // Replacing the host drops the answer the first one was waiting for. Time then passes without
    // a credit, because the new host has not been asked for prices yet, and it is queryPrice that
    // brings pending purchases.
    recordingHost(); // the program ends before the store's answer came
    harness.advance(1.0f);
    EXPECT_EQ(wallet->getRubineNum(), 0);

    // At the next start the store hands the purchase over, once, however often prices are asked.
    DesktopHost& restarted = recordingHost();
    restarted.queryPrice();
    restarted.queryPrice();
    harness.advance(1.0f);
    EXPECT_EQ(wallet->getRubineNum(), 400);
    // One more start, to show that the purchase was marked in the book and not merely remembered
    // by the host that delivered it.
    recordingHost().queryPrice();
    harness.advance(1.0f);
    EXPECT_EQ(wallet->getRubineNum(), 400);
    EXPECT_TRUE(desktop::SandboxStore(writable() / "store.sqlite").pending().empty());
}

// A purchase the run that made it never received, and a start with the data folder taken by
// another run, full, or read-only: the wallet cannot keep it, and the store hands it over
// again at the first start that can, once.
TEST_F(DesktopHostTest, APurchaseTheWalletCannotKeepComesAgainAtTheFirstStartThatCan) {
    enum class Fault { Locked, Full, ReadOnly };
    // Remembered because each round moves the writable folder to a small disk of its own, and the
    // next round builds its disk under the original one.
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    auto* wallet = NotificationShop::getInstance();
    for (Fault fault : {Fault::Locked, Fault::Full, Fault::ReadOnly}) {
        SCOPED_TRACE(static_cast<int>(fault));
        TmpfsMount disk(writable() / ("disk" + std::to_string(static_cast<int>(fault))), 1 << 20);
        ASSERT_TRUE(disk.mounted()) << disk.error();
        // The settings store is closed before the folder changes, so that it does not go on using
        // the previous folder.
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(disk.path().string());
        // The wallet is compared with its amount at the start of the round, so a round does not
        // rely on the one before having left it at zero.
        const int before = wallet->getRubineNum();
        recordingHost().purchase("3");
        endRun(); // before the store's answer came

        // The fault begins only now, after the purchase was written into the book on a healthy
        // disk. What is tested is the delivery, not the sale.
        std::unique_ptr<engine::DataFolderLock> otherRun;
        fs::path filler;
        if (fault == Fault::Locked) {
            otherRun = std::make_unique<engine::DataFolderLock>((disk.path() / "data-folder.lock").string());
            ASSERT_TRUE(otherRun->isHeld());
        } else if (fault == Fault::Full) {
            filler = disk.fillUp();
        } else {
            ASSERT_TRUE(disk.makeReadOnly()) << disk.error();
        }
        recordingHost().queryPrice();
        harness.advance(1.0f);
        // The amount in memory must not rise either: a credit shown but not stored would be lost,
        // or given twice, at the next start.
        EXPECT_EQ(wallet->getRubineNum(), before);
        EXPECT_TRUE(harness.log().contains("could not keep product 3"));
        endRun();

        // Lifts whichever fault was set. Releasing an empty pointer and removing an empty path do
        // nothing, so the first two lines need no case of their own.
        otherRun.reset();
        fs::remove(filler);
        ASSERT_TRUE(fault != Fault::ReadOnly || disk.makeWritable()) << disk.error();
        // The first start has to credit the 400 and the second must add nothing, so both end at
        // the same number.
        for (int start = 0; start < 2; ++start) {
            recordingHost().queryPrice();
            harness.advance(1.0f);
            EXPECT_EQ(wallet->getRubineNum(), before + 400);
            EXPECT_EQ(Settings::getInteger("RubineNumber"), before + 400);
            endRun();
        }
        EXPECT_TRUE(desktop::SandboxStore((disk.path() / "store.sqlite").string()).pending().empty());
        // Put back before `disk` goes out of scope, so that the writable folder does not name a
        // disk that is gone.
        engine::FileUtils::getInstance()->setWritablePath(folder);
    }
}

// A stop at each step of a purchase, then two starts: the pack is credited once in the end.
TEST_F(DesktopHostTest, AStopAtEveryStepOfAPurchaseGivesItOnce) {
    enum class StoppedAfter { WrittenDown, Credited, HandedOver };
    auto* wallet = NotificationShop::getInstance();
    // The folder and the wallet are kept between rounds, so the amount climbs by 400 each time,
    // and a purchase from an earlier round that came again would show up in a later one.
    for (StoppedAfter step : {StoppedAfter::WrittenDown, StoppedAfter::Credited, StoppedAfter::HandedOver}) {
        SCOPED_TRACE(static_cast<int>(step));
        const int before = wallet->getRubineNum();
        recordingHost().purchase("3");
        if (step == StoppedAfter::Credited) {
            // What the store's answer does, up to the moment it would mark the purchase.
            const auto pending = desktop::SandboxStore(writable() / "store.sqlite").pending();
            ASSERT_EQ(pending.size(), 1u);
            // Credits the order but leaves it pending in the book. The next start therefore
            // delivers it again under the same order id, and only the memory of that id prevents a
            // second 400.
            ASSERT_TRUE(IAPHelper::deliverPurchase(pending[0].orderId, "3"));
        } else if (step == StoppedAfter::HandedOver) {
            harness.advance(1.0f);
        }
        endRun(); // the program stops here
        for (int start = 0; start < 2; ++start) {
            recordingHost().queryPrice();
            harness.advance(1.0f);
            endRun();
        }
        EXPECT_EQ(wallet->getRubineNum(), before + 400);
        EXPECT_EQ(Settings::getInteger("RubineNumber"), before + 400);
        EXPECT_TRUE(desktop::SandboxStore(writable() / "store.sqlite").pending().empty());
    }
}

TEST_F(DesktopHostTest, TheSameOrderIdIsCreditedOnceAndABadOneNever) {
    auto* wallet = NotificationShop::getInstance();
    EXPECT_TRUE(IAPHelper::deliverPurchase("a1", "2"));
    // A repeated order still returns true, as it has been kept, but adds nothing: a1 and a2 give
    // 150 each, so 300 and not 450. A false here would tell the store to keep offering a purchase
    // the wallet already has.
    EXPECT_TRUE(IAPHelper::deliverPurchase("a1", "2"));
    EXPECT_TRUE(IAPHelper::deliverPurchase("a2", "2"));
    EXPECT_EQ(wallet->getRubineNum(), 300);
    // Blanks, quotes, slashes and the empty id are refused before anything is credited, even
    // though product 6 exists.
    for (const char* bad : {"", "a b", "x'; DROP TABLE settings; --", "../settings"}) {
        EXPECT_FALSE(IAPHelper::deliverPurchase(bad, "6")) << bad;
    }
    EXPECT_EQ(wallet->getRubineNum(), 300);
    // 64 characters is the longest id accepted and 65 is refused. Only the accepted one adds its
    // 5000, which makes 5300.
    EXPECT_FALSE(IAPHelper::deliverPurchase(std::string(65, 'a'), "6"));
    EXPECT_TRUE(IAPHelper::deliverPurchase(std::string(64, 'a'), "6"));
    EXPECT_EQ(wallet->getRubineNum(), 5300);
}

// A book of purchases that is no database at all, and one damaged beyond its purchases.
TEST_F(DesktopHostTest, ADamagedBookOfPurchasesIsKeptAsideAndItsReadablePurchasesStay) {
    const fs::path book = writable() / "store.sqlite";
    // Begins like a database header but is too short to be one, so the file has to be recognised
    // as damaged by more than its first bytes.
    const std::string garbage = "SQLite format 3 but no more of it";
    std::ofstream(book, std::ios::binary) << garbage;
    recordingHost().purchase("2");
    harness.advance(1.0f);
    EXPECT_EQ(NotificationShop::getInstance()->getRubineNum(), 150) << "the game sells again";
    EXPECT_EQ(harness.log().count("kept it as '" + book.string() + ".corrupt-1'"), 1u);
    EXPECT_EQ(readFile(book.string() + ".corrupt-1"), garbage);
    // The host is closed before the book is opened and altered directly below.
    endRun();

    // The ad removal handed over, a pack not yet, and pages of something else, damaged.
    {
        desktop::SandboxStore store(book.string());
        // Product 7 is marked as handed over and product 4 is left pending, so that the recovery
        // has to preserve both states.
        store.markHandedOver(store.record("7").number);
        store.record("4");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(book.c_str(), &db), SQLITE_OK);
    // Fifty rows of 2000 random bytes add about 100,000 bytes after the purchases, so the end of
    // the file belongs to this other table.
    sqlite3_exec(db,
                 "CREATE TABLE other (blob BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                 "WHERE i < 50) INSERT INTO other SELECT randomblob(2000) FROM n",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const auto size = fs::file_size(book);
    std::fstream damage(book, std::ios::in | std::ios::out | std::ios::binary);
    // Overwrites 2000 bytes starting 3000 before the end. The damage stays in the added pages and
    // the purchases near the front remain readable. The database was closed first, so the size
    // read above is final.
    damage.seekp(static_cast<std::streamoff>(size - 3000));
    damage << std::string(2000, '\xff');
    damage.close();

    DesktopHost& host = recordingHost();
    // The number is 2 because the first damaged book still holds the name with 1: an earlier copy
    // is not overwritten. The recovery has happened by the time the host is built, before any
    // price is asked.
    EXPECT_EQ(harness.log().count("kept it as '" + book.string() + ".corrupt-2'"), 1u);
    host.queryPrice();
    host.purchase("7");
    harness.advance(1.0f);
    // 150 from product 2 earlier and 900 from the recovered pack of product 4. Product 2 is not
    // credited again.
    EXPECT_EQ(NotificationShop::getInstance()->getRubineNum(), 150 + 900) << "the pack bought before";
    EXPECT_TRUE(harness.log().contains("product 7 is already owned"));
}

TEST_F(DesktopHostTest, TheStoreCanFailOrBeCancelledAndSellsNothingUnknown) {
    // Each case uses a product of its own, so the ownership check cannot be answered by an earlier
    // case. Product 8 is tried with a store that does sell, so it is refused for being unknown.
    const struct {
        DesktopHost::StoreAnswer answer;
        const char* product;
        const char* logged;
    } cases[] = {
        {DesktopHost::StoreAnswer::Fail, "2", "purchase of product 2 failed, as --store fail asks"},
        {DesktopHost::StoreAnswer::Cancel, "7", "purchase of product 7 was cancelled, as --store cancel asks"},
        {DesktopHost::StoreAnswer::Buy, "8", "there is no product 8"},
    };
    for (const auto& c : cases) {
        DesktopHost::Settings settings;
        settings.storeAnswer = c.answer;
        recordingHost(settings).purchase(c.product);
        harness.advance(1.0f);
        EXPECT_TRUE(harness.log().contains(c.logged)) << c.logged;
        EXPECT_FALSE(desktop::SandboxStore(writable() / "store.sqlite").owns(c.product)) << c.product;
    }
    EXPECT_EQ(NotificationShop::getInstance()->getRubineNum(), 0);
    EXPECT_EQ(Settings::getInteger("NoADByStore"), 0);
    // A completed purchase logs "success", so its absence over all three cases shows that none was
    // reported as done.
    EXPECT_FALSE(harness.log().contains("success"));
}

TEST_F(DesktopHostTest, SigningInIsAnsweredOnTheMainThread) {
    int loads = 0;
    auto* scene = engine::Scene::create();
    scene->addChild(ScoreScreen::create(&loads), 0, 0);
    harness.runScene(scene);
    DesktopHost& host = recordingHost();
    EXPECT_TRUE(host.isSignedIn());
    host.gameServicesSignIn();
    // The answer must not come from inside the call; it waits for a later frame and then loads the
    // scores exactly once.
    EXPECT_EQ(loads, 0);
    harness.advance(1.0f);
    EXPECT_EQ(loads, 1);
}

TEST_F(DesktopHostTest, TheLocalLeaderboardKeepsScoresAcrossRuns) {
    {
        DesktopHost host({});
        EXPECT_EQ(host.getLeaderboardScore("board"), -1);
        // The best score is submitted second, so neither the first nor the last can pass for it by
        // chance. At 5,000,000,000 it is above 4,294,967,295 and would not survive being stored in
        // 32 bits.
        for (std::int64_t score : {std::int64_t{10}, std::int64_t{5'000'000'000}, std::int64_t{42}}) {
            host.submitScore("board", score);
        }
        host.submitScore("other", 7);
    }
    DesktopHost host({});
    EXPECT_EQ(host.getLeaderboardScore("board"), 5'000'000'000);
    EXPECT_EQ(host.getLeaderboardScore("other"), 7);
    // The board's name has to be treated as plain data: this one is simply a board without scores,
    // and the real scores are still listed below.
    EXPECT_EQ(host.getLeaderboardScore("'; DROP TABLE scores; --"), -1);
    // The panel is added to the running scene, so there has to be one before the leaderboard is
    // shown.
    harness.runScene(engine::Scene::create());
    host.showLeaderboard("board");
    auto* panel = dynamic_cast<LocalScoresPanel*>(
        engine::Director::getInstance()->getRunningScene()->getChildByName(LocalScoresPanel::kName));
    ASSERT_NE(panel, nullptr) << "the scores are shown where the player looks";
    std::vector<std::string> lines;
    for (engine::Label* label : panel->getScoreLabels()) {
        lines.push_back(label->getString());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"1.  5000000000", "2.  42", "3.  10"}));
}

TEST_F(DesktopHostTest, AnEmptyLeaderboardShowsADashAndATapClosesIt) {
    DesktopHost host({});
    harness.runScene(engine::Scene::create());
    host.showLeaderboard("board");
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto* panel = dynamic_cast<LocalScoresPanel*>(scene->getChildByName(LocalScoresPanel::kName));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getScoreLabels().size(), 1u);
    EXPECT_EQ(panel->getScoreLabels().front()->getString(), "-") << "no score it did not store";
    harness.step();
    harness.tap(engine::Vec2(100, 100));
    // Looked up by name again instead of using `panel`, which may be destroyed once it has left
    // the scene.
    EXPECT_EQ(scene->getChildByName(LocalScoresPanel::kName), nullptr);
}

TEST_F(DesktopHostTest, ADamagedLeaderboardIsKeptAsideAndAFreshOneStarts) {
    const fs::path board = writable() / "leaderboard.sqlite";
    const std::string damaged = "SQLite format 3 but no more of it";
    std::ofstream(board, std::ios::binary) << damaged;
    {
        DesktopHost host({});
        EXPECT_EQ(harness.log().count("kept it as '" + board.string() + ".corrupt-1'"), 1u);
        EXPECT_EQ(host.getLeaderboardScore("board"), -1);
        host.submitScore("board", 300);
    }
    std::ifstream aside(board.string() + ".corrupt-1", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged);
    // Read through a new host, after the first one closed its file, so the score has to come from
    // the fresh database.
    EXPECT_EQ(DesktopHost({}).getLeaderboardScore("board"), 300);
}

TEST_F(DesktopHostTest, AReadOnlyDataFolderStillReadsTheScores) {
    TmpfsMount disk(writable() / "disk", 1 << 20);
    ASSERT_TRUE(disk.mounted()) << disk.error();
    engine::FileUtils::getInstance()->setWritablePath(disk.path().string());
    // The temporary host is destroyed at the end of this statement, so its file is closed before
    // the disk becomes read-only.
    DesktopHost({}).submitScore("board", 1234);
    endRun();
    ASSERT_TRUE(disk.makeReadOnly()) << disk.error();
    DesktopHost host({});
    EXPECT_EQ(host.getLeaderboardScore("board"), 1234);
    host.submitScore("board", 5000); // not kept, and said so
    EXPECT_TRUE(harness.log().contains("leaderboard: keeping a score failed"));
    // The refused 5000 must not appear from memory either; the board reports what is stored.
    EXPECT_EQ(host.getLeaderboardScore("board"), 1234);
}

// Another run owns the data folder: this one reads the scores and purchases there, and
// writes into the folder nothing at all.
TEST_F(DesktopHostTest, ARunThatDoesNotOwnTheDataFolderWritesNothingIntoIt) {
    {
        DesktopHost earlier({});
        earlier.submitScore("board", 1234);
    }
    endRun();
    const auto filesNow = [this] {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(writable())) {
            // The name together with the size also shows a file that grew, not just a new one.
            // Sorting is needed because a directory is listed in no fixed order.
            files.push_back(entry.path().filename().string() + " " + std::to_string(fs::file_size(entry.path())));
        }
        std::sort(files.begin(), files.end());
        return files;
    };
    // Taken before the first listing, so the lock file itself is in both lists and does not count
    // as a change.
    engine::DataFolderLock otherRun((writable() / "data-folder.lock").string());
    ASSERT_TRUE(otherRun.isHeld());
    const std::vector<std::string> before = filesNow();

    DesktopHost& host = recordingHost();
    // Reading still works without owning the folder. The three calls that follow would each add to
    // a file there: a score, an analytics line and a purchase.
    EXPECT_EQ(host.getLeaderboardScore("board"), 1234);
    host.submitScore("board", 5000);
    host.dispatchScreenEvent("menu");
    host.purchase("3");
    harness.advance(1.0f);
    EXPECT_EQ(NotificationShop::getInstance()->getRubineNum(), 0);
    EXPECT_EQ(host.getLeaderboardScore("board"), 1234);
    EXPECT_EQ(filesNow(), before);
}

TEST_F(DesktopHostTest, AnalyticsAreJsonLinesUnlessTheUserOptedOut) {
    DesktopHost& host = recordingHost();
    host.dispatchActionEvent("", "UX", "DBclickSound", "say \"hi\"\n");
    host.dispatchActionEvent("", "shot", "DBShotNumberAverage", "average", 17);
    host.dispatchScreenEvent("Tuvik Bubble main screen");
    // The value 1 turns tracking off, so the second screen event is missing from the file. The
    // action without a number has no "value" field, and the one with 17 does.
    Settings::setInteger("allowTracking", 1);
    host.dispatchScreenEvent("Tuvik Bubble game screen");
    EXPECT_EQ(readFile(writable() / "analytics.jsonl"),
              "{\"time\":2200000000,\"type\":\"action\",\"first\":\"\",\"category\":\"UX\",\"action\":"
              "\"DBclickSound\",\"label\":\"say \\\"hi\\\"\\u000a\"}\n"
              "{\"time\":2200000000,\"type\":\"action\",\"first\":\"\",\"category\":\"shot\",\"action\":"
              "\"DBShotNumberAverage\",\"label\":\"average\",\"value\":17}\n"
              "{\"time\":2200000000,\"type\":\"screen\",\"name\":\"Tuvik Bubble main screen\"}\n");
}

TEST_F(DesktopHostTest, RemindersBecomeDesktopNotificationsWhenDue) {
    const fs::path bin = writable() / "bin";
    // The host needs to find a notify-send on PATH, but the recorder takes the call, so the script
    // is not run and its output file is not written.
    writeStandIn(bin, "notify-send", writable() / "unused");
    ::setenv("PATH", bin.c_str(), 1);
    DesktopHost& host = recordingHost();
    host.notifycation();
    host.setNotifyMessages("one day", "three days", "seven days", "fourteen days");
    host.setNotifyTime(86400, 259200, 604800, 1209600);
    host.deliverDueReminders();
    EXPECT_TRUE(started.empty());

    // Four days are 345,600 seconds: past the reminders at 86,400 and 259,200, but short of the
    // one at 604,800. Both that are due come in one call, the earlier first.
    advanceClock(4 * 86400);
    host.deliverDueReminders();
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{
                           {"notify-send", "--app-name=Tuvik Bubble", "Tuvik Bubble", "one day"},
                           {"notify-send", "--app-name=Tuvik Bubble", "Tuvik Bubble", "three days"}}));
    host.deliverDueReminders();
    EXPECT_EQ(started.size(), 2u); // each once
}

TEST_F(DesktopHostTest, CancelledRemindersNeverShowAndWithoutANotifierTheyAreLogged) {
    ::setenv("PATH", writable().c_str(), 1); // no notify-send here
    DesktopHost& host = recordingHost();
    host.notifycation();
    host.setNotifyMessages("one day", "three days", "seven days", "fourteen days");
    host.setNotifyTime(86400, 259200, 604800, 1209600);
    // Exactly the time of the first reminder, which already counts as due.
    advanceClock(86400);
    host.deliverDueReminders();
    EXPECT_TRUE(harness.log().contains("reminder: one day"));

    host.cancelNotification(); // the game is back; it then sends texts and times again
    // Unlike the first time, notifycation() is not called before the texts and times are set.
    // After a cancel these two calls alone must not bring reminders back, even thirty days later.
    host.setNotifyMessages("a", "b", "c", "d");
    host.setNotifyTime(1, 2, 3, 4);
    advanceClock(30 * 86400);
    host.deliverDueReminders();
    EXPECT_FALSE(harness.log().contains("reminder: a"));
    EXPECT_FALSE(harness.log().contains("reminder: three days"));
    EXPECT_TRUE(started.empty());
}

TEST_F(DesktopHostTest, SharingOpensTheWebSharePageAndKeepsThePicture) {
    const fs::path pictures = writable() / "Pictures";
    DesktopHost::Settings settings;
    settings.picturesFolder = pictures.string();
    DesktopHost& host = recordingHost(settings);
    std::ofstream(writable() / "gameResult.png") << "picture bytes";

    // Saving alone copies nothing and does not even create the folder; it is sharing that keeps
    // the picture.
    host.saveImageToSDCard((writable() / "gameResult.png").string()); // a fresh rendering: nothing kept yet
    EXPECT_FALSE(fs::exists(pictures));

    host.sharedTwitter("I scored 10 & more!", (writable() / "gameResult.png").string(), "https://tuvikbubble.example/");
    // The text is percent-encoded, since a raw "&" would end it and begin another parameter of the
    // address: the blank becomes %20, "&" becomes %26 and "!" becomes %21.
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{
                           {"xdg-open", "https://twitter.com/intent/tweet?text=I%20scored%2010%20%26%20more%21&url="
                                        "https%3A%2F%2Ftuvikbubble.example%2F"}}));
    EXPECT_EQ(readFile(pictures / "Tuvik Bubble 2200000000.png"), "picture bytes");
}

TEST_F(DesktopHostTest, TheLanguageComesFromTheCommandLineOrTheLocale) {
    // A language given in the settings is used before the environment is looked at.
    DesktopHost::Settings german;
    german.language = "de";
    EXPECT_EQ(DesktopHost(german).getCurrentLanguage(), "de");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", "pt_BR.UTF-8", 1);
    // The encoding after the dot is dropped. LC_ALL set to "C" then wins over LANG, which still
    // names pt_BR, and gives no language at all.
    EXPECT_EQ(DesktopHost({}).getCurrentLanguage(), "pt_BR");
    ::setenv("LC_ALL", "C", 1);
    EXPECT_EQ(DesktopHost({}).getCurrentLanguage(), "");
}

TEST_F(DesktopHostTest, TheApiLevelIsASettingThatKeepsSharingOnByDefault) {
    ::unsetenv("TUVIK_API_LEVEL");
    ::setenv("XDG_CONFIG_HOME", writable().c_str(), 1); // no configuration file there
    EXPECT_EQ(DesktopHost({}).getSystemVersion(), 30);
    // A value counts only if the whole of it is a positive number: "16x" is not read as 16 but
    // falls back to 30, as do "abc" and "-3".
    const std::pair<const char*, int> cases[] = {{"16", 16}, {"33", 33}, {"abc", 30}, {"16x", 30}, {"-3", 30}};
    for (const auto& [setting, level] : cases) {
        ::setenv("TUVIK_API_LEVEL", setting, 1);
        EXPECT_EQ(DesktopHost({}).getSystemVersion(), level) << setting;
    }
}
