#include "jni/JavaStrings.h"

#include <vector>

namespace jni {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at `text[i]`; advances `i` past it.
char32_t decodeUtf8(const std::string& text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    int continuation = lead < 0x80 ? 0 : lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (continuation < 0) {
        return kReplacement;
    }
    char32_t point = continuation == 0 ? lead : lead & (0x3F >> continuation);
    for (int k = 0; k < continuation; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        point = point << 6 | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    static const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    bool overlongOrSurrogate = point < smallest[continuation] || (point >= 0xD800 && point < 0xE000);
    return overlongOrSurrogate || point > 0x10FFFF ? kReplacement : point;
}

void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}
} // namespace

jstring newJavaString(JNIEnv* env, const std::string& text) {
    std::vector<jchar> units;
    for (std::size_t i = 0; i < text.size();) {
        char32_t point = decodeUtf8(text, i);
        if (point >= 0x10000) {
            units.push_back(static_cast<jchar>(0xD800 + ((point - 0x10000) >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + ((point - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(point));
        }
    }
    static const jchar none = 0;
    return env->NewString(units.empty() ? &none : units.data(), static_cast<jsize>(units.size()));
}

std::string toStdString(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return "";
    }
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t point = units[i];
        bool pairStarts = point >= 0xD800 && point < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                          units[i + 1] < 0xE000;
        if (pairStarts) {
            point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (point >= 0xD800 && point < 0xE000) {
            point = kReplacement; // a lone surrogate
        }
        appendUtf8(out, point);
    }
    return out;
}

} // namespace jni
