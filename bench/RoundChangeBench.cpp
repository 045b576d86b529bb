// The change from the result panel to a new round, headless with the null renderer: every
// frame's work time goes to a frame-time log, and the slowest frame of the change is set
// against the median frame of play. Also counts the pictures the new round had to decode on
// the main thread during the change. Usage: round_change_bench [frame-log-file]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/testing/Harness.h"
#include "screens/GameScene.h"

namespace {

struct Frame {
    double milliseconds;
    std::size_t texturesInCache;
};

// Steps one frame, after `input` (what arrived for it), and measures their work.
template <typename Input>
Frame timedStep(engine::testing::Harness& harness, Input input) {
    const auto start = std::chrono::steady_clock::now();
    input();
    harness.step();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return {took.count(), engine::Director::getInstance()->getTextureCache()->getTextureCount()};
}

Frame timedStep(engine::testing::Harness& harness) {
    return timedStep(harness, [] {});
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const char* logPath = argc > 1 ? argv[1] : "round-change-frames.txt";
    engine::testing::Harness harness;
    harness.runScene(GameScene::createScene());
    std::vector<Frame> frames;
    for (int i = 0; i < 300; ++i) { // countdown and play
        frames.push_back(timedStep(harness));
    }
    std::vector<double> play;
    for (std::size_t i = 180; i < frames.size(); ++i) {
        play.push_back(frames[i].milliseconds);
    }
    GameScene::sharedGameScene()->showGameOver();
    for (int i = 0; i < 120; ++i) { // the result panel slides in
        frames.push_back(timedStep(harness));
    }
    const std::size_t changeStarts = frames.size();
    const std::size_t texturesBefore = frames.back().texturesInCache;
    engine::Node* replay = GameScene::sharedGameScene()->getReplayMenu()->getChildren().at(0);
    const engine::Vec2 button = harness.screenPointOf(replay->convertToWorldSpaceAR(engine::Vec2::ZERO));
    frames.push_back(timedStep(harness, [&] { harness.tap(button); }));
    for (int i = 0; i < 240; ++i) { // the new scene, its entry and its countdown
        frames.push_back(timedStep(harness));
    }

    std::ofstream log(logPath);
    log << "# frame milliseconds textures-in-cache (replay pressed in frame " << changeStarts + 1 << ")\n";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        log << i + 1 << ' ' << frames[i].milliseconds << ' ' << frames[i].texturesInCache << '\n';
    }
    auto slowest = std::max_element(frames.begin() + static_cast<long>(changeStarts), frames.end(),
                                    [](const Frame& a, const Frame& b) { return a.milliseconds < b.milliseconds; });
    const double playMedian = median(play);
    std::printf("median frame of play:       %.3f ms\n", playMedian);
    std::printf("slowest frame of the change: %.3f ms (frame %ld), %.1f x the median, %.1f %% of a 60 fps frame\n",
                slowest->milliseconds, static_cast<long>(slowest - frames.begin()) + 1,
                slowest->milliseconds / playMedian, slowest->milliseconds / (1000.0 / 60) * 100);
    std::printf("textures in the cache before the change: %zu, at its slowest frame: %zu\n", texturesBefore,
                slowest->texturesInCache);
    std::printf("frame-time log: %s\n", logPath);
    return 0;
}
