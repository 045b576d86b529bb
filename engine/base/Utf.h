#pragma once

#include <string>

namespace engine {

/// UTF-8 to UTF-16; a broken sequence becomes U+FFFD.
std::u16string utf8ToUtf16(const std::string& text);
/// UTF-16 to UTF-8; half a surrogate pair becomes U+FFFD.
std::string utf16ToUtf8(const std::u16string& text);

} // namespace engine
