// What a busy frame of play costs us: a full field, about 40 splashes in flight and bubbles
// shaking, stepped headless with the null renderer (so the figure is our own code and Box2D,
// not the GPU). Prints the main thread's CPU a frame as a share of the 16.67 ms frame, split
// into Box2D's own step and ours (the rest), both as CPU time of that thread, and the resident
// memory, after 1k, 10k and 50k frames, so that growth over a long session shows.
// Usage: stress_frame_bench [frames of the last window, default 50000]
#include <sys/resource.h>
#include <time.h>

#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>

#include "Bubble.h"
#include "BubbleManager.h"
#include "BubbleSplash.h"
#include "BubblesLine.h"
#include "GamePerferences.h"
#include "MyUtils/Common.h"
#include "SceneManager.h"
#include "bench/BenchSupport.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/GLView.h"
#include "engine/backends/null/NullRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/testing/TemporaryDirectory.h"
#include "screens/GameScene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kFrameBudgetSeconds = 1.0 / 60;
// A burst throws four splashes that live about half a second; bursts follow one another
// while fewer than this many fly.
constexpr int kSplashesInFlight = 40;
constexpr int kShakeEveryFrames = 6;
constexpr int kRefillEveryFrames = 60;

BubbleManager* field() { return SceneManager::sharedSceneManager()->getBubbleManager(); }

// Fills every slot of the rows that fit above the launcher, less one row so that the
// round never ends.
void fillField() {
    const int rows = GamePerferences::getBubbleTotalLines() - 1;
    for (int row = 0; row < rows; ++row) {
        for (int index = 0; index < BubbleLine::kSlots; ++index) {
            BubbleLine* line = row < static_cast<int>(field()->getBubbleLines().size())
                                   ? field()->getBubbleLines().at(static_cast<std::size_t>(row))
                                   : nullptr;
            if (line && line->getBubbleAtIndex(index)) {
                continue;
            }
            Bubble* bubble = Bubble::create(static_cast<BubbleType>(Common::getRandomNumber(0, 6)));
            if (field()->addBubbleToLine(bubble, row, index, false)) {
                bubble->initB2bodyStatic();
            }
        }
    }
}

// Splashes are the field's only moving bodies.
int splashesInFlight() {
    int count = 0;
    for (b2Body* body = SceneManager::sharedSceneManager()->getb2World()->GetBodyList(); body; body = body->GetNext()) {
        count += body->GetType() == b2_dynamicBody ? 1 : 0;
    }
    return count;
}

// A random resting bubble of the field, or null when the slot drawn is empty or busy.
Bubble* randomRestingBubble() {
    const auto& lines = field()->getBubbleLines();
    BubbleLine* line = lines.at(static_cast<std::size_t>(Common::getRandomNumber(0, static_cast<int>(lines.size()))));
    Bubble* bubble = line->getBubbleAtIndex(Common::getRandomNumber(0, BubbleLine::kSlots));
    return bubble && !bubble->getIsShaking() && bubble->getStatus() == BubbleStatus::Fixed ? bubble : nullptr;
}

// Bursts a bubble the way a matched group does: it shrinks away throwing four splashes.
void burstOne() {
    if (Bubble* bubble = randomRestingBubble()) {
        bubble->disappearParent(0);
    }
}

// Lands a shake on a random resting bubble, as a shot does.
void shakeOne() {
    if (Bubble* bubble = randomRestingBubble()) {
        bubble->shaking();
    }
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The CPU this thread spent inside the world's steps. The world's own profile is wall-clock
// time, which a loaded machine stretches while our part is counted in CPU time: "ours" then
// came out below zero.
double box2dStepSeconds = 0;

} // namespace

// The build links calls to b2World::Step here (-Wl,--wrap), to count the step's CPU time. The
// reserved names are the ones the linker gives.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void __real__ZN7b2World4StepEfii(b2World* world, float timeStep, int velocityIterations,
                                            int positionIterations);
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void __wrap__ZN7b2World4StepEfii(b2World* world, float timeStep, int velocityIterations,
                                            int positionIterations) {
    const double start = threadCpuSeconds();
    __real__ZN7b2World4StepEfii(world, timeStep, velocityIterations, positionIterations);
    box2dStepSeconds += threadCpuSeconds() - start;
}

namespace {

struct Window {
    double cpuSeconds = 0;
    double box2dSeconds = 0;
    double averageSplashes = 0;
};

// Steps `frames` busy frames.
Window runFrames(int frames) {
    Director* director = Director::getInstance();
    long splashes = 0;
    // Nothing happens between one frame's end and the next one's start: one count serves both.
    int inFlight = splashesInFlight();
    const double box2dBefore = box2dStepSeconds;
    double start = threadCpuSeconds();
    for (int frame = 0; frame < frames; ++frame) {
        if (inFlight < kSplashesInFlight) {
            burstOne();
        }
        if (frame % kShakeEveryFrames == 0) {
            shakeOne();
        }
        if (frame % kRefillEveryFrames == 0) {
            fillField();
        }
        director->mainLoop(kFrame);
        inFlight = splashesInFlight();
        splashes += inFlight;
    }
    return {threadCpuSeconds() - start, box2dStepSeconds - box2dBefore, static_cast<double>(splashes) / frames};
}

void printShare(double seconds, int frames) {
    double perFrame = seconds / frames;
    std::printf(" %8.1f us %6.3f %%", perFrame * 1e6, 100 * perFrame / kFrameBudgetSeconds);
}

} // namespace

int main(int argc, char** argv) {
    const int lastWindow = argc > 1 ? std::atoi(argv[1]) : 50000;
    TemporaryDirectory writable;
    FileUtils::getInstance()->setResourceRoot(TUVIK_RESOURCES_DIR);
    FileUtils::getInstance()->setWritablePath(writable.path().string() + "/");
    Common::setRandomSeed(11);

    Director* director = Director::getInstance();
    NullRenderer renderer;
    GLView* view = GLView::createWithFrameSize("stress", Size(1080, 1920));
    view->setDesignResolutionSize(1080, 1920, ResolutionPolicy::FIXED_WIDTH);
    director->setOpenGLView(view);
    director->setRenderer(&renderer);
    director->startAnimation();
    director->runWithScene(GameScene::createScene());
    for (int i = 0; i < 150; ++i) { // past the countdown
        director->mainLoop(kFrame);
    }
    field()->setEnableCreate(false); // no new rows: the field stays full, the round goes on
    fillField();

    std::printf("stress frame: full field, bursts keeping %d splashes in flight, a shake every %d frames\n",
                kSplashesInFlight, kShakeEveryFrames);
    std::printf("a frame's CPU on the main thread, and the share of the 16.67 ms frame: whole, Box2D's step, ours "
                "(whole - Box2D)\n");
    std::printf("%8s %9s %20s %20s %20s %10s\n", "frames", "splashes", "whole frame", "Box2D step", "ours", "resident");
    for (int frames : {1000, 10000, lastWindow}) {
        Window window = runFrames(frames);
        std::printf("%8d %9.1f", frames, window.averageSplashes);
        printShare(window.cpuSeconds, frames);
        printShare(window.box2dSeconds, frames);
        printShare(window.cpuSeconds - window.box2dSeconds, frames);
        std::printf(" %7.1f MB\n", bench::residentMegabytes());
        std::fflush(stdout);
    }
    director->end();
    director->mainLoop(0);
    director->setRenderer(nullptr);
    director->setOpenGLView(nullptr);
    AutoreleasePool::getInstance().clear();
    return 0;
}
