#pragma once

#include "engine/base/Geometry.h"
#include "engine/events/KeyCode.h"

namespace engine {

/// One input as a view hands it to the game: a touch in frame pixels (y down), a key, or the
/// window going to the background and coming back. What a session recording keeps.
struct ViewInput {
    enum class Kind { TouchBegin, TouchMove, TouchEnd, TouchCancel, KeyDown, KeyUp, Background, Foreground };

    Kind kind = Kind::TouchBegin;
    int touchId = 0;
    Vec2 at;                         ///< touches only
    KeyCode key = KeyCode::KEY_NONE; ///< keys only
};

} // namespace engine
