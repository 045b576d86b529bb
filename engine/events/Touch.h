#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

/// One finger (or the mouse) on the screen, in design points with y up.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }
    /// Moves the touch; the old location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    Touch(int id, const Vec2& location)
        : _id(id), _location(location), _previousLocation(location), _startLocation(location) {}
    int _id;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
};

} // namespace engine
