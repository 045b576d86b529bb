#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Quad.h"

namespace engine {

class DamageRegion;
class Texture2D;

/// What a frame asked the renderer to draw, in order. The renderer draws the frame from it at
/// the frame's end and keeps it until the next one, so that only the pixels whose drawing
/// changed are drawn again.
class RecordedFrame {
public:
    enum class Kind : std::uint8_t { Quads, Lines, ClipMask, ClipContent, ClipEnd };

    struct Command {
        Kind kind = Kind::Quads;
        // Drawn with only while the frame is being drawn; an older frame compares contentId.
        Texture2D* texture = nullptr;
        std::uint64_t contentId = 0;
        float alphaThreshold = 1.0f; // ClipMask
        bool inverted = false;       // ClipMask
        Color4B lineColor;           // Lines
        Vec2 reach;                  // Quads: how far the picture colours from its centre
        std::size_t first = 0;       // into the quads (Quads) or the line ends (Lines)
        std::size_t count = 0;

        static Command of(Kind kind) {
            Command command;
            command.kind = kind;
            return command;
        }
        /// Everything but the vertices alike.
        bool drawsLike(const Command& other) const;
    };

    void clear();
    void addQuads(Texture2D* texture, const Quad* quads, std::size_t count);
    void addLines(const Vec2* endpoints, std::size_t count, Color4B color);
    void addClipMask(float alphaThreshold, bool inverted);
    void addClipContent() {
        _commands.push_back(Command::of(Kind::ClipContent));
        _wholeQuadsMask = false;
    }
    void addClipEnd() { _commands.push_back(Command::of(Kind::ClipEnd)); }

    const std::vector<Command>& getCommands() const { return _commands; }
    const Quad* quadsOf(const Command& command) const { return _quads.data() + command.first; }
    const Vec2* lineEndsOf(const Command& command) const { return _lineEnds.data() + command.first; }

    /// Marks in `damage` every pixel whose drawing differs between `before` and `now`.
    static void addChanges(const RecordedFrame& before, const RecordedFrame& now, DamageRegion& damage);

private:
    void addDrawing(std::size_t index, DamageRegion& damage) const;
    void addClipSpan(std::size_t index, DamageRegion& damage) const;
    void addRange(std::size_t from, std::size_t to, DamageRegion& damage) const;
    static void addChangedVertices(const RecordedFrame& before, const Command& old, const RecordedFrame& now,
                                   const Command& current, DamageRegion& damage);

    std::vector<Command> _commands;
    std::vector<Quad> _quads;
    std::vector<Vec2> _lineEnds;
    bool _wholeQuadsMask = false; // a mask is drawn whose every pixel counts, transparent or not
};

} // namespace engine
