#pragma once

#include <array>
#include <vector>

#include "engine/base/Geometry.h"
#include "screens/GameCommonLayer.h"

class Bubble;

/// One honeycomb row of ten slots. Row 0 hangs at the top; odd rows are shifted right by
/// half a slot.
class BubbleLine : public GameCommonLayer {
public:
    static constexpr int kSlots = 10;

    static BubbleLine* create();

    virtual int getLineIndex() const { return _lineIndex; }
    /// Also sets the row's z-order among its siblings.
    virtual void setLineIndex(int index);

    /// The centre of slot `index` in this row.
    engine::Vec2 getBubblePosAtIndex(int index) const;
    /// The centre of slot `index` of row `row`, whether or not that row exists.
    static engine::Vec2 slotCentre(int row, int index);
    /// The height of the slot centres of row `row`.
    static float slotCentreY(int row);
    /// As above, in a field with this top edge and row pitch: for scans of every row, which
    /// look them up once.
    static float slotCentreY(int row, float areaTop, float rowPitch) {
        return areaTop - rowPitch * static_cast<float>(row) - rowPitch / 2;
    }
    /// The bubble in slot `index`, or null outside 0..9 or for an empty slot.
    Bubble* getBubbleAtIndex(int index) const {
        return index >= 0 && index < kSlots ? _slots[static_cast<std::size_t>(index)] : nullptr;
    }
    /// Puts `bubble` into an empty slot at its centre, or one row pitch higher when
    /// `raised`; false (and nothing changes) when the slot is taken.
    bool addBubbleIndex(Bubble* bubble, int index, bool raised);
    /// Takes the bubble out of slot `index` without stopping its actions.
    void removeBubbleIndex(int index);
    /// Every bubble unchecked and hanged: the start of a support search.
    void resetCheckStatus();
    /// Row 0 only: marks everything connected to it as supported.
    void checkAllBubblesNotHanged();
    std::vector<Bubble*> getAllHangedBubbles() const;
    /// Slides every bubble to its current slot centre.
    void shakingDown();

protected:
    BubbleLine() = default;

private:
    int _lineIndex = 0;
    std::array<Bubble*, kSlots> _slots{};
};
