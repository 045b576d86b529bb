/*
 * Counts references in place and deletes the object when the last one is released.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ENGINE_ASSERT(_referenceCount > 0, "retain of a released object");
    ++_referenceCount;
}

void Ref::release() {
    ENGINE_ASSERT(_referenceCount > 0, "release of a released object");
    // Decrementing zero would wrap the unsigned count.
    if (_referenceCount == 0) {
        return;
    }
    // No member may be touched after the delete.
    if (--_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

} // namespace engine
