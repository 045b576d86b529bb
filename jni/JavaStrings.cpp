#include "jni/JavaStrings.h"

#include "engine/base/Utf.h"

namespace jni {

// jchar and char16_t are both 16-bit code units: the text crosses as UTF-16 either way.
static_assert(sizeof(jchar) == sizeof(char16_t));

jstring newJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string units = engine::utf8ToUtf16(text);
    static const jchar none = 0;
    return env->NewString(units.empty() ? &none : reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

std::string toStdString(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return "";
    }
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return engine::utf16ToUtf8(units);
}

} // namespace jni
