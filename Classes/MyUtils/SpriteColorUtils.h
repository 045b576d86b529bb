#pragma once

#include <string>

namespace engine {
class Sprite;
}

/// The disabled look of buttons: the picture darkened by a black overlay that covers only its
/// opaque pixels.
class SpriteColorUtils {
public:
    /// A sprite of `file` with the overlay; an empty sprite when the picture is missing.
    static engine::Sprite* createWhiteSprite(const std::string& file);
    /// Puts the overlay on `sprite`, clipped by `stencil` (a sprite of the same picture);
    /// returns `sprite`.
    static engine::Sprite* createWhiteSprite(engine::Sprite* sprite, engine::Sprite* stencil);
};
