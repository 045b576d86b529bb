#include "MyUtils/EncrytionUtil.h"

#include <cstring>

int EncrytionUtil::XORM(std::string& text, int begin, int end, const char* key) {
    // `end` compared unsigned also refuses -1, which the whole-text forms pass for "".
    bool outsideText = begin < 0 || static_cast<unsigned>(end) >= text.size() || begin > end;
    if (outsideText || key == nullptr || key[0] == '\0') {
        return -1;
    }
    const std::size_t keyLength = std::strlen(key);
    std::size_t k = 0;
    for (int i = begin; i <= end; ++i, ++k) {
        if (k >= keyLength) {
            k = 0;
        }
        char scrambled = static_cast<char>(text[i] ^ key[k]);
        // A byte equal to its key byte would become NUL; it keeps the key byte instead, which
        // scrambles back to itself.
        text[i] = scrambled == '\0' ? key[k] : scrambled;
    }
    return 0;
}

int EncrytionUtil::Encryt(std::string& text, const char* key) {
    return XORM(text, 0, static_cast<int>(text.size()) - 1, key);
}

int EncrytionUtil::Decrpt(std::string& text, const char* key) { return Encryt(text, key); }

int EncrytionUtil::Encryt(std::string& text, int begin, int end, const char* key) {
    return XORM(text, begin, end, key);
}

int EncrytionUtil::Decrpt(std::string& text, int begin, int end, const char* key) {
    return XORM(text, begin, end, key);
}
