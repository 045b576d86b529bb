#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::getInstance() {
    // Never destroyed: a context that goes at exit still drains it.
    static AutoreleasePool* pool = new AutoreleasePool;
    return *pool;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    // A destructor may autorelease again; keep draining until nothing is left.
    while (!_objects.empty()) {
        std::vector<Ref*> draining;
        // Swapping the list out first lets release() append to _objects without invalidating the
        // loop below; whatever it appends waits for the next pass.
        draining.swap(_objects);
        for (Ref* object : draining) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace engine
