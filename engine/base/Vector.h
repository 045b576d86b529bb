/*
 * Wraps std::vector so that each entry in the list owns one reference: adding retains, removing
 * releases, and moving or swapping passes references on without touching a count. Removal updates
 * the list before it releases, because a release may run a destructor that comes back to this
 * list. Elements are dereferenced without a check, so null must not be added.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

/// A list of `Ref` pointers that holds one reference to each element it contains.
template <typename T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(std::initializer_list<T> objects) {
        for (T object : objects) {
            pushBack(object);
        }
    }
    Vector(const Vector& other) : _data(other._data) { retainAll(); }
    // The source has to end up empty, or its destructor would release references that now belong
    // to this list.
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~Vector() { clear(); }

    Vector& operator=(const Vector& other) {
        if (this != &other) {
            // The copy retains the new elements before the old ones are released at the end of
            // this scope, so an object in both lists survives.
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            _data.swap(other._data);
        }
        return *this;
    }

    void swap(Vector& other) noexcept { _data.swap(other._data); }

    std::size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    T at(std::size_t index) const { return _data.at(index); }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    bool contains(const T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }
    /// Index of `object`, or -1 when absent.
    long getIndex(const T object) const {
        auto found = std::find(_data.begin(), _data.end(), object);
        return found == _data.end() ? -1 : static_cast<long>(found - _data.begin());
    }

    void pushBack(T object) {
        object->retain();
        _data.push_back(object);
    }
    void insert(std::size_t index, T object) {
        object->retain();
        // An index equal to size() appends; nothing checks for a larger one.
        _data.insert(_data.begin() + static_cast<long>(index), object);
    }
    void popBack() {
        // Needs a non-empty list, as back() does not check.
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    void erase(std::size_t index) {
        // at() throws on an index out of range, before the list is changed.
        T object = _data.at(index);
        _data.erase(_data.begin() + static_cast<long>(index));
        object->release();
    }
    /// Removes the first occurrence of `object`; true when it was present.
    bool eraseObject(const T object) {
        long index = getIndex(object);
        if (index < 0) {
            return false;
        }
        erase(static_cast<std::size_t>(index));
        return true;
    }
    void replace(std::size_t index, T object) {
        // Retaining first keeps an object alive when it replaces itself. After the swap `object`
        // names the former element, which is the one released.
        object->retain();
        std::swap(_data.at(index), object);
        object->release();
    }
    void clear() {
        std::vector<T> released;
        // The releases run over a detached list, so a destructor that reads or extends this one
        // finds it already empty and cannot disturb the loop.
        released.swap(_data);
        for (T object : released) {
            object->release();
        }
    }

    // Writing through a mutable iterator changes the pointer without any retain or release; use
    // replace() for that. Adding or removing elements can invalidate iterators held by a running
    // loop.
    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

    /// Reorders the elements; membership and references do not change.
    template <typename Compare>
    void stableSort(Compare compare) {
        // Elements that compare equal keep their present order.
        std::stable_sort(_data.begin(), _data.end(), compare);
    }
    const std::vector<T>& data() const { return _data; }

private:
    void retainAll() {
        for (T object : _data) {
            object->retain();
        }
    }

    std::vector<T> _data;
};

} // namespace engine
