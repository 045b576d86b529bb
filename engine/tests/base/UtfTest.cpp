/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions, with the stress on ill-formed
 * input: what cannot be decoded has to come out as U+FFFD while the valid text around it survives.
 */
#include <gtest/gtest.h>

#include "engine/base/Utf.h"

using engine::utf16ToUtf8;
using engine::utf8ToUtf16;

TEST(UtfTest, EachMaximalSubpartOfAnIllFormedSequenceBecomesOneReplacement) {
    // The literals are split before b, c and d because a hex escape would otherwise swallow those
    // letters as further digits.
    const struct {
        const char* bytes;
        std::u16string expected;
    } cases[] = {
        {"a\xE2\x82\xAC\xF0\x9F\x98\x80", u"a\u20AC\U0001F600"},
        // The standard's own example: truncated sequences, stray continuations.
        {"a\xF1\x80\x80\xE1\x80\xC2"
         "b\x80"
         "c\x80\xBF"
         "d",
         u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},           // overlong
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong two-byte
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\xF5\xFF", u"\uFFFD\uFFFD"},
        {"end \xF0\x9F\x98", u"end \uFFFD"}, // cut off at the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.bytes), c.expected) << testing::PrintToString(c.bytes);
    }
}

TEST(UtfTest, UnpairedSurrogatesBecomeReplacementsOnTheWayBack) {
    EXPECT_EQ(utf16ToUtf8(u"\U0001F600\u00FC"), "\xF0\x9F\x98\x80\xC3\xBC");
    // 0xD83D is followed by x instead of a low half, and 0xDE00 has no high half before it. The
    // closing 0 ends the string.
    const char16_t lone[] = {0xD83D, u'x', 0xDE00, 0};
    EXPECT_EQ(utf16ToUtf8(lone), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}
