/*
 * Pins how LooseValue adds, subtracts, compares, joins and changes kind, using small literal
 * values.
 */
#include <gtest/gtest.h>

#include "reader/loose_value.h"

namespace qv {
namespace {

TEST(LooseValueTest, EmptyCountsAsZeroInArithmetic) {
    EXPECT_EQ(LooseValue() + 1, LooseValue(1));
    EXPECT_EQ(LooseValue() - 2, LooseValue(-2));
    EXPECT_TRUE(LooseValue() == 0);
}

TEST(LooseValueTest, NumbersAddSubtractAndCompare) {
    EXPECT_EQ(LooseValue(41) + 1, LooseValue(42));
    EXPECT_EQ(LooseValue(1) - 2, LooseValue(-1));
    EXPECT_TRUE(LooseValue(-2) < -1);
    EXPECT_FALSE(LooseValue(-1) < -1);
    EXPECT_TRUE(LooseValue(6) == 6);
    EXPECT_FALSE(LooseValue(6) == 5);
}

TEST(LooseValueTest, TakesTheKindOfWhatIsAssigned) {
    LooseValue v;
    EXPECT_TRUE(v.IsEmpty());
    v = 3;
    EXPECT_TRUE(v.IsNumber());
    v = "text";
    EXPECT_TRUE(v.IsString());
}

// Join order shows only with unlike operands: Chr(10) on the left must come out first.
TEST(LooseValueTest, StringsJoinLeftFirst) {
    EXPECT_EQ((Chr(10) + Chr(13)).Text(), std::string("\n\r"));
    EXPECT_EQ((LooseValue("ab") + LooseValue("cd")).Text(), "abcd");
}

TEST(LooseValueTest, WrapsInsteadOfOverflowing) {
    // 2147483647 + 1 has to give the lowest int, spelled -2147483647 - 1 because 2147483648 alone
    // does not fit an int.
    EXPECT_EQ(LooseValue(2147483647) + 1, LooseValue(-2147483647 - 1));
}

}  // namespace
}  // namespace qv
