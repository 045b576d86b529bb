// The Android entry as SDL's Java activity drives it: SDL_main on the game's own thread while
// the system, from another, sends the program to the background, brings it back and ends it.
// With --tv the host has said, before SDL_main, that it runs on a TV (its native setFireTV).
// With --twice SDL_main runs a second time in the same process, as when Android makes the
// activity again without ending the program. Prints after each run the visits the game has
// counted in its store (each run that plays counts one at least: its logo's end, or a pause
// during the logo), and at the end the orientation the entry asked SDL for.
#include <SDL.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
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
// What the store in SDL's data folder says of the visits; 0 without a store or a count.
int visitsCounted() {
    char* folder = SDL_GetPrefPath("orvanta", "tuvik-bubble");
    if (folder == nullptr) {
        return 0;
    }
    const std::string store = std::string(folder) + "UserDefault.sqlite";
    SDL_free(folder);
    sqlite3* db = nullptr;
    int visits = 0;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'gameStartTimes'", -1, &query, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
        visits = sqlite3_column_int(query, 0);
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return visits;
}
} // namespace

int main(int argc, char* argv[]) {
    const bool twice = argc > 1 && std::strcmp(argv[1], "--twice") == 0;
    if (argc > 1 && std::strcmp(argv[1], "--tv") == 0) {
        engine::Director::getInstance()->getScheduler()->runOnMainThread([] { Helper::setIsFireTV(true); });
    }
    int status = 0;
    for (int run = 0; run < (twice ? 2 : 1) && status == 0; ++run) {
        std::thread system(playTheSystem);
        status = SDL_main(0, nullptr);
        system.join();
        std::printf("run %d: %d visits\n", run + 1, visitsCounted());
    }
    const char* orientation = SDL_GetHint(SDL_HINT_ORIENTATIONS);
    std::printf("orientation: %s\n", orientation ? orientation : "(none)");
    return status;
}
