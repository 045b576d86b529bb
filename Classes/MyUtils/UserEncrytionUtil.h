#pragma once

#include <string>

namespace engine {
class UserDefault;
}

/// The only door to the settings store: key names and values pass through the scrambler
/// with the given cipher key (the game passes "" everywhere, so both reach the store as plain
/// text). Integers are kept as decimal texts. Every write is flushed at once and is true only
/// when it is durable. A null store keeps nothing and reads as "" or 0. Main thread only.
class UserEncrytionUtil {
public:
    static bool setStringForKey(engine::UserDefault* store, const char* key, const char* value, const char* cipherKey);
    static bool setIntegerForKey(engine::UserDefault* store, const char* key, int value, const char* cipherKey);
    /// The stored text, or "" when absent.
    static std::string getStringForKey(engine::UserDefault* store, const char* key, const char* cipherKey);
    /// The stored text read with atoi's rules: 0 when absent or not a number.
    static int getIntegerForKey(engine::UserDefault* store, const char* key, const char* cipherKey);
};
