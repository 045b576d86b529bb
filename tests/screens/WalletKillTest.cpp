#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "MyUtils/BestScore.h"
#include "MyUtils/Common.h"
#include "MyUtils/Settings.h"
#include "engine/app/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TemporaryDirectory.h"
#include "host/desktop/DesktopHost.h"
#include "screens/GameScene.h"
#include "screens/MainMenuScene.h"
#include "screens/ShopLayer.h"
#include "screens/TopPanelDisplay.h"
#include "support/MenuStart.h"

namespace {

// What the wallet bar shows, and the best score as a result panel shows it.
std::string shownOnScreen() {
    // The screen is the scene's child with tag 0. Anything other than the main menu or the game
    // gives an empty string, which report() skips.
    engine::Node* screen = engine::Director::getInstance()->getRunningScene()->getChildByTag(0);
    TopPanelDisplay* panel = nullptr;
    if (auto* menu = dynamic_cast<MainMenuScene*>(screen)) {
        panel = menu->getTopPanel();
    } else if (auto* game = dynamic_cast<GameScene*>(screen)) {
        panel = game->getTopPanel();
    }
    if (panel == nullptr) {
        return "";
    }
    const bool free = panel->getFreeItem() && panel->getFreeItem()->isVisible();
    return "rubine " + panel->getRubineNumLabels()[0]->getString() + ", elixier " +
           (free ? std::string("free") : panel->getElixierNumLabels()[0]->getString()) + ", best " +
           std::to_string(BestScore::get());
}

// The real game in a process of its own on `folder`, with the desktop's sandbox store: each
// change of what is shown goes out as a line on `out`.
class PlayingProcess {
public:
    PlayingProcess(const std::string& folder, int out) : _out(out) {
        // The folder must be set before the first setting is written, or that write would go
        // elsewhere. The host likewise has to be current before the main menu is created.
        engine::FileUtils::getInstance()->setWritablePath(folder);
        Settings::setInteger("AgreePolicy", 1);
        desktop::DesktopHost::Settings settings;
        settings.storeDelay = 0.2f;
        _host = std::make_unique<desktop::DesktopHost>(settings, [](const std::vector<std::string>&) { return true; });
        Host::setCurrent(_host.get());
        _harness.runScene(MainMenuScene::createScene());
    }
    // Runs before the members are destroyed, so the current host is cleared while _host still
    // exists.
    ~PlayingProcess() { Host::setCurrent(nullptr); }

    void frames(float seconds) {
        for (int frame = 0; frame * engine::testing::Harness::kFrame < seconds; ++frame) {
            _harness.step();
            report();
        }
    }
    // An evening: a round lost, two rubine packs, a refill, an hour of unlimited play, a free
    // round.
    void playTheLoop() {
        frames(0.2f);
        for (int round = 0; round < 2; ++round) {
            MainMenuScene* menu = runningMainMenu();
            menu->menuCallBack(menu->getStartMenu()->getChildren().front());
            frames(3.0f);
            GameScene* game = GameScene::sharedGameScene();
            game->addScore(round == 0 ? 30 : 10);
            game->showGameOver();
            frames(1.5f);
            game->menuCallBack(game->getGameOverMenu()->getChildByTag(GameScene::kHomeTag));
            frames(0.3f);
            if (round == 0) {
                shop(ShopLayer::kFirstPackTag + 1, true);
                shop(ShopLayer::kFirstPackTag + 2, true);
                shop(ShopLayer::kRefillTag, false);
                shop(ShopLayer::kOneHourTag, false);
            }
        }
    }
    // The shop's three kinds of change: a pack from the store, a refill, an hour of free play.
    void shopOnly() {
        frames(0.2f);
        shop(ShopLayer::kFirstPackTag + 1, true);
        shop(ShopLayer::kRefillTag, false);
        shop(ShopLayer::kOneHourTag, false);
    }
    void shop(int tag, bool rubinePage) {
        ShopLayer* shop = ShopLayer::openOn(runningMainMenu(), nullptr, rubinePage);
        frames(0.5f);
        shop->menuCallback(shop->getItem(tag));
        frames(0.6f);
        shop->closedBtnClicked();
        frames(0.5f);
    }
    void report() {
        const std::string shown = shownOnScreen();
        if (!shown.empty() && shown != _last) {
            _last = shown;
            const std::string line = shown + "\n";
            if (write(_out, line.data(), line.size()) < 0) {
                _exit(3);
            }
        }
    }

private:
    int _out;
    engine::testing::Harness _harness;
    std::unique_ptr<desktop::DesktopHost> _host;
    std::string _last;
};

// Runs `body` in a child process writing to a pipe; the parent reads line by line and may
// kill the child with SIGKILL once `killAfterLines` lines have come (0: never).
std::vector<std::string> runChild(const std::function<void(int)>& body, std::size_t killAfterLines,
                                  int delayMicroseconds) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {"no pipe"};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // The child leaves through _exit, so it neither returns into the test runner nor runs the
        // exit handlers it inherited.
        body(pipeEnds[1]);
        _exit(0);
    }
    // With its own copy of the write end open, the parent would never see the end of the pipe and
    // the loop would hang.
    close(pipeEnds[1]);
    std::vector<std::string> lines;
    std::string pending;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        pending.append(buffer, static_cast<std::size_t>(got));
        // A read may bring several lines or part of one; the unfinished tail waits in `pending`
        // for the next read.
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            lines.push_back(pending.substr(0, end));
        }
        if (killAfterLines > 0 && lines.size() >= killAfterLines) {
            usleep(static_cast<useconds_t>(delayMicroseconds));
            kill(child, SIGKILL);
            // Lines the child wrote during the delay are not read, so they are missing from the
            // result.
            break;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    // Waits until the child is really gone, so that the next process does not open the folder
    // beside it.
    waitpid(child, &status, 0);
    return lines;
}

// In this process, from now on: killed just before its `commit`-th commit to any SQLite file.
int commitsBeforeTheKill = 0;
int countCommit(void*) {
    if (--commitsBeforeTheKill == 0) {
        raise(SIGKILL);
    }
    return 0;
}
int hookEveryConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, countCommit, nullptr);
    return SQLITE_OK;
}
void killAtCommit(int commit) {
    commitsBeforeTheKill = commit;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(hookEveryConnection));
}

// A wallet of 300 rubine and 4 elixier, left by an earlier run.
void storeEarlierWallet(const std::string& folder) {
    runChild(
        [&](int) {
            engine::FileUtils::getInstance()->setWritablePath(folder);
            Settings::setInteger("RubineNumber", 300);
            Settings::setInteger("ElixierNumber", 4);
            Settings::setString("ElixierTotalSeconds", std::to_string(Common::getNowTimeTotal()));
        },
        0, 0);
}

} // namespace

// Killed before each commit in turn while the shop sells: every change is there whole after
// the restart, or not at all.
TEST(WalletKillTest, AKillBeforeAnyCommitOfTheShopsChangesLeavesEachWholeOrNotAtAll) {
    TemporaryDirectory whole;
    storeEarlierWallet(whole.path().string());
    const std::vector<std::string> states =
        runChild([&](int out) { PlayingProcess(whole.path().string(), out).shopOnly(); }, 0, 0);
    ASSERT_EQ(states, (std::vector<std::string>{"rubine 300, elixier 4, best 0", "rubine 450, elixier 4, best 0",
                                                "rubine 350, elixier 5, best 0", "rubine 150, elixier free, best 0"}));
    for (int commit = 1;; ++commit) {
        TemporaryDirectory folder;
        storeEarlierWallet(folder.path().string());
        const std::vector<std::string> before = runChild(
            [&](int out) {
                killAtCommit(commit);
                PlayingProcess(folder.path().string(), out).shopOnly();
                _exit(4); // never killed: every commit has had its turn
            },
            0, 0);
        if (before == states) {
            EXPECT_GT(commit, 5) << "the shop's changes take a few commits";
            break;
        }
        ASSERT_LT(before.size(), states.size());
        // Killed before its first frame, the run showed nothing of the wallet it found.
        const std::string& lastShown = before.empty() ? states[0] : before.back();
        SCOPED_TRACE("killed before commit " + std::to_string(commit) + ", after \"" + lastShown + "\"");
        const std::vector<std::string> after =
            runChild([&](int out) { PlayingProcess(folder.path().string(), out).frames(0.6f); }, 0, 0);
        ASSERT_FALSE(after.empty());
        for (const std::string& shown : after) {
            EXPECT_TRUE(shown == lastShown || shown == states[before.size()]) << shown;
        }
    }
}

TEST(WalletKillTest, AfterAKillAtAnyMomentTheRestartShowsWhatWasLastShownOrWhatWasAboutToBe) {
    TemporaryDirectory whole;
    const std::vector<std::string> states =
        runChild([&](int out) { PlayingProcess(whole.path().string(), out).playTheLoop(); }, 0, 0);
    ASSERT_GE(states.size(), 6u) << "the loop changes the wallet at least this often";
    EXPECT_EQ(states.back(), "rubine 250, elixier free, best 30");

    // At every change, right after it or a few frames later.
    const int delays[] = {0, 3000, 20000};
    for (std::size_t kill = 1; kill < states.size(); ++kill) {
        const int delay = delays[kill % 3];
        SCOPED_TRACE("killed after \"" + states[kill - 1] + "\", " + std::to_string(delay) + " µs later");
        TemporaryDirectory folder;
        const std::vector<std::string> before =
            runChild([&](int out) { PlayingProcess(folder.path().string(), out).playTheLoop(); }, kill, delay);
        ASSERT_EQ(before.size(), kill);
        ASSERT_EQ(before, std::vector<std::string>(states.begin(), states.begin() + kill)) << "a replay";
        // Long enough for the store to hand over, again, a purchase the killed run made.
        const std::vector<std::string> after =
            runChild([&](int out) { PlayingProcess(folder.path().string(), out).frames(0.6f); }, 0, 0);
        ASSERT_FALSE(after.empty());
        for (const std::string& shown : after) {
            EXPECT_TRUE(shown == states[kill - 1] || shown == states[kill]) << shown;
        }
    }
}
