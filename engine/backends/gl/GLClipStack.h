#pragma once

#include <vector>

namespace engine {

/// Nested stencil clips, one stencil bit per level: a mask sets its level's bit, and content
/// passes where every active level's bit is set (or, for an inverted level, clear). Drives the
/// GL stencil state; needs the context current.
class GLClipStack {
public:
    /// Levels that fit into the 8-bit stencil buffer.
    static constexpr int MAX_DEPTH = 8;

    /// Opens a level and sets GL up to write its mask; false (nothing changes) when full.
    bool pushMask(float alphaThreshold, bool inverted);
    /// Switches the innermost level from writing its mask to clipping content.
    void startContent();
    /// Closes the innermost level and restores the one around it.
    void pop();
    /// Sets GL's stencil state to what the stack says (after a render target switch).
    void apply() const;

    bool isEmpty() const { return _levels.empty(); }
    int getDepth() const { return static_cast<int>(_levels.size()); }
    bool isWritingMask() const { return !_levels.empty() && _levels.back().writingMask; }
    /// Alpha a mask pixel must exceed to count; meaningful while writing a mask.
    float getMaskAlphaThreshold() const { return _levels.empty() ? 1.0f : _levels.back().alphaThreshold; }

private:
    struct Level {
        float alphaThreshold;
        bool inverted;
        bool writingMask;
    };

    void applyMaskWriting(unsigned bit) const;
    void applyContentTest() const;

    std::vector<Level> _levels;
};

} // namespace engine
