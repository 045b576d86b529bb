#pragma once

#include <string>
#include <string_view>

namespace engine {

/// UTF-16 of UTF-8 `text`. Every ill-formed sequence becomes one U+FFFD per maximal subpart
/// (the Unicode standard's recommended practice): a truncated sequence is one replacement,
/// a stray byte another. Any thread.
std::u16string utf8ToUtf16(std::string_view text);
/// UTF-8 of UTF-16 `text`; an unpaired surrogate becomes U+FFFD. Any thread.
std::string utf16ToUtf8(std::u16string_view text);

} // namespace engine
