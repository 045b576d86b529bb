/*
 * Passes reads and writes to UserEncrytionUtil with one shared cipher key and sends the outcome of
 * each write through kept, the one place that calls the failure observer. keepWhole wraps several
 * writes in a single batch of the store, and _wholeDepth tells a nested call that a batch is
 * already open.
 */
#include "MyUtils/Settings.h"

#include <algorithm>
#include <climits>

#include "MyUtils/UserEncrytionUtil.h"
#include "engine/app/UserDefault.h"

namespace {
const char* const kCipherKey = "";
}

Settings::WriteFailureObserver Settings::_writeFailureObserver = nullptr;
int Settings::_wholeDepth = 0;

std::string Settings::getString(const char* key) {
    return UserEncrytionUtil::getStringForKey(engine::UserDefault::getInstance(), key, kCipherKey);
}

bool Settings::setString(const char* key, const std::string& value) {
    return kept(UserEncrytionUtil::setStringForKey(engine::UserDefault::getInstance(), key, value.c_str(), kCipherKey));
}

int Settings::getInteger(const char* key) {
    return UserEncrytionUtil::getIntegerForKey(engine::UserDefault::getInstance(), key, kCipherKey);
}

// `low` must not exceed `high`, or std::clamp is undefined. With [1, 5] a stored 12 reads as 5 and
// an absent value, read as 0, as 1.
int Settings::getInteger(const char* key, int low, int high) { return std::clamp(getInteger(key), low, high); }

bool Settings::setInteger(const char* key, int value) {
    return kept(UserEncrytionUtil::setIntegerForKey(engine::UserDefault::getInstance(), key, value, kCipherKey));
}

bool Settings::kept(bool stored) {
    if (!stored && _writeFailureObserver != nullptr) {
        _writeFailureObserver();
    }
    return stored;
}

void Settings::incrementInteger(const char* key) {
    const int count = getInteger(key);
    setInteger(key, count < INT_MAX ? count + 1 : count);
}

bool Settings::keepWhole(const std::function<bool()>& writes) {
    if (_wholeDepth > 0) {
        // A false from here discards nothing by itself: the outer `writes` has to pass it on for
        // the batch to be dropped.
        return writes();
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->beginBatch();
    ++_wholeDepth;
    const bool done = writes();
    --_wholeDepth;
    if (!done) {
        store->discardBatch();
        return false;
    }
    return kept(store->commitBatch());
}

bool Settings::startedAfresh() { return engine::UserDefault::getInstance()->startedAfresh(); }
