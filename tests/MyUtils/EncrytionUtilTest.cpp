#include <gtest/gtest.h>

#include <string>

#include "MyUtils/EncrytionUtil.h"

TEST(EncrytionUtilTest, RefusesWhatItCannotScrambleAndLeavesTheText) {
    const struct {
        std::string text;
        int begin;
        int end;
        const char* key;
    } cases[] = {
        {"", 0, -1, "k"},    // the whole of an empty text
        {"abc", 0, 3, "k"},  // end at the size
        {"abc", 2, 1, "k"},  // begin after end
        {"abc", -1, 1, "k"}, // begin before the text
        {"abc", 0, 2, ""},   // empty cipher key: plain text
        {"abc", 0, 2, nullptr},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(EncrytionUtil::XORM(text, c.begin, c.end, c.key), -1) << c.text << ' ' << c.begin << ' ' << c.end;
        EXPECT_EQ(text, c.text);
    }
    std::string empty;
    EXPECT_EQ(EncrytionUtil::Encryt(empty, "k"), -1);
    EXPECT_EQ(empty, "");
}

TEST(EncrytionUtilTest, ScramblesOnlyTheRangeAndNeverWritesNul) {
    std::string text = "aKb";
    ASSERT_EQ(EncrytionUtil::Encryt(text, 1, 2, "K"), 0);
    EXPECT_EQ(text[0], 'a');
    EXPECT_EQ(text[1], 'K'); // equal to its key letter: stays itself instead of NUL
    EXPECT_EQ(text[2], static_cast<char>('b' ^ 'K'));
}

TEST(EncrytionUtilTest, KeyIndexStartsAtTheBeginOfTheRange) {
    std::string text = "xxxx";
    ASSERT_EQ(EncrytionUtil::Encryt(text, 2, 3, "AB"), 0);
    EXPECT_EQ(text, std::string("xx") + static_cast<char>('x' ^ 'A') + static_cast<char>('x' ^ 'B'));
}

TEST(EncrytionUtilTest, ScramblingTwiceRestoresTextsHoldingTheKeysOwnLetters) {
    const char* key = "ab1";
    // "ab1ab1ab1" meets its key letter by letter and so scrambles to itself.
    for (std::string original : {"abc", "ab1ab1ab1", "a", "settings value 42", "\x7f\x01\xff"}) {
        std::string text = original;
        ASSERT_EQ(EncrytionUtil::Encryt(text, key), 0);
        EXPECT_EQ(text.find('\0'), std::string::npos);
        ASSERT_EQ(EncrytionUtil::Decrpt(text, key), 0);
        EXPECT_EQ(text, original);
    }
}
