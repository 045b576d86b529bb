#pragma once

/// How the main menu fits its start button and the row of small buttons between the title
/// logo and the bottom of the game area: on a short screen the logo and the buttons shrink
/// and move closer together. Positions are y values in the menu layer, heights are displayed
/// heights unless named content heights.
class MenuBlockFit {
public:
    struct Block {
        float visibleTopY;
        /// The lowest the bottom of the row may reach.
        float lowLimit;
        float logoY;
        float logoContentHeight;
        float logoScale;
        float startY;
        float startContentHeight;
        float startScale;
        float rowY;
        /// The leaderboard button's height: the row's measure, also when it is not shown.
        float rowReferenceHeight;
        /// The last button of the row; 0 when the row is empty.
        float lastRowButtonHeight;
    };
    struct Result {
        float logoY;
        float logoScale;
        float startY;
        float startScale;
        float rowY;
        /// What every row button's scale is multiplied by.
        float rowButtonFactor;
    };

    /// Raises the block above the low limit, then shrinks it when it does not fit under the
    /// logo.
    static Result fit(const Block& block);

private:
    static void shrinkSlightly(const Block& block, float ratio, Result& result);
    static void shrinkAndStack(const Block& block, float ratio, Result& result);
};
