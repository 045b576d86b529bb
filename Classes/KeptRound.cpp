/*
 * Turns a KeptRound into text and back, keeping no state between calls. toText writes the fields
 * in a fixed order and closes with a hash of all that precedes it. fromText works in stages: the
 * first line, the hash, readBody for the fields, plausible for their ranges; the first stage to
 * fail supplies the reason. The names and order in toText and readBody have to match, so a new
 * field belongs in both.
 */
#include "KeptRound.h"

#include <charconv>
#include <cstdio>
#include <sstream>

namespace {

constexpr std::string_view kHeader = "tuvik-bubble kept round ";
constexpr std::string_view kCheck = "check ";
// A width in bits, not a largest value: shifting `random` right by 48 must leave nothing.
constexpr int kLargestRandom48 = 48;

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char byte : bytes) {
        hash = (hash ^ byte) * 0x100000001b3ULL;
    }
    return hash;
}

std::string hex(std::uint64_t value) {
    // Sixteen digits and the closing zero. Leading zeros are kept, so the check line can be
    // compared as text.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string shortest(float value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

// 'text' and then `tail`, appended piece by piece (GCC 12 warns wrongly of overlaps in a chain
// of string additions).
std::string quoted(std::string_view text, std::string_view tail) {
    std::string message(1, '\'');
    message.append(text).append(1, '\'').append(tail);
    return message;
}

// The inverse of readRow's letters: 3 gives '3' and kEmpty gives '.'. It yields one digit only for
// colours up to 9.
char slotLetter(std::int8_t colour) { return colour == KeptRound::kEmpty ? '.' : static_cast<char>('0' + colour); }

// Reads the fields of one "name value..." line, in order; the whole line must be used.
class LineReader {
public:
    LineReader(std::string_view line, std::string& why) : _rest(line), _why(why) {}

    bool word(std::string_view expected) {
        std::string_view found = next();
        if (found != expected) {
            return fail(quoted(expected, " expected, found ") + quoted(found, ""));
        }
        return true;
    }
    template <typename Number>
    bool number(Number& value) {
        std::string_view text = next();
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character it cannot use, so the end is checked too: "12x"
        // would otherwise pass as 12. A value too large for its type arrives as an error.
        if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
            return fail(quoted(text, " is no number"));
        }
        return true;
    }
    std::string_view text() { return next(); }
    bool done() { return _rest.empty() || fail(quoted(_rest, " left over")); }

private:
    std::string_view next() {
        // Cuts at a single space, so two spaces in a row give an empty field, which number()
        // refuses. With no space left, the whole rest is the field and `_rest` becomes empty, as
        // done() expects.
        std::size_t space = _rest.find(' ');
        std::string_view found = _rest.substr(0, space);
        _rest = space == std::string_view::npos ? std::string_view() : _rest.substr(space + 1);
        return found;
    }
    bool fail(const std::string& reason) {
        if (_why.empty()) {
            _why = reason;
        }
        return false;
    }

    std::string_view _rest;
    std::string& _why;
};

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

bool readRow(std::string_view letters, KeptRound::Row& row) {
    if (letters.size() != KeptRound::kSlots) {
        return false;
    }
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char letter = letters[i];
        if (letter == '.') {
            row[i] = KeptRound::kEmpty;
        } else if (letter >= '0' && letter < '0' + KeptRound::kColours) {
            row[i] = static_cast<std::int8_t>(letter - '0');
        } else {
            return false;
        }
    }
    return true;
}

// The body's lines after the header, in their fixed order.
bool readBody(std::istringstream& lines, KeptRound& round, std::string& why) {
    std::string line;
    auto field = [&](const char* name, auto&... values) {
        if (!std::getline(lines, line)) {
            why = std::string("it ends before '") + name + "'";
            return false;
        }
        LineReader reader(line, why);
        // The fold reads the values from left to right and stops at the first failure. Earlier
        // fields may be set by then, which does no harm because fromText drops the whole round.
        return reader.word(name) && (reader.number(values) && ...) && reader.done();
    };
    if (!std::getline(lines, line) || line.rfind("shape ", 0) != 0) {
        why = "no screen shape";
        return false;
    }
    // Taken as one piece, not through LineReader, because a shape holds a space itself: "portrait
    // 1080x1920".
    round.shape = line.substr(6);
    if (!field("rest", round.rest) || !field("score", round.score) || !field("shots", round.shots) ||
        !field("burst", round.burst) || !field("round", round.round) ||
        !field("row-timer", round.rowInterval, round.rowElapsed) || !field("random", round.random) ||
        !field("launcher", round.loaded, round.next)) {
        return false;
    }
    // No row count is stored: whatever remains must be rows, and plausible asks for at least one.
    while (std::getline(lines, line)) {
        KeptRound::Row row{};
        if (line.rfind("row ", 0) != 0 || !readRow(std::string_view(line).substr(4), row)) {
            why = "row " + std::to_string(round.rows.size()) + " is not ten slots";
            return false;
        }
        round.rows.push_back(row);
    }
    return true;
}

bool plausible(const KeptRound& round, std::string& why) {
    // A NaN in the row timer fails here as well, since its comparisons are false.
    const bool fine = round.rest > 0 && round.score >= 0 && round.shots >= 0 && round.burst >= 0 && round.round > 0 &&
                      round.rowInterval > 0 && round.rowElapsed >= 0 && round.random >> kLargestRandom48 == 0 &&
                      inRange(round.loaded, 0, KeptRound::kColours - 1) &&
                      inRange(round.next, 0, KeptRound::kColours - 1) && !round.rows.empty();
    if (!fine) {
        why = "a value is out of its range";
    }
    return fine;
}

} // namespace

std::string KeptRound::toText() const {
    std::string text = std::string(kHeader) + std::to_string(kVersion) + "\n";
    text += "shape " + shape + "\n";
    text += "rest " + std::to_string(rest) + "\n";
    text += "score " + std::to_string(score) + "\n";
    text += "shots " + std::to_string(shots) + "\n";
    text += "burst " + std::to_string(burst) + "\n";
    text += "round " + std::to_string(round) + "\n";
    text += "row-timer " + shortest(rowInterval) + " " + shortest(rowElapsed) + "\n";
    text += "random " + std::to_string(random) + "\n";
    text += "launcher " + std::to_string(loaded) + " " + std::to_string(next) + "\n";
    for (const Row& row : rows) {
        text += "row ";
        for (std::int8_t colour : row) {
            text += slotLetter(colour);
        }
        text += "\n";
    }
    return text + std::string(kCheck) + hex(fnv1a(text)) + "\n";
}

std::optional<KeptRound> KeptRound::fromText(std::string_view text, std::string& why) {
    why.clear();
    const std::string_view header = text.substr(0, text.find('\n'));
    if (header.substr(0, kHeader.size()) != kHeader) {
        why = "it is no kept round";
        return std::nullopt;
    }
    if (header != std::string(kHeader) + std::to_string(kVersion)) {
        why = "it is of another version ('" + std::string(header) + "')";
        return std::nullopt;
    }
    // A text with no newline after its header also stops here, so the body below holds at least
    // the header and its newline.
    const std::size_t check = text.rfind(std::string("\n") + std::string(kCheck));
    if (check == std::string_view::npos) {
        why = "it is cut short";
        return std::nullopt;
    }
    const std::string_view body = text.substr(0, check + 1);
    // The whole tail must match, so bytes added after the check line are refused too.
    if (text.substr(check + 1) != std::string(kCheck) + hex(fnv1a(body)) + "\n") {
        why = "its check sum does not match";
        return std::nullopt;
    }
    std::istringstream lines{std::string(body.substr(header.size() + 1))};
    KeptRound round;
    if (!readBody(lines, round, why) || !plausible(round, why)) {
        return std::nullopt;
    }
    return round;
}
