/*
 * Turns the program's arguments into an Options value, or into one message saying why they cannot
 * be used. Two lookup tables drive the work: one maps a flag to the bool it sets, the other maps
 * an option to a function that checks and stores its value. parseCommandLine walks the arguments
 * once through both tables and stops at the first mistake. The rules that join several options run
 * after that walk, so the order in which the player typed them does not matter. Callers must look
 * at the error text before using the options, which may be half filled when it is set.
 */
#include "host/desktop/CommandLine.h"

#include "host/desktop/WindowSize.h"

#include <charconv>
#include <functional>
#include <map>
#include <utility>

namespace desktop {

namespace {

// Accepts the text only if the whole of it is a decimal number from low to high. from_chars stops
// at the first character that does not fit, so "60x" fails because ptr is short of the end; empty
// text, a leading space or "+", and numbers too large for long long fail as well. On failure `out`
// may already hold the number read, so callers use it only after true.
bool parseNumber(const std::string& text, long long low, long long high, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= low && out <= high;
}

// The options stay untouched when the text is no valid size. windowSizeGiven records that the
// player chose the size, which keeps parseCommandLine from turning it round for --tv.
bool setWindowSize(const std::string& text, Options& options) {
    const std::optional<WindowSize> size = parseWindowSize(text);
    if (!size) {
        return false;
    }
    options.windowWidth = size->width;
    options.windowHeight = size->height;
    options.windowSizeGiven = true;
    return true;
}

using ValueSetter = std::function<bool(const std::string&, Options&)>;

// An option whose value is any text but the empty one, kept in `field`.
ValueSetter textInto(std::string Options::*field) {
    // The field is captured as a member pointer by value, so one function serves each text option
    // and outlives the call to textInto.
    return [field](const std::string& v, Options& o) {
        o.*field = v;
        return !v.empty();
    };
}

// Built on the first call and kept for the whole run, so the iterators that parseCommandLine takes
// from separate calls belong to the same map. A setter returns false to refuse its value; the
// caller then writes the message.
const std::map<std::string, ValueSetter>& optionsWithValue() {
    static const std::map<std::string, ValueSetter> table = {
        {"--lang", textInto(&Options::language)},
        {"--window", setWindowSize},
        {"--data-dir", textInto(&Options::dataDir)},
        {"--seed",
         [](const std::string& v, Options& o) {
             long long seed = 0;
             // The seed is read as a signed number, so the largest one accepted is INT64_MAX, and
             // the cast to unsigned below cannot change it.
             if (!parseNumber(v, 0, INT64_MAX, seed)) {
                 return false;
             }
             o.seed = static_cast<std::uint64_t>(seed);
             return true;
         }},
        {"--frames",
         [](const std::string& v, Options& o) {
             long long frames = 0;
             // The upper limit fits an int, so the cast below loses nothing. Zero is allowed and
             // is kept apart from "not given", which leaves the optional empty.
             if (!parseNumber(v, 0, 100000000, frames)) {
                 return false;
             }
             o.frames = static_cast<int>(frames);
             return true;
         }},
        {"--store",
         [](const std::string& v, Options& o) {
             static const std::map<std::string, DesktopHost::StoreAnswer> answers = {
                 {"ok", DesktopHost::StoreAnswer::Buy},
                 {"fail", DesktopHost::StoreAnswer::Fail},
                 {"cancel", DesktopHost::StoreAnswer::Cancel},
             };
             auto answer = answers.find(v);
             // Only the exact lower-case words match: "OK" is refused like an unknown word.
             if (answer == answers.end()) {
                 return false;
             }
             o.storeAnswer = answer->second;
             return true;
         }},
        {"--screenshot", textInto(&Options::screenshot)},
        {"--frame-log", textInto(&Options::frameLog)},
        {"--record", textInto(&Options::record)},
        {"--replay", textInto(&Options::replay)},
    };
    return table;
}

// Each flag points at the bool it sets, and two spellings may share one, as --help and -h do. A
// flag can only switch its bool on; there is no form that switches it off again.
const std::map<std::string, bool Options::*>& flags() {
    static const std::map<std::string, bool Options::*> table = {
        {"--tv", &Options::tv},           {"--fullscreen", &Options::fullscreen}, {"--headless", &Options::headless},
        {"--show", &Options::show},       {"--stats", &Options::stats},           {"--demo", &Options::demo},
        {"--verbose", &Options::verbose}, {"--keep-round", &Options::keepRound},  {"--help", &Options::help},
        {"-h", &Options::help},           {"--version", &Options::version},
    };
    return table;
}

} // namespace

ParseResult parseCommandLine(const std::vector<std::string>& arguments) {
    ParseResult result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (auto flag = flags().find(argument); flag != flags().end()) {
            result.options.*(flag->second) = true;
            continue;
        }
        auto option = optionsWithValue().find(argument);
        if (option == optionsWithValue().end()) {
            result.error = "unknown option '" + argument + "'";
            return result;
        }
        if (i + 1 >= arguments.size()) {
            result.error = "option " + argument + " needs a value";
            return result;
        }
        // Steps past the value so that the loop does not read it as an option. Whatever comes next
        // is taken, even if it starts with dashes: "--lang --tv" makes "--tv" the language and
        // leaves the flag unset.
        const std::string& value = arguments[++i];
        if (!option->second(value, result.options)) {
            result.error = "bad value '" + value + "' for " + argument;
            if (argument == "--window") {
                result.error += std::string(" (") + kWindowSizeRule + ")";
            }
            return result;
        }
    }
    Options& options = result.options;
    // A TV is landscape: without a size of its own, the window turns the portrait one round.
    if (options.tv && !options.windowSizeGiven) {
        // Turns 540x960 into 960x540. This waits until the loop is done, so "--tv --window
        // 800x600" and the reverse order both keep 800x600.
        std::swap(options.windowWidth, options.windowHeight);
    }
    if (options.show && options.replay.empty()) {
        result.error = "--show needs --replay";
        return result;
    }
    // Must come before headless is worked out below, while the field still says only what the
    // player typed.
    if (options.show && options.headless) {
        result.error = "--show and --headless do not go together";
        return result;
    }
    // "--replay FILE" alone ends up headless; with --show added, headless stays false and a window
    // opens.
    options.headless = options.headless || (!options.replay.empty() && !options.show); // a replay needs no window
    // A frame count of 0 and none at all are treated alike here, as neither sets an end. The
    // replay test matters for --replay with --show, where headless is false.
    if (!options.screenshot.empty() && !options.headless && options.frames.value_or(0) == 0 && options.replay.empty()) {
        // A window's last frame is known only when the number of frames is.
        result.error = "--screenshot needs --headless, --replay or --frames";
    } else if (!options.record.empty() && !options.replay.empty()) {
        // Tested before the next rule because a replay without --show has just been made headless;
        // otherwise the player would be told that --record needs a window, though the clash is
        // with --replay.
        result.error = "--record and --replay do not go together";
    } else if (!options.record.empty() && options.headless) {
        result.error = "--record needs a window";
    }
    return result;
}

// The text is written by hand and not built from the tables above, so a new or changed option,
// default or limit has to be entered here too.
std::string usageText(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "  --lang CODE          play in this language (en, de, fr, it, pl, es, tr, ...)\n"
           "  --tv                 behave as a TV box: landscape, arrow keys and Enter as the remote\n"
           "  --window WxH         window size in pixels (default 540x960, 960x540 with --tv; up\n"
           "                       to 7680 a side and 7680x4320 in all)\n"
           "  --fullscreen         fill the screen (F11 or Alt+Enter toggles it while playing)\n"
           "  --data-dir DIR       keep settings and scores in DIR\n"
           "  --seed N             fix the random bubbles so that a round can be replayed\n"
           "  --headless           run without a window\n"
           "  --frames N           stop after N frames (0: until closed or interrupted; headless\n"
           "                       runs 60 unless told)\n"
           "  --screenshot FILE    save the last frame as a PNG picture (with --headless, --replay\n"
           "                       or --frames)\n"
           "  --record FILE        write this session's inputs to FILE, for --replay\n"
           "  --replay FILE        play a recorded session again, without a window\n"
           "  --show               with --replay: show it in a window, at the game's pace\n"
           "  --stats              print frames a second, the slowest frame, draw calls, quads,\n"
           "                       texture switches, overdraw and texture memory once a second,\n"
           "                       and in a window the share of it redrawn and a line when the\n"
           "                       first frame is shown\n"
           "  --frame-log FILE     write each frame's work time, scene and time until shown to FILE\n"
           "  --demo               show the engine's demo scene\n"
           "  --keep-round         keep the round in play for the next start also with --seed,\n"
           "                       --record or --replay, which keep none otherwise\n"
           "  --store ANSWER       the sandbox store's answer to purchases: ok (default), fail, cancel\n"
           "  --verbose            print the game's information and debug lines too\n"
           "  --help, --version\n";
}

} // namespace desktop
