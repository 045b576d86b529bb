#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Label;
class Node;
} // namespace engine

/// The texts the wallet's panels put on their pictures: centred, in the language's variant of
/// a bitmap font.
class PanelLabel {
public:
    /// Adds `text` at `at` on `parent`, wrapped at `lineWidth` (0: not wrapped, in the label's
    /// own units); null, with the engine's log line, when the font cannot be read.
    static engine::Label* addTo(engine::Node* parent, const char* font, const std::string& text, engine::Vec2 at,
                                float scale, float lineWidth = 0);
    /// Shrinks `label` (may be null) until it is at most `width` wide on its parent.
    static void shrinkToWidth(engine::Label* label, float width);
    /// The width a text centred where `label` stands may take and stay `gap` clear of
    /// `button` to its right (a panel's close button in a menu on the same parent).
    static float widthLeftOf(const engine::Node* label, const engine::Node* button, float gap);
};
