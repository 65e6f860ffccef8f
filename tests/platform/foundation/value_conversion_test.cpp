/*
 * Checks the conversions to a 64-bit integer, from the start of a text and from a double,
 * including input that has no result.
 */
#include "platform/foundation/value_conversion.hpp"

#include <QList>
#include <gtest/gtest.h>

#include <limits>

TEST(ValueConversion, LeadingInteger)
{
    struct Case {
        const char *text;
        std::optional<qint64> expected;
    };
    // Leading white space and one sign are accepted and reading stops at the first other
    // character, so "3.7" gives 3; a sign needs a digit right after it.
    const QList<Case> cases = {
        {"7", 7}, {"  +12 words", 12}, {"-3", -3},  {"3.7", 3}, {"05", 5}, {"\t\n9", 9},
        {"", {}}, {"abc", {}},         {"- 4", {}}, {"+", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::leadingInteger(c.text), c.expected) << c.text;

    // A digit run beyond qint64 saturates instead of wrapping to a small or negative number.
    const std::optional<qint64> huge = platform::leadingInteger("99999999999999999999999999");
    ASSERT_TRUE(huge);
    EXPECT_GT(*huge, std::numeric_limits<qint64>::max() / 100);
}

TEST(ValueConversion, TruncatedInteger)
{
    EXPECT_EQ(platform::truncatedInteger(5.0), 5);
    EXPECT_EQ(platform::truncatedInteger(-2.7), -2);
    EXPECT_FALSE(platform::truncatedInteger(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(platform::truncatedInteger(std::numeric_limits<double>::infinity()));
    // Beyond the qint64 maximum of about 9.22e18, so there is no result.
    EXPECT_FALSE(platform::truncatedInteger(1e19));
}
