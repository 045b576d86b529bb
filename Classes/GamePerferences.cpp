#include "GamePerferences.h"

#include <algorithm>

#include "MyUtils/HorizontalScreenUtil.h"
#include "MyUtils/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/base/Log.h"
#include "platform/Helper.h"

using namespace engine;

bool GamePerferences::_isInit = false;
bool GamePerferences::_isResetToHorizontalScreen = false;
float GamePerferences::_gameAreaTop = 0;
float GamePerferences::_gameAreaDown = 0;
float GamePerferences::_gameAreaLeft = 0;
float GamePerferences::_gameAreaRight = 0;
Rect GamePerferences::_gameAreaRect;
float GamePerferences::_bubblePosWidth = 0;
float GamePerferences::_bubblePosHeight = 0;
float GamePerferences::_bubbleShowRadius = 0;
float GamePerferences::_bubbleCollideRadius = 0;
float GamePerferences::_shakeDistance = 0;
float GamePerferences::_shakeCollideRadius = 0;
int GamePerferences::_bubbleTotalLines = 0;
int GamePerferences::_bubbleInitLines = 5;
float GamePerferences::_showAllScale = 1.0f;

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
    if (_isInit) {
        return;
    }
    _isInit = true;
    Rect visible = VisibleRect::getVisibleRect();
    _gameAreaTop = visible.getMaxY() - kTopMargin;
    _gameAreaDown = visible.getMinY() + kBottomMargin;
    _gameAreaLeft = visible.getMinX() + kSideMargin;
    _gameAreaRight = visible.getMaxX() - kSideMargin;
    _gameAreaRect = Rect(visible.getMinX(), _gameAreaDown + kTouchAreaLift, visible.size.width,
                         _gameAreaTop - _gameAreaDown - kTouchAreaLift);
    computeFromArea();
    _showAllScale = showAllScaleFor(1920);
}

void GamePerferences::resetPreferencesToHorizontalScreen(Node* layer) {
    if (!Helper::getIsHorizontallyScreen()) {
        return;
    }
    lazyInit();
    _isResetToHorizontalScreen = true;
    Vec2 leftBottom = HorizontalScreenUtil::getHorizontalLeftBottom();
    Vec2 rightTop = HorizontalScreenUtil::getHorizontalRightTop();
    Vec2 lb(HorizontalScreenUtil::converToHorizontalScalePositionX(leftBottom, leftBottom, layer, 1),
            HorizontalScreenUtil::converToHorizontalScalePositionY(leftBottom, leftBottom, layer, 1));
    Vec2 rt(HorizontalScreenUtil::converToHorizontalScalePositionX(rightTop, rightTop, layer, 1),
            HorizontalScreenUtil::converToHorizontalScalePositionY(rightTop, rightTop, layer, 1));
    _gameAreaTop = rt.y - kTopMargin;
    _gameAreaDown = lb.y + kBottomMargin;
    _gameAreaLeft = lb.x + kSideMargin;
    _gameAreaRight = rt.x - kSideMargin;
    // Only the bubble area's width, and the lift shrunk with the column.
    _gameAreaRect = Rect(_gameAreaLeft, _gameAreaDown + kTouchAreaLift, _gameAreaRight - _gameAreaLeft,
                         (_gameAreaTop - _gameAreaDown) - Helper::getHorizontallyScale() * kTouchAreaLift);
    computeFromArea();
    _showAllScale = showAllScaleFor(1080);
}

void GamePerferences::computeFromArea() {
    _bubblePosWidth = (_gameAreaRight - _gameAreaLeft) / kSlotsPerRow;
    _bubblePosHeight = _bubblePosWidth * kRowPitchRatio;
    const float rowRoom = _gameAreaTop - _gameAreaDown - kRowRoomReserve;
    _bubbleTotalLines = _bubblePosHeight > 0 ? static_cast<int>(rowRoom / _bubblePosHeight) : 0;
    // On a landscape device the portrait pass only precedes the column's own.
    const bool provisional = Helper::getIsHorizontallyScreen() && !_isResetToHorizontalScreen;
    if (_bubbleTotalLines < kFewestTotalLines && !provisional) {
        shrinkToFit(rowRoom);
    }
    _bubbleShowRadius = _bubblePosWidth / 2;
    _bubbleCollideRadius = _bubblePosWidth / 2 - 2;
    _shakeDistance = _bubbleShowRadius;
    _shakeCollideRadius = _bubbleShowRadius * 0.9f + 2;
    _bubbleInitLines = std::max(_bubbleTotalLines - kEmptyRowsAtStart, kFewestStartRows);
}

void GamePerferences::shrinkToFit(float rowRoom) {
    log("error : field of %.0f points holds %d rows, fewer than the %d a round needs: bubbles shrunk to fit", rowRoom,
        std::max(_bubbleTotalLines, 0), kFewestTotalLines);
    _bubbleTotalLines = kFewestTotalLines;
    _bubblePosHeight = std::max(rowRoom / kFewestTotalLines, kSmallestRowPitch);
    _bubblePosWidth = _bubblePosHeight / kRowPitchRatio;
    // The narrower honeycomb hangs in the middle of the area it was given.
    const float middle = (_gameAreaLeft + _gameAreaRight) / 2;
    _gameAreaLeft = middle - _bubblePosWidth * kSlotsPerRow / 2;
    _gameAreaRight = middle + _bubblePosWidth * kSlotsPerRow / 2;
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
GAME_PREFERENCE(Rect, getGameAreaRect, _gameAreaRect)
GAME_PREFERENCE(float, getGameAreaTop, _gameAreaTop)
GAME_PREFERENCE(float, getGameAreaDown, _gameAreaDown)
GAME_PREFERENCE(float, getGameAreaLeft, _gameAreaLeft)
GAME_PREFERENCE(float, getGameAreaRight, _gameAreaRight)
GAME_PREFERENCE(float, getBubblePosWidth, _bubblePosWidth)
GAME_PREFERENCE(float, getBubblePosHeight, _bubblePosHeight)
GAME_PREFERENCE(float, getBubbleShowRadius, _bubbleShowRadius)
GAME_PREFERENCE(float, getBubbleShowDiameter, _bubbleShowRadius * 2)
GAME_PREFERENCE(float, getBubbleCollideRadius, _bubbleCollideRadius)
GAME_PREFERENCE(float, getShakeDistance, _shakeDistance)
GAME_PREFERENCE(float, getShakeCollideRadius, _shakeCollideRadius)
GAME_PREFERENCE(int, getBubbleTotalLines, _bubbleTotalLines)
GAME_PREFERENCE(int, getBubbleInitLines, _bubbleInitLines)
GAME_PREFERENCE(float, getShowAllScale, _showAllScale)
#undef GAME_PREFERENCE
