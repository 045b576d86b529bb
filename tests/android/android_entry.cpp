// The Android entry as SDL's Java activity drives it: SDL_main on the game's own thread while
// the system, from another, sends the program to the background, brings it back and ends it.
#include <SDL.h>

#include <chrono>
#include <thread>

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
    std::thread system(playTheSystem);
    const int status = SDL_main(argc, argv);
    system.join();
    return status;
}
