/*
 * Implements one row of the honeycomb: where its slots lie, which bubble sits in each, and its
 * share of the search for unsupported bubbles. Slot positions are computed from the row index on
 * demand, so after setLineIndex() the bubbles stay where they are until shakingDown() moves them.
 * The support search runs in order over the rows: resetCheckStatus() on each,
 * checkAllBubblesNotHanged() from row 0, then getAllHangedBubbles() to collect what is left.
 */
#include "BubblesLine.h"

#include "Bubble.h"
#include "GamePerferences.h"
#include "engine/base/Log.h"

using namespace engine;

BubbleLine* BubbleLine::create() {
    return createAutoreleased(new BubbleLine, [](BubbleLine* line) { return line->init(); });
}

void BubbleLine::setLineIndex(int index) {
    _lineIndex = index;
    setLocalZOrder(index);
}

Vec2 BubbleLine::slotCentre(int row, int index) {
    const float w = GamePerferences::getBubblePosWidth();
    // Testing for != 0 also catches negative odd rows, where % yields -1. With a slot width of 60
    // and the left edge at 0, slot 2 is centred at 150 in row 0 and at 180 in row 1.
    const float oddShift = row % 2 != 0 ? w / 2 : 0;
    return {GamePerferences::getGameAreaLeft() + w * static_cast<float>(index) + w / 2 + oddShift, slotCentreY(row)};
}

float BubbleLine::slotCentreY(int row) {
    return slotCentreY(row, GamePerferences::getGameAreaTop(), GamePerferences::getBubblePosHeight());
}

Vec2 BubbleLine::getBubblePosAtIndex(int index) const { return slotCentre(_lineIndex, index); }

bool BubbleLine::addBubbleIndex(Bubble* bubble, int index, bool raised) {
    // Everything is tested before anything changes, so a refused bubble has not been added as a
    // child.
    if (bubble == nullptr || index < 0 || index >= kSlots || _slots[static_cast<std::size_t>(index)] != nullptr) {
        return false;
    }
    addChild(bubble);
    _slots[static_cast<std::size_t>(index)] = bubble;
    bubble->setBubbleIndex(index);
    Vec2 centre = getBubblePosAtIndex(index);
    bubble->setPosition(raised ? centre + Vec2(0, GamePerferences::getBubblePosHeight()) : centre);
    return true;
}

void BubbleLine::removeBubbleIndex(int index) {
    Bubble* bubble = getBubbleAtIndex(index);
    ENGINE_ASSERT(bubble != nullptr, "not find bubble in line");
    if (bubble == nullptr) {
        return;
    }
    bubble->setBubbleLine(nullptr);
    // Emptied before removeChild(), as the slot holds a bare pointer that must not outlast the
    // row's hold on the bubble.
    _slots[static_cast<std::size_t>(index)] = nullptr;
    // The bubble keeps bursting or falling elsewhere: no clean-up of its actions.
    removeChild(bubble, false);
}

void BubbleLine::resetCheckStatus() {
    for (Bubble* bubble : _slots) {
        if (bubble) {
            bubble->setIsChecked(false);
            // Hanged is the assumption that the search from row 0 has to disprove.
            bubble->setIsHanged(true);
        }
    }
}

void BubbleLine::checkAllBubblesNotHanged() {
    if (_lineIndex != 0) {
        return;
    }
    for (Bubble* bubble : _slots) {
        if (bubble) {
            bubble->checkIsHanged();
        }
    }
}

std::vector<Bubble*> BubbleLine::getAllHangedBubbles() const {
    // A separate list, so the caller can take bubbles out of the row while going through it.
    std::vector<Bubble*> hanged;
    for (Bubble* bubble : _slots) {
        if (bubble && bubble->getIsHanged()) {
            hanged.push_back(bubble);
        }
    }
    return hanged;
}

void BubbleLine::shakingDown() {
    for (Bubble* bubble : _slots) {
        if (bubble) {
            bubble->shakingDown();
        }
    }
}
