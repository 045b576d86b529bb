// The Android entry. SDL's activity, which the host's activity extends, loads this library
// (the natives' JNI_OnLoad installs the host) and runs SDL_main on the game's own thread:
// the game in a full-screen window, until it ends or the system ends the program.
#include <SDL.h>

#include <memory>
#include <string>

#include "KeptRoundFile.h"
#include "engine/app/Director.h"
#include "engine/app/EngineContext.h"
#include "engine/app/FileUtils.h"
#include "engine/app/UserDefault.h"
#include "engine/backends/sdl/SdlPackageFiles.h"
#include "engine/scheduler/Scheduler.h"
#include "host/sdl/WindowedGame.h"
#include "platform/Helper.h"
#include "screens/AppDelegate.h"

namespace {

constexpr const char* kTitle = "Tuvik Bubble";
constexpr const char* kOrganisation = "orvanta";
constexpr const char* kApplicationFolder = "tuvik-bubble";
// A screen whose size SDL cannot tell gets a window of the game's smallest layout.
constexpr float kFallbackShortSide = 540;
constexpr float kFallbackLongSide = 960;

// The package is read through SDL: without a program folder (Android) the names are the
// APK's assets; with one, the Resources folder beside the program.
void readPackageThroughSdl() {
    engine::PackageFiles::install(std::make_shared<engine::SdlPackageFiles>());
    std::string root;
    if (char* base = SDL_GetBasePath()) {
        root = std::string(base) + "Resources";
        SDL_free(base);
    }
    engine::FileUtils::getInstance()->setResourceRoot(root);
}

// Settings, wallet and best score live in SDL's folder for the program's own data.
bool useSdlDataFolder() {
    char* folder = SDL_GetPrefPath(kOrganisation, kApplicationFolder);
    if (!folder) {
        SDL_Log("tuvik-bubble: no folder for the game's data: %s", SDL_GetError());
        return false;
    }
    engine::FileUtils::getInstance()->setWritablePath(folder);
    SDL_free(folder);
    return true;
}

// A phone holds the game upright, a TV lies on its side.
engine::Size chooseScreen() {
    const bool landscape = Helper::getIsHorizontallyScreen();
    SDL_SetHint(SDL_HINT_ORIENTATIONS, landscape ? "LandscapeLeft LandscapeRight" : "Portrait");
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        return {static_cast<float>(mode.w), static_cast<float>(mode.h)};
    }
    return landscape ? engine::Size(kFallbackLongSide, kFallbackShortSide)
                     : engine::Size(kFallbackShortSide, kFallbackLongSide);
}

} // namespace

extern "C" int SDL_main(int, char*[]) {
    // The game's own loop hears of a pause on its thread and waits for the return; SDL's
    // blocking in its event pump instead would hold back the game's background step.
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SDL_Log("tuvik-bubble: SDL does not start: %s", SDL_GetError());
        return 1;
    }
    // The host's calls that came before this run wait on the context that was current; they
    // belong to this run, made anew each time the system starts the activity again.
    engine::Scheduler* queuedBefore = engine::Director::getInstance()->getScheduler();
    engine::EngineContext run;
    readPackageThroughSdl();
    if (!useSdlDataFolder()) {
        return 1;
    }
    // What the host reported while its activity started (a TV, say) decides the orientation.
    queuedBefore->runMainThreadTasks();
#ifdef __ANDROID__
    if (SDL_IsAndroidTV()) {
        Helper::setIsFireTV(true);
    }
#endif
    const engine::Size screen = chooseScreen();
    int status = 1;
    KeptRoundFile::getInstance().setEnabled(true); // the system ends games in the background
    {
        AppDelegate application;
        auto game = host::WindowedGame::start(application, {kTitle, screen, true, false});
        if (game) {
            game->run();
            status = 0;
        }
    }
    KeptRoundFile::getInstance().waitUntilWritten();
    engine::UserDefault::destroyInstance(); // closes the store: everything kept is in its file
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return status;
}
