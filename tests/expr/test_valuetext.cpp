/*
 * Checks the conversions between text and numbers or booleans against tables of expected results,
 * and the reading of plain decimals against strtod on random texts. The readers return a value and
 * report through a flag passed by reference whether the text was valid, so the tests look at both.
 * Float formatting is tested by itself and then together with reading, where its output is fed
 * back in.
 */
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <gtest/gtest.h>

#include "expr/uValueText.h"

// Comma and dot both serve as the decimal mark, but only one may occur and there is no grouping,
// so "1.000,5" is refused. Refused texts give 0. A number too large is still valid and becomes
// infinity; one too small becomes 0.
TEST(ValueText, StrToFloatCheck)
{
    struct {
        const char* text;
        bool valid;
        double value;
    } cases[] = {
        {"12,3", true, 12.3},
        {"12.3", true, 12.3},
        {"1,2.3", false, 0},
        {"1E3", true, 1000},
        {"1e3", true, 1000},
        {"-2,5e-1", true, -0.25},
        {"+4", true, 4},
        {"  7.5 ", true, 7.5},
        {"", false, 0},
        {"   ", false, 0},
        {"1.000,5", false, 0},
        {"1 000", false, 0},
        {"12a", false, 0},
        {"e3", false, 0},
        {"1e", false, 0},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"-", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"0x10", false, 0},
        {"1e400", true, INFINITY},
        {"1e-400", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected flag, so a call that does not set it fails the
        // test.
        bool valid = !c.valid;
        double v = StrToFloatCheck(c.text, valid);
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(v, c.value);
    }
}

// StrToIntCheck takes digits only, while StrToIntTry also takes a sign, a leading space and
// hexadecimal after "$". Hexadecimal is read as a 32-bit pattern, so "$FFFFFFFF" is -1, and a
// ninth significant digit is refused.
TEST(ValueText, StrToIntCheckAndTry)
{
    struct {
        const char* text;
        bool validCheck;
        int check;
        bool validTry;
        int tryValue;
    } cases[] = {
        {"007", true, 7, true, 7},
        {"12a", false, 0, false, 0},
        {"", false, 0, false, 0},
        {"-5", false, 0, true, -5},
        {" 5", false, 0, true, 5},
        {"$00FF00FF", false, 0, true, 0x00FF00FF},
        {"$FFFFFFFF", false, 0, true, -1},
        {"$1FFFFFFFF", false, 0, false, 0},
        {"2147483647", true, 2147483647, true, 2147483647},
        {"2147483648", false, 0, false, 0},
        {"-2147483648", false, 0, true, INT32_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool valid = false;
        // Both calls share one flag, so the first result has to be compared before the second call
        // overwrites it.
        EXPECT_EQ(StrToIntCheck(c.text, valid), c.check);
        EXPECT_EQ(valid, c.validCheck);
        EXPECT_EQ(StrToIntTry(c.text, valid), c.tryValue);
        EXPECT_EQ(valid, c.validTry);
    }
}

TEST(ValueText, HexBoolAndFloatTexts)
{
    EXPECT_EQ(IntToHexText(0x00FF8000), "$00FF8000");
    // A negative number appears as its two's complement pattern.
    EXPECT_EQ(IntToHexText(-1), "$FFFFFFFF");
    bool valid = false;
    EXPECT_TRUE(StrToBoolCheck("true", valid));
    EXPECT_TRUE(valid);
    EXPECT_FALSE(StrToBoolCheck("false", valid));
    EXPECT_TRUE(valid);
    // Case matters. A refused text also returns false, so only the flag tells it from "false".
    EXPECT_FALSE(StrToBoolCheck("True", valid));
    EXPECT_FALSE(valid);
    EXPECT_EQ(BoolToText(true), "true");

    struct {
        double value;
        const char* text;
    } cases[] = {{12.3, "12.3"}, {0.3, "0.3"}, {-0.25, "-0.25"}, {100, "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToTextCheck(c.value, valid), c.text);
    }
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 is stored as 0.30000000000000004 and
// prints as "0.3". Exponents have no plus sign or leading zeros, and small numbers switch to them
// between 0.0001 and 0.00001.
TEST(ValueText, FloatTextHasFifteenDigitsAndPlainExponent)
{
    struct {
        double value;
        const char* text;
    } cases[] = {
        {1E20, "1E20"},
        {1.23456E-10, "1.23456E-10"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {1E15, "1E15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {2E300, "2E300"},
        {123456, "123456"},
        {-2.5, "-2.5"},
        // Rounding to 15 digits would pass the largest double: rounded toward zero instead.
        {std::numeric_limits<double>::max(), "1.79769313486231E308"},
        {-std::numeric_limits<double>::max(), "-1.79769313486231E308"},
        {1.7976931348623E308, "1.7976931348623E308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool valid = false;
        EXPECT_EQ(FloatToTextCheck(c.value, valid), c.text);
        EXPECT_TRUE(valid);
    }
}

TEST(ValueText, FloatTextReadsBackToFifteenDigits)
{
    // Values of up to 15 significant digits come back exactly; others to 15 digits.
    const double exact[] = {0.1, 12.3, -0.25, 123456789.123456, 1E-300, -7.5E200, 1.79769313486231E308};
    for (double v : exact) {
        bool valid = false;
        std::string t = FloatToTextCheck(v, valid);
        SCOPED_TRACE(t);
        bool back = false;
        EXPECT_EQ(StrToFloatCheck(t, back), v);
        EXPECT_TRUE(back);
    }
    // The largest double belongs here because its text is cut to fifteen digits and reads back
    // slightly smaller.
    const double rounded[] = {1.0 / 3.0, 2.0 / 3.0 * 1E-300, 123456789.123456789, -5E-324,
                              std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    for (double v : rounded) {
        bool valid = false;
        std::string t = FloatToTextCheck(v, valid);
        SCOPED_TRACE(t);
        bool back = false;
        // The tolerance is relative. For -5E-324 it underflows to 0, so that value must come back
        // exactly.
        EXPECT_NEAR(StrToFloatCheck(t, back), v, std::abs(v) * 1E-14);
        EXPECT_TRUE(back);
    }
}

// The function works on the text and leaves an exponent in place: "1.23456E-5" with two decimals
// becomes "1.23E-5". Without padding, a shorter number stays as it is; with 0 decimals the point
// goes too.
TEST(ValueText, FixDecimals)
{
    struct {
        const char* number;
        int n;
        bool pad;
        const char* expected;
    } cases[] = {
        {"12.345", 2, false, "12.34"},
        {"12.345", 0, false, "12"},
        {"12", 2, true, "12.00"},
        {"12", 0, true, "12"},
        {"12", 2, false, "12"},
        {"12.5", 3, true, "12.500"},
        {"12.5", 3, false, "12.5"},
        {"1.23456E-5", 2, false, "1.23E-5"},
        {"1E20", 2, true, "1.00E20"},
        {"1.23456E-10", 2, false, "1.23E-10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(FixDecimals(c.number, c.n, c.pad), c.expected);
    }
}

TEST(ValueText, PlainDecimalsMatchTheGeneralRoutine)
{
    // Plain decimals take a shortcut; it must give the very same double as the general
    // conversion for every kind of plain decimal text.
    std::srand(777);
    for (int i = 0; i < 200000; ++i) {
        std::string t;
        if (std::rand() % 3 == 0)
            t += '-';
        // Up to nine digits before the point, possibly none.
        const int intDigits = std::rand() % 10;
        for (int d = 0; d < intDigits; ++d)
            t += static_cast<char>('0' + std::rand() % 10);
        // Without integer digits a fraction is forced, so the text is never empty or a lone minus.
        if (std::rand() % 2 || intDigits == 0) {
            t += '.';
            // With up to 16 decimals a text can have 25 digits, more than a double holds exactly,
            // so rounding is tested too.
            const int fracDigits = 1 + std::rand() % 16;
            for (int d = 0; d < fracDigits; ++d)
                t += static_cast<char>('0' + std::rand() % 10);
        }
        double expected = std::strtod(t.c_str(), nullptr);
        bool valid = false;
        double got = StrToFloatCheck(t, valid);
        ASSERT_TRUE(valid) << t;
        ASSERT_EQ(got, expected) << t;
        // -0.0 equals 0.0, so the comparison above would miss a lost sign in a text such as
        // "-0.0".
        ASSERT_EQ(std::signbit(got), std::signbit(expected)) << t;
    }
}
