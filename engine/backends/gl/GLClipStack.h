#pragma once

#include <vector>

#include "engine/backends/gl/PixelRect.h"

namespace engine {

/// Nested clips. A clip whose mask is whole axis-aligned rectangles cuts by the scissor (a
/// plain one keeps the rectangles, an inverted one what lies around them), so that the surface
/// needs no stencil for it; any other mask takes one stencil bit per level, and content passes
/// where every stencil level's bit is set (or, for an inverted level, clear). Drives GL's
/// stencil and scissor state; needs the context current.
class GLClipStack {
public:
    /// Levels of either kind that nest at most (the 8-bit stencil holds one bit a level).
    static constexpr int MAX_DEPTH = 8;

    /// Clips within a surface of `surface` pixels.
    explicit GLClipStack(PixelRect surface = {}) : _surface(surface), _roots{surface}, _pieces{surface} {}

    /// Lets content reach only the disjoint `pieces` of the surface, under every level (a
    /// frame that redraws only what changed); set with no level open.
    void limitTo(std::vector<PixelRect> pieces);

    /// Opens a level whose mask is still to be settled; false (nothing changes) when full.
    bool push(float alphaThreshold, bool inverted);
    /// Settles the innermost level as the union of disjoint `rects` and clips content by it.
    void clipToRects(std::vector<PixelRect> rects);
    /// Settles the innermost level as a stencil mask and sets GL up to write its bit.
    void startStencilMask();
    /// Switches the innermost stencil level from writing its mask to clipping content.
    void startContent();
    /// Closes the innermost level and restores the one around it.
    void pop();
    /// Sets GL's stencil and scissor state to what the stack says (after a surface switch).
    void apply() const;

    bool isEmpty() const { return _levels.empty(); }
    int getDepth() const { return static_cast<int>(_levels.size()); }
    /// The innermost level's mask is being drawn, still to be settled.
    bool isOpening() const { return !_levels.empty() && _levels.back().kind == Kind::Opening; }
    bool isWritingMask() const { return !_levels.empty() && _levels.back().kind == Kind::WritingStencil; }
    /// Alpha a mask pixel must exceed to count; meaningful while a mask is drawn.
    float getMaskAlphaThreshold() const { return _levels.empty() ? 1.0f : _levels.back().alphaThreshold; }
    bool isInverted() const { return !_levels.empty() && _levels.back().inverted; }
    /// Disjoint pixels that content may reach; the whole surface when nothing cuts by scissor.
    const std::vector<PixelRect>& getPieces() const { return _pieces; }
    bool isScissored() const;
    /// The pieces set by limitTo (the whole surface unless set).
    const std::vector<PixelRect>& getLimits() const { return _roots; }

private:
    enum class Kind { Opening, Rects, WritingStencil, Stencil };
    struct Level {
        float alphaThreshold;
        bool inverted;
        Kind kind;
        std::vector<PixelRect> rects; // Rects only
    };

    void recomputePieces();
    void applyStencil() const;
    void applyScissor() const;
    void applyMaskWriting(unsigned bit) const;
    void applyContentTest() const;

    PixelRect _surface;
    std::vector<PixelRect> _roots; // what the levels cut from
    std::vector<Level> _levels;
    std::vector<PixelRect> _pieces;
};

} // namespace engine
