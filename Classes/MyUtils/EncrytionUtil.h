#pragma once

#include <string>

/// The byte scrambler in front of the settings store: XOR with a repeating cipher key, in
/// place, never producing a NUL byte. Scrambling twice with the same key and range restores
/// any text without NUL bytes. An empty cipher key leaves the text as it is.
class EncrytionUtil {
public:
    /// Scrambles the bytes from `begin` to `end`, both included. 0 when done; -1, with the
    /// text unchanged, for a range outside the text or an empty key.
    static int XORM(std::string& text, int begin, int end, const char* key);

    static int Encryt(std::string& text, const char* key);
    static int Decrpt(std::string& text, const char* key);
    static int Encryt(std::string& text, int begin, int end, const char* key);
    static int Decrpt(std::string& text, int begin, int end, const char* key);
};
