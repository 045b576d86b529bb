/*
 * Pins down how a Value converts between bool, integers, reals and text, how it compares, and how
 * it holds and copies containers. A table sends scalars and texts through four conversions, and
 * single checks then cover the limits of the integer ones. The container tests nest maps and lists
 * and read them back through references.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/base/Value.h"

using namespace engine;

TEST(ValueTest, ConversionsBetweenScalarsAndTexts) {
    struct Case {
        Value value;
        bool asBool;
        int asInt;
        double asDouble;
        std::string asString;
    };
    // Text is judged by more than its number: "0" is false, yet "abc" is true although it converts
    // to 0. The real 2.5 loses its fraction and gives 2.
    const Case cases[] = {
        {Value(), false, 0, 0.0, ""},
        {Value(true), true, 1, 1.0, "true"},
        {Value(42), true, 42, 42.0, "42"},
        // Beyond int's range the conversion saturates rather than wrap.
        {Value(std::int64_t{4102444800}), true, INT_MAX, 4102444800.0, "4102444800"},
        {Value(std::int64_t{-4102444800}), true, INT_MIN, -4102444800.0, "-4102444800"},
        {Value(-1e300), true, INT_MIN, -1e300, "-1.0000000000000001e+300"},
        {Value(2.5), true, 2, 2.5, "2.5"},
        {Value("17"), true, 17, 17.0, "17"},
        {Value("0"), false, 0, 0.0, "0"},
        {Value("abc"), true, 0, 0.0, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
    EXPECT_EQ(Value(std::int64_t{4102444800}).asInt64(), 4102444800);
    // Reals a 64-bit integer cannot hold: a cast would be undefined.
    EXPECT_EQ(Value(1e300).asInt64(), INT64_MAX);
    EXPECT_EQ(Value(-1e300).asInt64(), INT64_MIN);
    // NaN lies beyond neither limit, so it gives 0 instead of saturating.
    EXPECT_EQ(Value(std::nan("")).asInt64(), 0);
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    EXPECT_EQ(Value("99999999999999999999").asInt(), INT_MAX);
}

TEST(ValueTest, ContainersNestAndCopyDeeply) {
    ValueMap inner{{"name", Value("Zażółć")}, {"count", Value(3)}};
    ValueVector list{Value(1), Value(ValueMap(inner)), Value(false)};
    ValueMap outer{{"list", Value(list)}, {"inner", Value(inner)}};
    Value original(outer);

    Value copy = original;
    EXPECT_EQ(copy, original);
    // This reference points into copy, so it must not be used once copy is assigned again below.
    const ValueVector& copiedList = copy.asValueMap().at("list").asValueVector();
    ASSERT_EQ(copiedList.size(), 3u);
    EXPECT_EQ(copiedList[1].asValueMap().at("name").asString(), "Zażółć");

    // If the copy shared its map with the original, the count of 3 would be gone after this
    // assignment.
    copy = Value(ValueMap{});
    EXPECT_NE(copy, original);
    EXPECT_EQ(original.asValueMap().at("inner").asValueMap().at("count").asInt(), 3);
}

TEST(ValueTest, WrongContainerAccessGivesEmpty) {
    EXPECT_TRUE(Value(5).asValueMap().empty());
    EXPECT_TRUE(Value("x").asValueVector().empty());
    // Equality looks at the type too: 1 and true differ although both convert to the integer 1.
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(1), Value(1.0));
}
