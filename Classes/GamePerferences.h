#pragma once

#include "engine/app/EngineContext.h"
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

    // What one run keeps; it goes with the run's engine context.
    struct RunState : engine::ContextState {
        bool _isInit = false;
        bool _isResetToHorizontalScreen = false;
        float _gameAreaTop = 0;
        float _gameAreaDown = 0;
        float _gameAreaLeft = 0;
        float _gameAreaRight = 0;
        engine::Rect _gameAreaRect;
        float _bubblePosWidth = 0;
        float _bubblePosHeight = 0;
        float _bubbleShowRadius = 0;
        float _bubbleCollideRadius = 0;
        float _shakeDistance = 0;
        float _shakeCollideRadius = 0;
        int _bubbleTotalLines = 0;
        int _bubbleInitLines = 5;
        float _showAllScale = 1.0f;
    };
    static RunState& run();
};
