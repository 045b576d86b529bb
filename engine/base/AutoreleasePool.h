#pragma once

#include <vector>

namespace engine {

class Ref;

/// The pool of references handed over by `autorelease()`; the director drains it after every
/// frame. Main thread only.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    /// Releases every pooled reference, including those autoreleased while draining.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> _objects;
};

} // namespace engine
