/*
 * Creates touches and moves them, saving the old location before overwriting it because getDelta
 * subtracts the two.
 */
#include "engine/events/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) { return autoreleased(new Touch(id, location)); }

void Touch::moveTo(const Vec2& location) {
    _previousLocation = _location;
    _location = location;
}

} // namespace engine
