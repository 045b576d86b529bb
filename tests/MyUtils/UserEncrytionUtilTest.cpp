/*
 * Stores strings and integers through UserEncrytionUtil and reads them back, partly through the
 * same functions and partly straight from UserDefault to see what the store really holds. Integers
 * travel as text, so the integer reader has to cope with whatever string it finds.
 */
#include <climits>

#include "MyUtils/EncrytionUtil.h"
#include "MyUtils/UserEncrytionUtil.h"
#include "tests/support/GameTest.h"

using engine::UserDefault;

using UserEncrytionUtilTest = GameTest;

TEST_F(UserEncrytionUtilTest, EmptyCipherKeyKeepsPlainNamesAndValuesInTheStore) {
    UserEncrytionUtil::setIntegerForKey(UserDefault::getInstance(), "BestSocre", 42, "");
    EXPECT_EQ(UserEncrytionUtil::getIntegerForKey(UserDefault::getInstance(), "BestSocre", ""), 42);
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("BestSocre"), "42");
}

TEST_F(UserEncrytionUtilTest, EveryWriteIsDurableOnItsOwn) {
    // 2200000000 is above the 32-bit limit of 2147483647, so it is kept and compared as a string.
    UserEncrytionUtil::setStringForKey(UserDefault::getInstance(), "ElixierTotalSeconds", "2200000000", "");
    UserDefault::destroyInstance(); // reopens the SQLite file
    EXPECT_EQ(UserEncrytionUtil::getStringForKey(UserDefault::getInstance(), "ElixierTotalSeconds", ""), "2200000000");
}

TEST_F(UserEncrytionUtilTest, ACipherKeyScramblesKeyAndValueInTheStore) {
    UserEncrytionUtil::setStringForKey(UserDefault::getInstance(), "Rubine", "150", "k3y");
    std::string storedKey = "Rubine";
    // Encryt changes its argument in place: storedKey goes in as the plain name and comes out as
    // the name used in the store.
    EncrytionUtil::Encryt(storedKey, "k3y");
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("Rubine"), "");
    EXPECT_NE(UserDefault::getInstance()->getStringForKey(storedKey), "150");
    EXPECT_EQ(UserEncrytionUtil::getStringForKey(UserDefault::getInstance(), "Rubine", "k3y"), "150");
}

TEST_F(UserEncrytionUtilTest, AbsentKeysReadEmptyOrZero) {
    EXPECT_EQ(UserEncrytionUtil::getStringForKey(UserDefault::getInstance(), "MusicOn", ""), "");
    EXPECT_EQ(UserEncrytionUtil::getIntegerForKey(UserDefault::getInstance(), "MusicOn", ""), 0);
}

// Leading blanks and a sign are accepted and reading stops at the first character that is no
// digit, so "3.9" gives 3. Numbers out of range are clamped to INT_MAX or INT_MIN, a result that
// atoi itself does not promise.
TEST_F(UserEncrytionUtilTest, IntegersReadWithAtoiRules) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {" -7xyz", -7},
        {"+12", 12},
        {"abc", 0},
        {"", 0},
        {"3.9", 3},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        UserEncrytionUtil::setStringForKey(UserDefault::getInstance(), "RubineNumber", c.text, "");
        EXPECT_EQ(UserEncrytionUtil::getIntegerForKey(UserDefault::getInstance(), "RubineNumber", ""), c.value)
            << '"' << c.text << '"';
    }
}

TEST_F(UserEncrytionUtilTest, NullStoreSkipsWritesAndReadsDefaults) {
    UserEncrytionUtil::setIntegerForKey(nullptr, "RubineNumber", 5, "");
    EXPECT_EQ(UserEncrytionUtil::getStringForKey(nullptr, "RubineNumber", ""), "");
    EXPECT_EQ(UserEncrytionUtil::getIntegerForKey(nullptr, "RubineNumber", ""), 0);
    // Looks in the real store to show that the null write did not fall back to it. The test above
    // writes the same key, so this relies on a fresh store for each test.
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("RubineNumber"), "");
}
