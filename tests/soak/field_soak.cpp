// Plays one whole game to game over with random aims and checks the field after every frame.
// Usage: field_soak --seed N. Prints one line for the game; exits 1 at the first broken rule.
#include <cstdio>
#include <cstdlib>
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

GameResult playOneGame(std::uint64_t seed) {
    Common::setRandomSeed(seed);
    engine::testing::Harness harness;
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

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--seed") {
        std::fprintf(stderr, "usage: %s --seed N\n", argv[0]);
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[2], nullptr, 10);
    const GameResult result = playOneGame(seed);
    if (result.sound) {
        std::printf("seed %llu: game over after %d frames, %d shots, score %d\n", static_cast<unsigned long long>(seed),
                    result.frames, result.shots, result.score);
    }
    return result.sound ? 0 : 1;
}
