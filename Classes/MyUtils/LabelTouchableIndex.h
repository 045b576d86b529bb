#pragma once

/// One tappable span of a touchable label: its first and last letter, both included, as
/// UTF-16 positions in the shown text; -1 while unset.
struct LabelTouchableIndex {
    int first = -1;
    int last = -1;
};
