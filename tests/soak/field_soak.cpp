// Plays one whole game to game over with random aims and checks the field after every frame.
// Usage: field_soak --seed N [--screen WxH]. Prints one line for the game; exits 1 at the first
// broken rule. The screen is a portrait phone's, 1080 x 1920 unless given.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "AutoPlayer.h"
#include "BubbleManager.h"
#include "FieldInvariants.h"
#include "MyUtils/Common.h"
#include "SceneManager.h"
#include "engine/testing/Harness.h"
#include "screens/GameScene.h"

namespace {

// Half an hour of play: rows come every 2 s long before that, so a game that is not over by
// then is stuck.
constexpr int kLongestGameFrames = 30 * 60 * 60;

struct GameResult {
    bool sound = true;
    int frames = 0;
    int shots = 0;
    int score = 0;
};

BubbleManager* field() { return SceneManager::sharedSceneManager()->getBubbleManager(); }

GameResult playOneGame(std::uint64_t seed, const engine::Size& screen) {
    Common::setRandomSeed(seed);
    engine::testing::Harness harness(screen, engine::Size(1080, 1920), engine::ResolutionPolicy::FIXED_WIDTH);
    harness.runScene(GameScene::createScene());
    harness.advance(2.5f); // the countdown
    AutoPlayer player(seed);
    FieldInvariants invariants;
    GameResult result;
    GameScene* game = GameScene::sharedGameScene();
    while (!game->getGameOver() && result.frames < kLongestGameFrames) {
        player.act(harness, *field());
        harness.step();
        ++result.frames;
        for (const std::string& broken : invariants.check(*field(), *game)) {
            std::printf("seed %llu, frame %d: %s\n", static_cast<unsigned long long>(seed), result.frames,
                        broken.c_str());
            result.sound = false;
        }
        if (!result.sound) {
            return result;
        }
    }
    result.shots = field()->getShootTimes();
    result.score = game->getScore();
    if (!game->getGameOver()) {
        std::printf("seed %llu: no game over after %d frames\n", static_cast<unsigned long long>(seed), result.frames);
        result.sound = false;
    } else if (result.shots == 0 || result.shots > player.getShotsFired()) {
        std::printf("seed %llu: %d shots counted of %d fired\n", static_cast<unsigned long long>(seed), result.shots,
                    player.getShotsFired());
        result.sound = false;
    }
    return result;
}

} // namespace

// "WxH" with both sides from 64 to 8192 pixels, or nothing.
std::optional<engine::Size> readScreen(const char* text) {
    int width = 0, height = 0;
    char rest = 0;
    if (std::sscanf(text, "%dx%d%c", &width, &height, &rest) != 2 || width < 64 || height < 64 || width > 8192 ||
        height > 8192) {
        return std::nullopt;
    }
    return engine::Size(static_cast<float>(width), static_cast<float>(height));
}

int main(int argc, char** argv) {
    std::optional<engine::Size> screen = engine::Size(1080, 1920);
    if (argc == 5 && std::string(argv[3]) == "--screen") {
        screen = readScreen(argv[4]);
    }
    if ((argc != 3 && argc != 5) || std::string(argv[1]) != "--seed" || !screen) {
        std::fprintf(stderr, "usage: %s --seed N [--screen WxH]\n", argv[0]);
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[2], nullptr, 10);
    const GameResult result = playOneGame(seed, *screen);
    if (result.sound) {
        std::printf("seed %llu: game over after %d frames, %d shots, score %d\n", static_cast<unsigned long long>(seed),
                    result.frames, result.shots, result.score);
    }
    return result.sound ? 0 : 1;
}
