#include <SDL_mixer.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "android/WindowedGameTest.h"
#include "engine/app/UserDefault.h"
#include "engine/render/TextureCache.h"
#include "screens/NotificationShop.h"
#include "screens/OurADScene.h"
#include "support/MenuStart.h"

namespace {

// SDL's timer thread plays the system: the game's clock moves on while it is away, then the
// game comes back.
struct Absence {
    std::atomic<std::int64_t>* clock;
    std::int64_t seconds;
};

Uint32 comeBack(Uint32, void* data) {
    auto* absence = static_cast<Absence*>(data);
    *absence->clock += absence->seconds;
    SDL_Event event{};
    event.type = SDL_APP_WILLENTERFOREGROUND;
    SDL_PushEvent(&event);
    event.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&event);
    return 0;
}

bool musicPlays() { return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }

void printRow(const char* event, const char* music, const char* loop, const std::string& elixier, const char* houseAd,
              const char* settings) {
    std::printf("| %-34s | %-6s | %-26s | %-7s | %-8s | %-26s |\n", event, music, loop, elixier.c_str(), houseAd,
                settings);
}

class LifecycleTest : public WindowedGameTest {
protected:
    // Sends the game away for `seconds` of its clock and 0.4 s of the wall's; the seconds the
    // loop stood still meanwhile.
    double goAway(std::int64_t seconds) {
        _absence = {&_clock, seconds};
        pushApp(SDL_APP_WILLENTERBACKGROUND);
        pushApp(SDL_APP_DIDENTERBACKGROUND);
        SDL_AddTimer(400, comeBack, &_absence);
        const auto before = std::chrono::steady_clock::now();
        frames(1); // runs once the game is back
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    }
    Absence _absence{};
};

} // namespace

// Each of SDL's application events in a running game, and what the game did; the table is
// printed as it goes.
TEST_F(LifecycleTest, EachApplicationEventInARunningGame) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
    passLogoToMainMenu([this] { frames(1); });
    ASSERT_NE(runningMainMenu(), nullptr);
    frames(30);
    NotificationShop* wallet = NotificationShop::getInstance();
    ASSERT_EQ(wallet->getElixierNum(), 5);
    ASSERT_TRUE(wallet->addElixierNum(-1)); // two rounds paid for: the refill clock starts
    ASSERT_TRUE(wallet->addElixierNum(-1));
    ASSERT_TRUE(musicPlays()) << "the main menu plays its music";
    engine::Director* director = engine::Director::getInstance();
    const int visits = Settings::getInteger("gameStartTimes");
    printRow("event", "music", "frame loop", "elixier", "house ad", "settings on disk");

    pushApp(SDL_APP_WILLENTERBACKGROUND);
    frames(2);
    EXPECT_FALSE(musicPlays());
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(wallet->getElixierNum(), 3);
    EXPECT_EQ(Settings::getInteger("gameStartTimes"), visits + 1);
    printRow("WILLENTERBACKGROUND", "paused", "scenes stand still", std::to_string(wallet->getElixierNum()), "-",
             "visit counted");
    pushApp(SDL_APP_DIDENTERFOREGROUND);
    frames(2);

    // 1300 s away: one refill (1200 s each) fell due, and the house ad comes after a minute.
    const double stood = goAway(1300);
    EXPECT_GE(stood, 0.35) << "frames ran while the game had no surface";
    printRow("DIDENTERBACKGROUND, 0.4 s away", "paused", "no frame for 0.4 s", std::to_string(wallet->getElixierNum()),
             "-", "-");
    frames(5);
    EXPECT_TRUE(musicPlays());
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(wallet->getElixierNum(), 4);
    ASSERT_TRUE(OurADScene::isShowing()) << "away over a minute";
    printRow("WILL/DIDENTERFOREGROUND, 1300 s", "plays", "runs", std::to_string(wallet->getElixierNum()), "shown", "-");

    OurADScene::getInstance()->closeOurFullAD();
    frames(30);
    ASSERT_FALSE(OurADScene::isShowing());
    goAway(30);
    frames(5);
    EXPECT_FALSE(OurADScene::isShowing()) << "away under a minute";
    EXPECT_EQ(wallet->getElixierNum(), 4);
    printRow("WILL/DIDENTERFOREGROUND, 30 s", "plays", "runs", std::to_string(wallet->getElixierNum()), "none", "-");

    engine::TextureCache* textures = director->getTextureCache();
    textures->addImage("countDown/countdown3.png");
    frames(1); // the frame lets go of its own hold on it
    ASSERT_NE(textures->getTextureForKey("countDown/countdown3.png"), nullptr);
    pushApp(SDL_APP_LOWMEMORY);
    frames(1);
    EXPECT_EQ(textures->getTextureForKey("countDown/countdown3.png"), nullptr) << "an unused texture stayed";
    EXPECT_NE(textures->getTextureForKey("titleScreen/background.png"), nullptr) << "the menu's went";
    printRow("LOWMEMORY", "plays", "runs", std::to_string(wallet->getElixierNum()), "-", "-");

    const int visitsBeforeTheEnd = Settings::getInteger("gameStartTimes");
    pushApp(SDL_APP_TERMINATING);
    EXPECT_LT(frames(100), 100) << "the loop went on after the end";
    _game.reset();
    engine::UserDefault::destroyInstance(); // what follows is read from the file
    EXPECT_EQ(Settings::getInteger("gameStartTimes"), visitsBeforeTheEnd + 1);
    printRow("TERMINATING", "-", "ends", "4", "-", "visit counted, in the file");
}
