#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "MyUtils/BestScore.h"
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
        engine::FileUtils::getInstance()->setWritablePath(folder);
        Settings::setInteger("AgreePolicy", 1);
        desktop::DesktopHost::Settings settings;
        settings.storeDelay = 0.2f;
        _host = std::make_unique<desktop::DesktopHost>(settings, [](const std::vector<std::string>&) { return true; });
        Host::setCurrent(_host.get());
        _harness.runScene(MainMenuScene::createScene());
    }
    ~PlayingProcess() { Host::setCurrent(nullptr); }

    void frames(float seconds) {
        for (int frame = 0; frame * engine::testing::Harness::kFrame < seconds; ++frame) {
            _harness.step();
            report();
        }
    }
    // An evening: a round lost, two rubine packs, an hour of unlimited play, a free round.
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
                shop(ShopLayer::kOneHourTag, false);
            }
        }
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
        body(pipeEnds[1]);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::vector<std::string> lines;
    std::string pending;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            lines.push_back(pending.substr(0, end));
        }
        if (killAfterLines > 0 && lines.size() >= killAfterLines) {
            usleep(static_cast<useconds_t>(delayMicroseconds));
            kill(child, SIGKILL);
            break;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return lines;
}

} // namespace

TEST(WalletKillTest, AfterAKillAtAnyMomentTheRestartShowsWhatWasLastShownOrWhatWasAboutToBe) {
    TemporaryDirectory whole;
    const std::vector<std::string> states =
        runChild([&](int out) { PlayingProcess(whole.path().string(), out).playTheLoop(); }, 0, 0);
    ASSERT_GE(states.size(), 6u) << "the loop changes the wallet at least this often";
    EXPECT_EQ(states.back(), "rubine 350, elixier free, best 30");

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
        const std::vector<std::string> after =
            runChild([&](int out) { PlayingProcess(folder.path().string(), out).frames(0.2f); }, 0, 0);
        ASSERT_EQ(after.size(), 1u);
        const bool lastShown = after[0] == states[kill - 1];
        const bool aboutToBeShown = after[0] == states[kill];
        EXPECT_TRUE(lastShown || aboutToBeShown) << after[0];
    }
}
