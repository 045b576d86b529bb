#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A round at rest, as kept in the data folder so that it survives the game being ended:
/// every fixed bubble's slot and colour, the loaded and the next bubble, the score and its
/// counters, the row timer, the field's random position and the round's number, which the
/// wallet records with the elixier it took for it. Bubbles in
/// flight, bursts, drops and shakes are never part of it. The text form:
///
///     tuvik-bubble kept round 1
///     shape portrait 1080x1920         (the screen the field was laid out on)
///     rest 12                          (rests kept in this round, counted from 1)
///     score 340
///     shots 14
///     burst 23
///     round 3                          (the round's number in this data folder)
///     row-timer 19.7 3.25              (interval, elapsed seconds)
///     random 196935624163519           (the field's random source, 48 bits)
///     launcher 3 5                     (loaded, next; colours 0-5)
///     row 0123450123                   (one line a row from the top; "." is an empty slot)
///     check 8c1e03b2a4f5d6e7           (FNV-1a 64 of every byte before this line)
class KeptRound {
public:
    static constexpr int kVersion = 1;
    static constexpr int kSlots = 10;
    static constexpr std::int8_t kEmpty = -1;
    static constexpr int kColours = 6;
    using Row = std::array<std::int8_t, kSlots>;

    std::string shape;
    int rest = 0;
    int score = 0;
    int shots = 0;
    int burst = 0;
    int round = 0;
    float rowInterval = 0;
    float rowElapsed = 0;
    std::uint64_t random = 0;
    int loaded = 0;
    int next = 0;
    std::vector<Row> rows;

    std::string toText() const;
    /// The round a text holds; nothing, with the reason in `why`, for a damaged, truncated or
    /// foreign text, or one of another version.
    static std::optional<KeptRound> fromText(std::string_view text, std::string& why);

    bool operator==(const KeptRound&) const = default;
};
