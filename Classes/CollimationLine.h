#pragma once

#include <vector>

#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

class DotSprite;

/// The dotted aiming line: the first leg of the shot path as a wave of pulsing dots.
class CollimationLine : public engine::Node {
public:
    static CollimationLine* create();

    virtual engine::Vec2 getStartPoint() const { return _startPoint; }
    virtual void setStartPoint(engine::Vec2 point) { _startPoint = point; }

    /// Draws the first leg of `path` (the last point, the landing slot, is not drawn).
    void showWay(const std::vector<engine::Vec2>& path);
    void showDot(int index, engine::Vec2 position);
    void setInvisiableFrom(int index);
    void stopShowWay();
    const engine::Vector<DotSprite*>& getDots() const { return _dots; }

protected:
    CollimationLine() = default;

private:
    engine::Vec2 _startPoint;
    engine::Vector<DotSprite*> _dots;
};
