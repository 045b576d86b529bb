// The JNI bridge's texts: any bytes cross to Java as well-formed UTF-16 and come back as
// well-formed UTF-8; well-formed text comes back unchanged. Java's side is a stand-in
// JNIEnv whose strings are plain UTF-16 buffers.
#include <jni.h>

#include <cstring>
#include <string>

#include "engine/base/Utf.h"
#include "fuzz/FuzzSupport.h"
#include "jni/JavaStrings.h"

namespace {

std::u16string& held(jstring text) { return *reinterpret_cast<std::u16string*>(text); }

jstring JNICALL newString(JNIEnv*, const jchar* units, jsize length) {
    return reinterpret_cast<jstring>(new std::u16string(reinterpret_cast<const char16_t*>(units), length));
}
jsize JNICALL stringLength(JNIEnv*, jstring text) { return static_cast<jsize>(held(text).size()); }
void JNICALL stringRegion(JNIEnv*, jstring text, jsize start, jsize length, jchar* out) {
    std::memcpy(out, held(text).data() + start, static_cast<std::size_t>(length) * sizeof(jchar));
}

JNIEnv* standInEnv() {
    static JNINativeInterface_ functions = [] {
        JNINativeInterface_ table;
        std::memset(&table, 0, sizeof table);
        table.NewString = newString;
        table.GetStringLength = stringLength;
        table.GetStringRegion = stringRegion;
        return table;
    }();
    static JNIEnv env{&functions};
    return &env;
}

bool wellFormedUtf16(const std::u16string& units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit < 0xDC00) {
            if (++i == units.size() || units[i] < 0xDC00 || units[i] >= 0xE000) {
                return false;
            }
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    JNIEnv* env = standInEnv();
    const std::string text(fuzz::asText(data, size));

    jstring java = jni::newJavaString(env, text);
    const std::u16string units = held(java);
    const std::string back = jni::toStdString(env, java);
    delete &held(java);
    if (!wellFormedUtf16(units) || engine::utf16ToUtf8(engine::utf8ToUtf16(back)) != back) {
        __builtin_trap();
    }
    // No replacement was needed: the text was well formed and crosses unchanged.
    if (units.find(u'\uFFFD') == std::u16string::npos && back != text) {
        __builtin_trap();
    }

    // The same bytes read as the UTF-16 of a Java string, lone surrogates and all.
    std::u16string raw(size / 2, u'\0');
    std::memcpy(raw.data(), data, raw.size() * 2);
    jstring fromJava = newString(env, reinterpret_cast<const jchar*>(raw.data()), static_cast<jsize>(raw.size()));
    const std::string utf8 = jni::toStdString(env, fromJava);
    delete &held(fromJava);
    if (engine::utf16ToUtf8(engine::utf8ToUtf16(utf8)) != utf8 ||
        (wellFormedUtf16(raw) && engine::utf8ToUtf16(utf8) != raw)) {
        __builtin_trap();
    }
    return 0;
}
