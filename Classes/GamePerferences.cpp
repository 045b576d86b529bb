#include "GamePerferences.h"

#include <algorithm>

#include "MyUtils/HorizontalScreenUtil.h"
#include "MyUtils/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/base/Log.h"
#include "platform/Helper.h"

using namespace engine;

GamePerferences::RunState& GamePerferences::run() { return engine::EngineContext::current().state<RunState>(); }

namespace {

// Space above the top row and below the launcher, in points.
constexpr float kTopMargin = 109;
constexpr float kBottomMargin = 310;
constexpr float kSideMargin = 50;
// The touch area starts this far above the launcher's reference height.
constexpr float kTouchAreaLift = 70;
// Rows need this much room besides the launcher's.
constexpr float kRowRoomReserve = 110;
constexpr float kSlotsPerRow = 10.5f;
constexpr float kRowPitchRatio = 0.85f;
// Rows left empty above the launcher at the start, and the fewest rows a game starts with.
constexpr int kEmptyRowsAtStart = 9;
constexpr int kFewestStartRows = 5;
// A round needs its starting rows and room for six more, as the shortest screen the layout
// supports (3:4) holds; a shorter field gets smaller bubbles instead of fewer rows.
constexpr int kFewestTotalLines = kFewestStartRows + 6;
// Even a field with no room at all keeps bubbles that can be drawn and hit.
constexpr float kSmallestRowPitch = 8;

float showAllScaleFor(float designHeight) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view == nullptr || view->getScaleX() == 0) {
        return 1.0f;
    }
    return (view->getFrameSize().height / designHeight) / view->getScaleX();
}

} // namespace

void GamePerferences::lazyInit() {
    if (run()._isInit) {
        return;
    }
    run()._isInit = true;
    Rect visible = VisibleRect::getVisibleRect();
    run()._gameAreaTop = visible.getMaxY() - kTopMargin;
    run()._gameAreaDown = visible.getMinY() + kBottomMargin;
    run()._gameAreaLeft = visible.getMinX() + kSideMargin;
    run()._gameAreaRight = visible.getMaxX() - kSideMargin;
    run()._gameAreaRect = Rect(visible.getMinX(), run()._gameAreaDown + kTouchAreaLift, visible.size.width,
                               run()._gameAreaTop - run()._gameAreaDown - kTouchAreaLift);
    computeFromArea();
    run()._showAllScale = showAllScaleFor(1920);
}

void GamePerferences::resetPreferencesToHorizontalScreen(Node* layer) {
    if (!Helper::getIsHorizontallyScreen()) {
        return;
    }
    lazyInit();
    run()._isResetToHorizontalScreen = true;
    Vec2 leftBottom = HorizontalScreenUtil::getHorizontalLeftBottom();
    Vec2 rightTop = HorizontalScreenUtil::getHorizontalRightTop();
    Vec2 lb(HorizontalScreenUtil::converToHorizontalScalePositionX(leftBottom, leftBottom, layer, 1),
            HorizontalScreenUtil::converToHorizontalScalePositionY(leftBottom, leftBottom, layer, 1));
    Vec2 rt(HorizontalScreenUtil::converToHorizontalScalePositionX(rightTop, rightTop, layer, 1),
            HorizontalScreenUtil::converToHorizontalScalePositionY(rightTop, rightTop, layer, 1));
    run()._gameAreaTop = rt.y - kTopMargin;
    run()._gameAreaDown = lb.y + kBottomMargin;
    run()._gameAreaLeft = lb.x + kSideMargin;
    run()._gameAreaRight = rt.x - kSideMargin;
    // Only the bubble area's width, and the lift shrunk with the column.
    run()._gameAreaRect =
        Rect(run()._gameAreaLeft, run()._gameAreaDown + kTouchAreaLift, run()._gameAreaRight - run()._gameAreaLeft,
             (run()._gameAreaTop - run()._gameAreaDown) - Helper::getHorizontallyScale() * kTouchAreaLift);
    computeFromArea();
    run()._showAllScale = showAllScaleFor(1080);
}

void GamePerferences::computeFromArea() {
    run()._bubblePosWidth = (run()._gameAreaRight - run()._gameAreaLeft) / kSlotsPerRow;
    run()._bubblePosHeight = run()._bubblePosWidth * kRowPitchRatio;
    const float rowRoom = run()._gameAreaTop - run()._gameAreaDown - kRowRoomReserve;
    run()._bubbleTotalLines = run()._bubblePosHeight > 0 ? static_cast<int>(rowRoom / run()._bubblePosHeight) : 0;
    // On a landscape device the portrait pass only precedes the column's own.
    const bool provisional = Helper::getIsHorizontallyScreen() && !run()._isResetToHorizontalScreen;
    if (run()._bubbleTotalLines < kFewestTotalLines && !provisional) {
        shrinkToFit(rowRoom);
    }
    run()._bubbleShowRadius = run()._bubblePosWidth / 2;
    run()._bubbleCollideRadius = run()._bubblePosWidth / 2 - 2;
    run()._shakeDistance = run()._bubbleShowRadius;
    run()._shakeCollideRadius = run()._bubbleShowRadius * 0.9f + 2;
    run()._bubbleInitLines = std::max(run()._bubbleTotalLines - kEmptyRowsAtStart, kFewestStartRows);
}

void GamePerferences::shrinkToFit(float rowRoom) {
    log("error : field of %.0f points holds %d rows, fewer than the %d a round needs: bubbles shrunk to fit", rowRoom,
        std::max(run()._bubbleTotalLines, 0), kFewestTotalLines);
    run()._bubbleTotalLines = kFewestTotalLines;
    run()._bubblePosHeight = std::max(rowRoom / kFewestTotalLines, kSmallestRowPitch);
    run()._bubblePosWidth = run()._bubblePosHeight / kRowPitchRatio;
    // The narrower honeycomb hangs in the middle of the area it was given.
    const float middle = (run()._gameAreaLeft + run()._gameAreaRight) / 2;
    run()._gameAreaLeft = middle - run()._bubblePosWidth * kSlotsPerRow / 2;
    run()._gameAreaRight = middle + run()._bubblePosWidth * kSlotsPerRow / 2;
}

Vec2 GamePerferences::getPanelFinalPosition() {
    lazyInit();
    const float diameter = getBubbleShowDiameter();
    if (Helper::getIsHorizontallyScreen()) {
        return VisibleRect::top() + Vec2(0, -diameter - 590);
    }
    Vec2 position = VisibleRect::top() + Vec2(0, -100 - diameter - 590);
    if (position.y - 600 < VisibleRect::bottom().y) {
        position.y = VisibleRect::bottom().y + 600;
    }
    return position;
}

// Every getter computes the geometry first.
#define GAME_PREFERENCE(type, name, member)                                                                            \
    type GamePerferences::name() {                                                                                     \
        lazyInit();                                                                                                    \
        return member;                                                                                                 \
    }
GAME_PREFERENCE(Rect, getGameAreaRect, run()._gameAreaRect)
GAME_PREFERENCE(float, getGameAreaTop, run()._gameAreaTop)
GAME_PREFERENCE(float, getGameAreaDown, run()._gameAreaDown)
GAME_PREFERENCE(float, getGameAreaLeft, run()._gameAreaLeft)
GAME_PREFERENCE(float, getGameAreaRight, run()._gameAreaRight)
GAME_PREFERENCE(float, getBubblePosWidth, run()._bubblePosWidth)
GAME_PREFERENCE(float, getBubblePosHeight, run()._bubblePosHeight)
GAME_PREFERENCE(float, getBubbleShowRadius, run()._bubbleShowRadius)
GAME_PREFERENCE(float, getBubbleShowDiameter, run()._bubbleShowRadius * 2)
GAME_PREFERENCE(float, getBubbleCollideRadius, run()._bubbleCollideRadius)
GAME_PREFERENCE(float, getShakeDistance, run()._shakeDistance)
GAME_PREFERENCE(float, getShakeCollideRadius, run()._shakeCollideRadius)
GAME_PREFERENCE(int, getBubbleTotalLines, run()._bubbleTotalLines)
GAME_PREFERENCE(int, getBubbleInitLines, run()._bubbleInitLines)
GAME_PREFERENCE(float, getShowAllScale, run()._showAllScale)
#undef GAME_PREFERENCE
