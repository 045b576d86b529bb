#pragma once

#include <utility>

namespace engine {

/// Owning smart pointer for `Ref` objects: holds one reference while it points at an object.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    // Adds a reference of its own, so the creator's initial one must still be released or
    // autoreleased.
    RefPtr(T* object) : _object(object) { retainObject(); } // NOLINT: implicit by design
    RefPtr(const RefPtr& other) : _object(other._object) { retainObject(); }
    RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    ~RefPtr() { releaseObject(); }

    // Safe on itself: assigning the pointer already held does nothing.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    RefPtr& operator=(const RefPtr& other) { return *this = other._object; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releaseObject();
            _object = std::exchange(other._object, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        if (object != _object) {
            T* previous = _object;
            _object = object;
            // Retain comes before the release below, because destroying the old object may drop
            // the last other reference to the new one.
            retainObject();
            if (previous) {
                previous->release();
            }
        }
        return *this;
    }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    bool operator==(const T* object) const { return _object == object; }
    void reset() { *this = nullptr; }

private:
    void retainObject() {
        if (_object) {
            _object->retain();
        }
    }
    void releaseObject() {
        if (_object) {
            // The field is already null when release() runs, so a destructor that reaches back
            // here finds no dangling pointer.
            std::exchange(_object, nullptr)->release();
        }
    }

    T* _object = nullptr;
};

} // namespace engine
