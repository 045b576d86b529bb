#include "MyUtils/Settings.h"

#include <climits>

#include "MyUtils/UserEncrytionUtil.h"
#include "engine/app/UserDefault.h"

namespace {
const char* const kCipherKey = "";
}

std::string Settings::getString(const char* key) {
    return UserEncrytionUtil::getStringForKey(engine::UserDefault::getInstance(), key, kCipherKey);
}

void Settings::setString(const char* key, const std::string& value) {
    UserEncrytionUtil::setStringForKey(engine::UserDefault::getInstance(), key, value.c_str(), kCipherKey);
}

int Settings::getInteger(const char* key) {
    return UserEncrytionUtil::getIntegerForKey(engine::UserDefault::getInstance(), key, kCipherKey);
}

void Settings::setInteger(const char* key, int value) {
    UserEncrytionUtil::setIntegerForKey(engine::UserDefault::getInstance(), key, value, kCipherKey);
}

void Settings::incrementInteger(const char* key) {
    const int count = getInteger(key);
    setInteger(key, count < INT_MAX ? count + 1 : count);
}
