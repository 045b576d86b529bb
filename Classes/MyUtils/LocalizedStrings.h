#pragma once

#include <string>

/// The player's texts by key, from the string table of the device language. Each lookup
/// reads its table afresh. Main thread only.
class LocalizedStrings {
public:
    /// The text of `key` with every backslash-n made a line break; "" for a missing key or table.
    static std::string getStringByKey(const char* key);
    /// Replaces every occurrence of `from` in `text` by `to`, in place.
    static void replaceAll(std::string& text, const std::string& from, const std::string& to);
    /// The string table of a language code ("EN", "DE", ...); codes without one use English.
    static std::string tableFileForLanguage(const std::string& code);
};
