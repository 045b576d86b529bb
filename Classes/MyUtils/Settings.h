#pragma once

#include <string>

/// The game's settings in the shared store, read and written through UserEncrytionUtil with
/// the empty cipher key, as every call site of the game does. Writes are flushed at once.
/// Main thread only.
class Settings {
public:
    static std::string getString(const char* key);
    static void setString(const char* key, const std::string& value);
    /// 0 when absent or not a number.
    static int getInteger(const char* key);
    static void setInteger(const char* key, int value);
    /// Raises a stored count by one; a count at the largest int stays there.
    static void incrementInteger(const char* key);
};
