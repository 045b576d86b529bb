/*
 * Writes a play session as lines of text and reads it back for a replay. headerText(), inputLine()
 * and endLine() make the lines; parse() cuts a text into lines and gives them in order to a
 * Reader, which checks each against the ones before and fills the script. load() adds the size
 * check and the reading of the file in front of parse(). The first bad line ends the reading with
 * a message. framesToPlay() and clockAt() work out a replay's length and clock from the values
 * read.
 */
#include "host/desktop/SessionScript.h"

#include "host/desktop/WindowSize.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace desktop {

namespace {

using Kind = engine::ViewInput::Kind;

// Written by headerText() and compared whole by the Reader, so changing it makes existing
// recordings unreadable.
constexpr std::string_view kFirstLine = "tuvik-bubble session 1";
// 64 MiB, checked before load() sets aside memory for the text.
constexpr std::uintmax_t kLargestFile = 64u << 20;
constexpr int kLongestSession = 100000000; // frames, as --frames allows

struct KindName {
    Kind kind;
    std::string_view name;
};
// Used for writing and for reading, so both sides agree on the names. A kind missing here is
// written as "?", which the Reader refuses.
constexpr std::array<KindName, 8> kKindNames = {{{Kind::TouchBegin, "touch-begin"},
                                                 {Kind::TouchMove, "touch-move"},
                                                 {Kind::TouchEnd, "touch-end"},
                                                 {Kind::TouchCancel, "touch-cancel"},
                                                 {Kind::KeyDown, "key-down"},
                                                 {Kind::KeyUp, "key-up"},
                                                 {Kind::Background, "background"},
                                                 {Kind::Foreground, "foreground"}}};

std::string_view nameOf(Kind kind) {
    for (const KindName& entry : kKindNames) {
        if (entry.kind == kind) {
            return entry.name;
        }
    }
    return "?";
}

// Relies on the order of the enum: the touch kinds must come first, with TouchCancel as the last
// of them.
bool isTouch(Kind kind) { return kind <= Kind::TouchCancel; }
bool isKey(Kind kind) { return kind == Kind::KeyDown || kind == Kind::KeyUp; }

// The words are views into `line` and live no longer than its text. Several spaces in a row count
// as one; tabs do not separate.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t end = line.find(' ', at);
        end = end == std::string_view::npos ? line.size() : end;
        if (end > at) {
            words.push_back(line.substr(at, end - at));
        }
        at = end + 1;
    }
    return words;
}

// The whole word must be the number: "12x" is refused although 12 was read from it. NaN fails the
// range check, as it compares false with both limits. `out` may already be changed when this
// returns false.
template <typename Number>
bool readNumber(std::string_view word, Number low, Number high, Number& out) {
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size() && out >= low && out <= high;
}

bool readWindow(std::string_view word, SessionScript& script) {
    const std::optional<WindowSize> size = parseWindowSize(word);
    if (size) {
        script.windowWidth = size->width;
        script.windowHeight = size->height;
    }
    return size.has_value();
}

// Reads the words after "input FRAME KIND"; false when they do not fit the kind.
bool readInputDetails(const std::vector<std::string_view>& words, engine::ViewInput& input) {
    if (isTouch(input.kind)) {
        // For example "input 12 touch-begin 0 100.5 200": six words, with the touch id at index 3
        // and the position at 4 and 5.
        return words.size() == 6 && readNumber(words[3], 0, 1000, input.touchId) &&
               readNumber(words[4], -1e6f, 1e6f, input.at.x) && readNumber(words[5], -1e6f, 1e6f, input.at.y);
    }
    if (isKey(input.kind)) {
        int code = 0;
        bool ok = words.size() == 4 && readNumber(words[3], 0, 100000, code);
        input.key = static_cast<engine::KeyCode>(code);
        return ok;
    }
    return words.size() == 3;
}

// Checks a recording line by line: line() for each in order, then finish(). `script` is complete
// only when all of them returned true. The error string belongs to the caller and must outlive the
// reader.
class Reader {
public:
    explicit Reader(std::string& error) : _error(error) {}

    bool line(std::string_view text) {
        ++_number;
        if (_number == 1) {
            return text == kFirstLine || fail("not a session recording");
        }
        // Comes before the test for blank lines, so even an empty line after the end is refused.
        if (_ended) {
            return fail("nothing may follow the end line");
        }
        std::vector<std::string_view> words = wordsOf(text);
        if (words.empty()) {
            return true;
        }
        return words[0] == "input" ? input(words) : setting(words);
    }

    bool finish() {
        if (_number == 0) {
            _error = "empty file";
            return false;
        }
        // The end line is not required, so a session cut short still loads; framesToPlay() then
        // finds a length.
        if (!_seenClock || !_seenSeed) {
            return fail("the seed or the clock line is missing");
        }
        return true;
    }

    SessionScript script;

private:
    bool setting(const std::vector<std::string_view>& words) {
        if (words.size() != 2) {
            return fail("expected a name and one value");
        }
        const std::string_view name = words[0];
        const std::string_view value = words[1];
        bool ok = false;
        if (name == "seed") {
            ok = _seenSeed = readNumber<std::uint64_t>(value, 0, INT64_MAX, script.seed);
        } else if (name == "clock") {
            // Half the range leaves clockAt() room to add the time played without overflowing.
            ok = _seenClock = readNumber<std::int64_t>(value, 0, INT64_MAX / 2, script.clockStart);
        } else if (name == "frame-step") {
            ok = readNumber(value, 0.001f, 1.0f, script.frameStep);
        } else if (name == "window") {
            ok = readWindow(value, script);
        } else if (name == "tv") {
            ok = value == "0" || value == "1";
            script.tv = value == "1";
        } else if (name == "lang") {
            ok = value.size() <= 16;
            script.language = value;
        } else if (name == "end") {
            // The end may not lie before the last input: after one at frame 120, "end 119" is
            // refused and "end 120" accepted.
            ok = _ended = readNumber(value, _lastFrame > 0 ? _lastFrame : 1, kLongestSession, script.frames);
        } else {
            return fail("unknown line '" + std::string(name) + "'");
        }
        return ok || fail("bad value '" + std::string(value) + "' for " + std::string(name));
    }

    bool input(const std::vector<std::string_view>& words) {
        SessionScript::TimedInput timed;
        // Several inputs may share a frame, but none may go back. This keeps the list sorted, and
        // framesToPlay() takes its last entry for the latest.
        if (words.size() < 3 || !readNumber(words[1], std::max(_lastFrame, 1), kLongestSession, timed.frame)) {
            return fail("an input needs a frame, no earlier than the one before");
        }
        const KindName* kind = nullptr;
        for (const KindName& entry : kKindNames) {
            kind = entry.name == words[2] ? &entry : kind;
        }
        if (!kind) {
            return fail("unknown input '" + std::string(words[2]) + "'");
        }
        timed.input.kind = kind->kind;
        if (!readInputDetails(words, timed.input)) {
            return fail("bad values for " + std::string(kind->name));
        }
        _lastFrame = timed.frame;
        script.inputs.push_back(timed);
        return true;
    }

    bool fail(const std::string& what) {
        _error = "line " + std::to_string(_number) + ": " + what;
        return false;
    }

    std::string& _error;
    int _number = 0;
    int _lastFrame = 0;
    bool _seenSeed = false;
    bool _seenClock = false;
    bool _ended = false;
};

} // namespace

// Without an end line, the replay runs about one second past the last input: at 60 frames a
// second, an input at frame 300 gives 300 + 60 = 360.
int SessionScript::framesToPlay() const {
    if (frames > 0) {
        return frames;
    }
    const int lastInput = inputs.empty() ? 0 : inputs.back().frame;
    return lastInput + static_cast<int>(std::lround(1.0f / frameStep));
}

// Works from the frame count instead of adding up steps, so no fractions get lost on the way. The
// result is cut to whole units: start 1000, step 0.5 and 5 frames give 1002.
std::int64_t SessionScript::clockAt(int framesPlayed) const {
    return clockStart + static_cast<std::int64_t>(static_cast<double>(framesPlayed) * frameStep);
}

std::string SessionScript::headerText() const {
    char step[32];
    // The stream's default of six digits would turn a step of 1/60 into 0.0166667, and the replay
    // would no longer use the same float.
    std::snprintf(step, sizeof step, "%.9g", static_cast<double>(frameStep));
    std::ostringstream out;
    out << kFirstLine << "\nseed " << seed << "\nclock " << clockStart << "\nframe-step " << step << "\nwindow "
        << windowWidth << 'x' << windowHeight << "\ntv " << (tv ? 1 : 0) << '\n';
    // A "lang" line without a value would be refused by the Reader, which expects two words.
    if (!language.empty()) {
        out << "lang " << language << '\n';
    }
    return out.str();
}

std::string SessionScript::inputLine(int frame, const engine::ViewInput& input) {
    std::string line = "input " + std::to_string(frame) + ' ' + std::string(nameOf(input.kind));
    // Stays empty for background and foreground, which gives the three words readInputDetails()
    // expects of them.
    char values[96] = "";
    if (isTouch(input.kind)) {
        // Nine significant digits bring a float back exactly.
        std::snprintf(values, sizeof values, " %d %.9g %.9g", input.touchId, static_cast<double>(input.at.x),
                      static_cast<double>(input.at.y));
    } else if (isKey(input.kind)) {
        std::snprintf(values, sizeof values, " %d", static_cast<int>(input.key));
    }
    return line + values + '\n';
}

std::string SessionScript::endLine(int frames) { return "end " + std::to_string(frames) + '\n'; }

std::optional<SessionScript> SessionScript::parse(std::string_view text, std::string& error) {
    Reader reader(error);
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        // Without a newline `end` is npos and substr() takes the rest, so an unfinished last line
        // is still checked.
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!reader.line(line)) {
            return std::nullopt;
        }
        // A newline at the very end leaves nothing to read, so it does not count as an empty line
        // after "end".
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    if (!reader.finish()) {
        return std::nullopt;
    }
    // The move is needed: a member of a local object would otherwise be copied, with all its
    // inputs.
    return std::move(reader.script);
}

std::optional<SessionScript> SessionScript::load(const std::string& path, std::string& error) {
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (sizeError || size > kLargestFile) {
        error = sizeError ? "cannot read " + path + ": " + sizeError.message() : path + " is too large for a session";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // Fails when the file has become shorter since its size was taken.
    if (!file.read(text.data(), static_cast<std::streamsize>(size))) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::optional<SessionScript> script = parse(text, error);
    if (!script) {
        error = path + ", " + error;
    }
    return script;
}

} // namespace desktop
