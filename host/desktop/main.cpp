// The desktop program: reads the command line, opens the window (or runs headless) and
// drives the application delegate frame by frame.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "KeptRoundFile.h"
#include "MyUtils/Common.h"
#include "engine/app/Director.h"
#include "engine/app/EngineContext.h"
#include "engine/app/FileUtils.h"
#include "engine/app/GLView.h"
#include "engine/backends/null/NullRenderer.h"
#include "engine/backends/sdl/OffscreenBackend.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/DemoApplication.h"
#include "host/desktop/DesktopData.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/FrameTimeLog.h"
#include "host/desktop/SessionRecorder.h"
#include "host/desktop/SessionScript.h"
#include "host/sdl/WindowedGame.h"
#include "platform/Helper.h"
#include "screens/AppDelegate.h"

namespace {

// The window's title; the view is created and named here, before the launch.
constexpr const char* kTitle = "Tuvik Bubble";

// Frames played so far. A recorded or replayed session's clock runs on them, not on the wall,
// so that the game sees the same times when the session is played again.
int framesPlayed = 0;

// A recording or a replay: the session's script, and the recorder when one is written.
struct Session {
    desktop::SessionScript script;
    std::unique_ptr<desktop::SessionRecorder> recorder;
};

// Prints what the last second cost: frames and the slowest of them, the renderer's counts of
// the last frame (overdraw is the quads' area over the window's), the textures held, in a
// window the share of its pixels the second's frames drew again, and the frame reached.
void printStats(const engine::Renderer& renderer, int frames, double slowestSeconds,
                std::optional<double> redrawnShare = std::nullopt) {
    engine::RenderStats stats = renderer.getLastFrameStats();
    std::size_t textureBytes = engine::Director::getInstance()->getTextureCache()->getTotalBytes();
    std::printf("fps %d, slowest frame %.1f ms, draw calls %u, quads %u, texture switches %u, overdraw %.2f, "
                "texture memory %zu KiB",
                frames, slowestSeconds * 1000, stats.drawCalls, stats.quads, stats.textureSwitches, stats.overdraw(),
                textureBytes / 1024);
    if (redrawnShare) {
        std::printf(", redrawn %.1f%%", *redrawnShare * 100);
    }
    std::printf(", at frame %d\n", framesPlayed);
    std::fflush(stdout);
}

// Set by Ctrl+C or a polite kill: a headless run then stops as after its last frame (and
// still saves its screenshot). A window hears of these through SDL as a close request.
volatile std::sig_atomic_t interrupted = 0;

void noteInterruption(int) { interrupted = 1; }

void watchForInterruption() {
    std::signal(SIGINT, noteInterruption);
    std::signal(SIGTERM, noteInterruption);
}

// Hands the game the session's inputs recorded before `frame`, from `next` on; the index
// of the first input still to come.
std::size_t deliverReplayedInputs(const Session& replay, int frame, std::size_t next) {
    const auto& inputs = replay.script.inputs;
    for (; next < inputs.size() && inputs[next].frame == frame; ++next) {
        engine::Director::getInstance()->getOpenGLView()->deliver(inputs[next].input);
    }
    return next;
}

// Runs without a window: fixed 60 fps steps, as many frames as asked for. Frames are drawn
// into the offscreen context when a screenshot is wanted, else nowhere.
int runHeadless(engine::Application& app, const desktop::Options& options, const Session* replay) {
    using namespace engine;
    Director* director = Director::getInstance();
    NullRenderer nullRenderer;
    std::unique_ptr<OffscreenBackend> offscreen;
    Renderer* renderer = &nullRenderer;
    app.initGLContextAttrs(); // the context is made before the launch
    app.applicationWillLaunch();
    if (!options.screenshot.empty()) {
        offscreen = OffscreenBackend::create(options.windowWidth, options.windowHeight);
        if (!offscreen) {
            std::fprintf(stderr, "tuvik-bubble: no offscreen OpenGL ES 2 context for the screenshot\n");
            return 1;
        }
        renderer = &offscreen->getRenderer();
    }
    director->setOpenGLView(GLView::createWithFrameSize(
        kTitle, Size(static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight))));
    director->setRenderer(renderer);
    if (!app.launch()) {
        std::fprintf(stderr, "tuvik-bubble: the game did not start\n");
        host::shutDownGame();
        return 1;
    }
    const int frames = options.frames ? *options.frames : replay ? replay->script.framesToPlay() : 60;
    const float step = replay ? replay->script.frameStep : static_cast<float>(director->getAnimationInterval());
    std::size_t nextInput = 0;
    desktop::FrameTimeLog frameLog(options.frameLog);
    watchForInterruption();
    for (int i = 1; (frames == 0 || i <= frames) && !director->hasEnded() && !interrupted; ++i) {
        if (replay) {
            nextInput = deliverReplayedInputs(*replay, i, nextInput);
        }
        framesPlayed = i;
        frameLog.frameStarts(i);
        app.frame(step);
        frameLog.frameEnded(director->getRunningScene());
        frameLog.frameShown();
        if (options.stats && i % 60 == 0) {
            printStats(*renderer, 60, director->getAnimationInterval());
        }
    }
    bool saved = !offscreen || offscreen->saveScreenshot(options.screenshot);
    host::shutDownGame();
    return saved ? 0 : 1;
}

// Runs in a window until it is closed, the game ends or the frames asked for are shown. A
// session is recorded from the player's input, or (watched) replayed instead of it.
int runWindowed(engine::Application& app, const desktop::Options& options, desktop::DesktopHost& host,
                Session* session) {
    using namespace engine;
    const bool recording = session && session->recorder;
    const Session* replay = session && !recording ? session : nullptr;
    host::WindowedGame::Window window{
        kTitle, Size(static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)),
        options.fullscreen, options.tv};
    auto game = host::WindowedGame::start(app, window, [session, recording, replay](SdlWindowView& view) {
        view.setIcon(desktop::windowIcon());
        if (recording) {
            view.setInputObserver([session](const ViewInput& input) {
                session->recorder->record(framesPlayed + 1, input); // it comes before the next frame
            });
        }
        view.setPlayerInputEnabled(replay == nullptr);
    });
    if (!game) {
        return 1;
    }
    SdlWindowView& view = game->view();
    const int lastFrame = options.frames ? *options.frames : replay ? replay->script.framesToPlay() : 0;
    // By the wall clock: frames passed asleep are not shown, so the frames shown do not add up to the second.
    auto statsSince = std::chrono::steady_clock::now();
    desktop::FrameTimeLog frameLog(options.frameLog);
    bool saved = true;
    double slowest = 0;
    int framesSinceStats = 0;
    double redrawnSinceStats = 0; // pixels
    std::size_t nextInput = 0;
    host::WindowedGame::FrameHooks hooks;
    hooks.beforeFrame = [&](int frame) {
        frameLog.frameStarts(frame);
        if (replay) {
            nextInput = deliverReplayedInputs(*replay, frame, nextInput);
        }
        host.deliverDueReminders();
    };
    if (session) {
        // A recorded session steps as its replay will, whatever the wall clock did.
        hooks.step = [session] { return session->script.frameStep; };
    }
    // A replay runs every frame that has an input, and its last one (for the screenshot).
    hooks.idleFramesAllowed = [&](int frame) {
        int allowed = lastFrame > 0 ? lastFrame - frame - 1 : host::WindowedGame::kMostIdleFrames;
        if (replay && nextInput < replay->script.inputs.size()) {
            allowed = std::min(allowed, replay->script.inputs[nextInput].frame - frame - 1);
        }
        return allowed;
    };
    // The session's clock and the recorder count the frames passed asleep too.
    hooks.afterIdle = [&](int frame) { framesPlayed = frame; };
    hooks.afterFrame = [&](int frame) {
        frameLog.frameEnded(Director::getInstance()->getRunningScene());
        framesPlayed = frame;
        if (frame == lastFrame && !options.screenshot.empty()) {
            saved = view.getRenderer().readFrame().saveToFile(options.screenshot, false); // before the swap clears it
        }
        return lastFrame == 0 || frame < lastFrame;
    };
    hooks.afterSwap = [&] {
        frameLog.frameShown();
        redrawnSinceStats += static_cast<double>(view.getRenderer().getLastFrameRedrawnPixels());
        slowest = std::max(slowest, view.getLastFrameSeconds());
        ++framesSinceStats;
        if (options.stats && framesPlayed == 1) {
            // At once: a pipe would hold the line back until the first second's figures.
            std::printf("first frame shown\n");
            std::fflush(stdout);
        }
        if (options.stats && std::chrono::steady_clock::now() - statsSince >= std::chrono::seconds(1)) {
            const engine::Size pixels = view.getFrameSize();
            printStats(view.getRenderer(), framesSinceStats, slowest,
                       redrawnSinceStats / (pixels.width * pixels.height * framesSinceStats));
            statsSince = std::chrono::steady_clock::now();
            slowest = 0;
            framesSinceStats = 0;
            redrawnSinceStats = 0;
        }
    };
    game->run(hooks);
    view.setInputObserver(nullptr);
    game.reset();
    if (recording && !session->recorder->finish(framesPlayed)) {
        std::fprintf(stderr, "tuvik-bubble: the session recording is incomplete\n");
        return 1;
    }
    return saved ? 0 : 1;
}

// Reads the session to replay and starts the game as it started: same seed, mode, language
// and window size. Null, with the reason printed, when the file cannot be used.
std::unique_ptr<Session> openReplay(desktop::Options& options) {
    std::string error;
    std::optional<desktop::SessionScript> script = desktop::SessionScript::load(options.replay, error);
    if (!script) {
        std::fprintf(stderr, "tuvik-bubble: %s\n", error.c_str());
        return nullptr;
    }
    options.seed = script->seed;
    options.tv = script->tv;
    options.language = script->language;
    options.windowWidth = script->windowWidth;
    options.windowHeight = script->windowHeight;
    auto session = std::make_unique<Session>();
    session->script = std::move(*script);
    return session;
}

// Starts writing the session: a seed is chosen when none was given, so that the replay
// draws the same bubbles. Null, with the reason printed, when the file cannot be written.
std::unique_ptr<Session> openRecording(desktop::Options& options) {
    if (!options.seed) {
        options.seed = std::random_device()() % 1000000;
    }
    auto session = std::make_unique<Session>();
    desktop::SessionScript& script = session->script;
    script.seed = *options.seed;
    script.clockStart = engine::Clock::nowEpochSeconds();
    script.windowWidth = options.windowWidth;
    script.windowHeight = options.windowHeight;
    script.tv = options.tv;
    script.language = options.language;
    std::string error;
    session->recorder = desktop::SessionRecorder::open(options.record, script, error);
    if (!session->recorder) {
        std::fprintf(stderr, "tuvik-bubble: %s\n", error.c_str());
        return nullptr;
    }
    return session;
}

// A session starts from an empty data folder of its own, so that its replay starts from the
// same wallet and settings. Empty, with the reason printed, when none can be made.
std::string freshDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tuvik-bubble-session-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "tuvik-bubble: cannot make a data folder for the session: %s\n", std::strerror(errno));
        return {};
    }
    return pattern;
}

// glibc raises its mmap threshold to the size of every big block freed, up to 32 MB: after
// the logo's picture goes, each later picture's pixels (decoded on four threads, freed on the
// main thread) come from the heaps, which keep them when freed. A fixed threshold gives every
// picture its own mapping, returned when the picture goes. Fixing it also fixes the heap's trim
// threshold at 128 KB, so that the heap's top would go back to the system and be faulted in
// again several times a frame (Mesa's software rasteriser allocates and frees that much for its
// draws): a megabyte kept at the top spares the main thread about a third of its CPU in play.
// Each thread that allocates (the decoders, the rasteriser's, audio) would also get a heap of
// its own that keeps what it once held, though only the main thread allocates much: all share
// the main thread's.
void returnPicturesToTheSystem() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    mallopt(M_ARENA_MAX, 1);
#endif
}

// One run of the game: its engine context first, so that the files, the host and the game
// find it, and the context last out, after the game has ended and let go of the view.
int playOneRun(const desktop::Options& options, Session* session) {
    engine::EngineContext context;
    // A seeded or replayed run plays a round of its own, which the next start must not offer.
    KeptRoundFile::getInstance().setEnabled(options.keepRound ||
                                            (!options.seed && options.replay.empty() && options.record.empty()));
    engine::FileUtils::getInstance()->setResourceRoot(
        desktop::findResourceFolder(engine::FileUtils::getProgramDirectory()).string());
    if (!options.dataDir.empty()) {
        engine::FileUtils::getInstance()->setWritablePath(options.dataDir);
    }
    // The host is the desktop's services; its leaderboard lives in the data folder.
    desktop::DesktopHost::Settings hostSettings;
    hostSettings.language = options.language;
    hostSettings.storeAnswer = options.storeAnswer;
    desktop::DesktopHost host(hostSettings);
    Host::setCurrent(&host);
    if (options.tv) {
        Helper::setIsFireTV(true); // what an Android TV box's host reports
    }
    std::unique_ptr<engine::Application> app;
    if (options.demo) {
        app = std::make_unique<desktop::DemoApplication>();
    } else {
        app = std::make_unique<AppDelegate>();
    }
    const int status =
        options.headless ? runHeadless(*app, options, session) : runWindowed(*app, options, host, session);
    KeptRoundFile::getInstance().waitUntilWritten(); // its last write ends on this run's main thread
    Host::setCurrent(nullptr);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    returnPicturesToTheSystem();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    desktop::ParseResult parsed = desktop::parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tuvik-bubble: %s\n%s", parsed.error.c_str(), desktop::usageText(argv[0]).c_str());
        return 2;
    }
    desktop::Options& options = parsed.options;
#ifdef NDEBUG
    // A player's terminal shows warnings and errors; the game's own lines come with --verbose.
    if (!options.verbose) {
        engine::setStderrLogLevel(engine::LogLevel::Warning);
    }
#endif
    if (options.help) {
        std::printf("%s", desktop::usageText(argv[0]).c_str());
        return 0;
    }
    if (options.version) {
        std::printf("Tuvik Bubble %s\n", TUVIK_VERSION);
        return 0;
    }
    std::unique_ptr<Session> session;
    if (!options.replay.empty() || !options.record.empty()) {
        session = options.replay.empty() ? openRecording(options) : openReplay(options);
        if (!session) {
            return 1;
        }
        engine::Clock::setSource([script = &session->script] { return script->clockAt(framesPlayed); });
    }
    if (options.seed) {
        Common::setRandomSeed(*options.seed);
    }
    std::string sessionData;
    if (session && options.dataDir.empty()) {
        sessionData = freshDataFolder();
        if (sessionData.empty()) {
            return 1;
        }
        options.dataDir = sessionData;
    }
    const int status = playOneRun(options, session.get());
    if (!sessionData.empty()) {
        std::error_code ignored; // the run and its store have gone with the context
        std::filesystem::remove_all(sessionData, ignored);
    }
    return status;
}
