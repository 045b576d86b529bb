#pragma once

namespace engine {

/// Intrusive reference count. A new object starts with one reference owned by its creator;
/// `create()` functions hand that reference to the autorelease pool. Main thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; the object is deleted when none is left.
    void release();
    /// Hands one reference to the current autorelease pool, released after the frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

/// Autoreleases `object`, whose construction cannot fail: the shape of a plain `create()`.
template <typename T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

/// Deletes `object` when `init` failed, else autoreleases it: the shape of every `create()`.
template <typename T, typename Init>
T* createAutoreleased(T* object, Init&& init) {
    if (!init(object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace engine
