#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

/// The field geometry, worked out once from the visible screen area: the bubble area, the
/// honeycomb pitch, the radii for drawing, collision and shaking, and how many rows fit.
class GamePerferences {
public:
    static engine::Rect getGameAreaRect();
    static float getGameAreaTop();
    static float getGameAreaDown();
    static float getGameAreaLeft();
    static float getGameAreaRight();
    static float getBubblePosWidth();
    static float getBubblePosHeight();
    static float getBubbleShowRadius();
    static float getBubbleShowDiameter();
    static float getBubbleCollideRadius();
    static float getShakeDistance();
    static float getShakeCollideRadius();
    static int getBubbleTotalLines();
    static int getBubbleInitLines();
    static float getShowAllScale();

    /// Computes the portrait values on the first call; later calls do nothing.
    static void lazyInit();
    /// On landscape devices: recomputes everything in the space of `layer`, which is drawn
    /// at the landscape scale. On portrait devices it returns at once.
    static void resetPreferencesToHorizontalScreen(engine::Node* layer);
    /// Where slide-in panels come to rest.
    static engine::Vec2 getPanelFinalPosition();

private:
    /// The pitch, radii and row counts that follow from the area's edges.
    static void computeFromArea();
    /// Makes the fewest rows a round needs fit into `rowRoom` points, with smaller bubbles.
    static void shrinkToFit(float rowRoom);

    static bool _isInit;
    static bool _isResetToHorizontalScreen;
    static float _gameAreaTop;
    static float _gameAreaDown;
    static float _gameAreaLeft;
    static float _gameAreaRight;
    static engine::Rect _gameAreaRect;
    static float _bubblePosWidth;
    static float _bubblePosHeight;
    static float _bubbleShowRadius;
    static float _bubbleCollideRadius;
    static float _shakeDistance;
    static float _shakeCollideRadius;
    static int _bubbleTotalLines;
    static int _bubbleInitLines;
    static float _showAllScale;
};
