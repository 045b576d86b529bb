#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/ViewInput.h"

namespace desktop {

/// A played session as a text file: what the game needs to start the same way (seed, the
/// clock's start, frame step, window size, TV mode, language), then every input with the
/// frame it arrived before, then the number of frames played. A bug report can carry one;
/// `--replay` plays it back frame by frame.
///
///     tuvik-bubble session 1
///     seed 42
///     clock 1766570000
///     frame-step 0.0166666675
///     window 540x960
///     tv 0
///     lang de                                  (only when a language was asked for)
///     input 181 touch-begin 0 270.5 610
///     input 185 touch-end 0 270.5 610
///     input 240 key-down 6
///     input 300 background
///     end 420                                  (missing when the session broke off)
struct SessionScript {
    struct TimedInput {
        int frame = 0; ///< 1 for the first frame
        engine::ViewInput input;
    };

    std::uint64_t seed = 0;
    std::int64_t clockStart = 0; ///< the clock reads this, plus the frames played, in seconds
    float frameStep = 1.0f / 60;
    int windowWidth = 540;
    int windowHeight = 960;
    bool tv = false;
    std::string language;
    std::vector<TimedInput> inputs; ///< in the order they arrived
    int frames = 0;                 ///< 0 when the end line is missing

    /// The recorded length, or a second past the last input of a session that broke off.
    int framesToPlay() const;
    /// The epoch seconds the game's clock shows after `framesPlayed` frames.
    std::int64_t clockAt(int framesPlayed) const;

    /// The lines before the first input.
    std::string headerText() const;
    static std::string inputLine(int frame, const engine::ViewInput& input);
    static std::string endLine(int frames);

    /// Reads a session; on a fault, nothing and `error` says which line and why.
    static std::optional<SessionScript> parse(std::string_view text, std::string& error);
    static std::optional<SessionScript> load(const std::string& path, std::string& error);
};

} // namespace desktop
