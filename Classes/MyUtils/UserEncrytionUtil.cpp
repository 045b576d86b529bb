#include "MyUtils/UserEncrytionUtil.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "MyUtils/EncrytionUtil.h"
#include "engine/app/UserDefault.h"

bool UserEncrytionUtil::setStringForKey(engine::UserDefault* store, const char* key, const char* value,
                                        const char* cipherKey) {
    if (store == nullptr) {
        return false;
    }
    std::string storedKey = key;
    EncrytionUtil::Encryt(storedKey, cipherKey);
    std::string storedValue = value;
    EncrytionUtil::Encryt(storedValue, cipherKey);
    // The flush runs after a failed write too: it settles that failure, which would otherwise
    // be reported again by the next write's flush.
    bool stored = store->setStringForKey(storedKey, storedValue);
    bool flushed = store->flush();
    return stored && flushed;
}

bool UserEncrytionUtil::setIntegerForKey(engine::UserDefault* store, const char* key, int value,
                                         const char* cipherKey) {
    char text[64] = {};
    std::snprintf(text, sizeof text, "%d", value);
    return setStringForKey(store, key, text, cipherKey);
}

std::string UserEncrytionUtil::getStringForKey(engine::UserDefault* store, const char* key, const char* cipherKey) {
    if (store == nullptr) {
        return "";
    }
    std::string storedKey = key;
    EncrytionUtil::Encryt(storedKey, cipherKey);
    std::string value = store->getStringForKey(storedKey);
    EncrytionUtil::Decrpt(value, cipherKey);
    return value;
}

int UserEncrytionUtil::getIntegerForKey(engine::UserDefault* store, const char* key, const char* cipherKey) {
    // atoi's rules, but a number beyond int's range saturates instead of being undefined.
    long value = std::strtol(getStringForKey(store, key, cipherKey).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}
