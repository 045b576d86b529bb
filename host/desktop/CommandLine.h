#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/desktop/DesktopHost.h"

namespace desktop {

/// What the player asked for on the command line.
struct Options {
    std::string language;  ///< --lang CODE: the device language, e.g. "de" or "pt_BR"
    bool tv = false;       ///< --tv: behave as a TV box (landscape, remote keys)
    int windowWidth = 540; ///< --window WxH, in pixels; 960 × 540 with --tv when not given
    int windowHeight = 960;
    bool windowSizeGiven = false;
    bool fullscreen = false;           ///< --fullscreen
    std::string dataDir;               ///< --data-dir DIR: where settings and saves live
    std::optional<std::uint64_t> seed; ///< --seed N: replayable randomness
    bool headless = false;             ///< --headless: no window
    /// --frames N: stop after N frames; 0 runs until closed (headless: until interrupted).
    /// Not given: until closed, and 60 frames headless.
    std::optional<int> frames;
    std::string screenshot; ///< --screenshot FILE: save the last frame as PNG
    std::string record;     ///< --record FILE: write the session's inputs there
    std::string replay;     ///< --replay FILE: play a recorded session headless
    bool show = false;      ///< --show: with --replay, play it in a window at the game's pace
    bool stats = false;     ///< --stats: print the renderer's counts per second
    std::string frameLog;   ///< --frame-log FILE: each frame's work time, one a line
    bool demo = false;      ///< --demo: the engine's demo scene instead of the game
    /// --keep-round: keep the round in play also in a seeded, recorded or replayed run
    bool keepRound = false;
    /// --store ok|fail|cancel: how the sandbox store answers purchases
    DesktopHost::StoreAnswer storeAnswer = DesktopHost::StoreAnswer::Buy;
    bool verbose = false; ///< --verbose: the game's information and debug lines on stderr too
    bool help = false;
    bool version = false;
};

/// The result of reading the command line: the options, or what was wrong with it.
struct ParseResult {
    Options options;
    std::string error; ///< empty when the command line was understood
};

ParseResult parseCommandLine(const std::vector<std::string>& arguments);
std::string usageText(const std::string& program);

} // namespace desktop
