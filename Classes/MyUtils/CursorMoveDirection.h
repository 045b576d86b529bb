#pragma once

/// Where the menu cursor is heading on one axis.
enum CursorMoveDirection {
    CURSOR_MOVE_LEFT = 0,
    CURSOR_MOVE_RIGHT = 1,
    CURSOR_MOVE_UP = 2,
    CURSOR_MOVE_DOWN = 3,
    CURSOR_MOVE_NONE = 4,
};
