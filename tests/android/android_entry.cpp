// The Android entry as SDL's Java activity drives it: SDL_main on the game's own thread while
// the system, from another, sends the program to the background, brings it back and ends it.
// With --tv the host has said, before SDL_main, that it runs on a TV (its native setFireTV).
// Prints the orientation the entry asked SDL for.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/app/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "platform/Helper.h"

namespace {
void push(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

void playTheSystem() {
    using namespace std::chrono_literals;
    while (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(3s); // the logo is up
    push(SDL_APP_WILLENTERBACKGROUND);
    push(SDL_APP_DIDENTERBACKGROUND);
    std::this_thread::sleep_for(500ms);
    push(SDL_APP_WILLENTERFOREGROUND);
    push(SDL_APP_DIDENTERFOREGROUND);
    std::this_thread::sleep_for(1s);
    push(SDL_APP_TERMINATING);
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--tv") == 0) {
        engine::Director::getInstance()->getScheduler()->runOnMainThread([] { Helper::setIsFireTV(true); });
    }
    std::thread system(playTheSystem);
    const int status = SDL_main(0, nullptr);
    system.join();
    const char* orientation = SDL_GetHint(SDL_HINT_ORIENTATIONS);
    std::printf("orientation: %s\n", orientation ? orientation : "(none)");
    return status;
}
