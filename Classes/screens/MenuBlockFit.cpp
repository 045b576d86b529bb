/*
 * Works out numbers only and moves no nodes. fit() first raises the start button and the row, then
 * compares the height they need with the room under the logo. When the room is too small, the
 * ratio of the two picks one of two ways to shrink, and each overwrites parts of the result.
 */
#include "screens/MenuBlockFit.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace {
// Below this share of the needed height the row is stacked right under the start button.
constexpr float kStackBelowRatio = 0.7f;
} // namespace

MenuBlockFit::Result MenuBlockFit::fit(const Block& block) {
    Result result{block.logoY, block.logoScale, block.startY, block.startScale, block.rowY, 1.0f};
    const float rowBottom = block.rowY - block.rowReferenceHeight / 2;
    // Both move by the same amount, so their distance stays: a row bottom at 80 with a limit of
    // 100 raises both by 20.
    if (rowBottom < block.lowLimit) {
        result.startY += block.lowLimit - rowBottom;
        result.rowY += block.lowLimit - rowBottom;
    }
    const float bottom = result.rowY - block.rowReferenceHeight / 2;
    const float needed = (result.startY + block.startContentHeight * block.startScale / 2) - bottom;
    const float available = (block.logoY - 0.45f * block.logoContentHeight * block.logoScale - 20) - bottom;
    engine::log("h1 %f h2 %f", needed, available);
    if (needed <= available) {
        return result;
    }
    engine::log("main menu have not enough space to display h1 %f h2 %f", needed, available);
    const float ratio = available / needed;
    // 300 available for 400 needed gives 0.75 and the row keeps its height; 200 gives 0.5 and the
    // row is stacked.
    if (ratio >= kStackBelowRatio) {
        shrinkSlightly(block, ratio, result);
    } else {
        shrinkAndStack(block, ratio, result);
    }
    return result;
}

void MenuBlockFit::shrinkSlightly(const Block& block, float ratio, Result& result) {
    engine::log("scale main menu 2");
    result.startScale = ratio;
    result.logoScale = 0.9f;
    ratio += 0.1f;
    result.logoY += block.logoContentHeight * (1 - 0.9f) / 2 + 30;
    // ratio already holds the extra 0.1: 0.8 has become 0.9, so a button 200 high moves down by
    // 200 * 0.1 * 0.6 = 12.
    result.startY -= block.startContentHeight * (1 - ratio) * 0.6f;
    result.rowButtonFactor = ratio;
}

void MenuBlockFit::shrinkAndStack(const Block& block, float ratio, Result& result) {
    engine::log("scale main menu 1");
    const float logoHeight = block.logoContentHeight;
    result.logoScale = block.logoScale * (1 - (kStackBelowRatio - ratio) / 2);
    result.logoY = std::min(block.visibleTopY - logoHeight * result.logoScale / 2 - 160,
                            block.logoY + logoHeight * result.logoScale / 2);
    engine::log("title scale %f", result.logoScale);
    const float oldStartHeight = block.startContentHeight * block.startScale;
    // Measured from logoY before the 30 below are added, so that last rise widens the gap to the
    // button.
    result.startY = result.logoY - 0.3f * logoHeight * result.logoScale - oldStartHeight / 2 + 5;
    result.startScale = 0.7f;
    result.logoY += 30;
    result.rowButtonFactor = 0.8f;
    // Half of each height at its new scale makes the two edges meet; an empty row keeps its place.
    if (block.lastRowButtonHeight > 0) {
        result.rowY = result.startY - block.startContentHeight * 0.7f / 2 - block.lastRowButtonHeight * 0.8f / 2;
    }
}
