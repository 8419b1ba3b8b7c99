/*
 * Pins down how numbers, booleans and hex values turn into text and back, using tables of inputs
 * with expected results. A parser hands back its value and reports through a bool reference
 * whether the text was acceptable, so both are compared; refused texts are expected to give 0.
 * Each table loop puts the row's text into the failure trace, and no test depends on another.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "core/uValueText.h"

TEST(ValueText, StrToFloatCheck)
{
    // Comma and point both serve as decimal separator, but only one may occur. Size is no reason
    // for refusal: "1e400" is valid and gives infinity, while the word "inf" is refused.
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
        // Starts as the opposite of the expected flag, so a call that leaves it unwritten fails
        // the row.
        bool valid = !c.valid;
        double v = StrToFloatCheck(c.text, valid);
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(v, c.value);
    }
}

TEST(ValueText, StrToIntCheckAndTry)
{
    // The check form takes bare decimal digits only; the try form also takes a sign, a leading
    // blank and "$" hex. Hex fills 32 bits, so "$FFFFFFFF" is -1 and a ninth digit is refused.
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
        EXPECT_EQ(StrToIntCheck(c.text, valid), c.check);
        EXPECT_EQ(valid, c.validCheck);
        // Reuses the flag from the call above: for "-5" it arrives false and must leave true.
        EXPECT_EQ(StrToIntTry(c.text, valid), c.tryValue);
        EXPECT_EQ(valid, c.validTry);
    }
}

TEST(ValueText, HexBoolAndFloatTexts)
{
    EXPECT_EQ(IntToHexText(0x00FF8000), "$00FF8000");
    EXPECT_EQ(IntToHexText(-1), "$FFFFFFFF");
    bool valid = false;
    EXPECT_TRUE(StrToBoolCheck("true", valid));
    EXPECT_TRUE(valid);
    EXPECT_FALSE(StrToBoolCheck("false", valid));
    EXPECT_TRUE(valid);
    EXPECT_FALSE(StrToBoolCheck("True", valid));
    EXPECT_FALSE(valid);
    EXPECT_EQ(BoolToText(true), "true");

    // The shortest text that still identifies the double is expected: 0.3 stays "0.3", but 0.1 +
    // 0.2 is a neighbouring double and needs 17 digits.
    struct {
        double value;
        const char* text;
    } cases[] = {{12.3, "12.3"}, {0.1 + 0.2, "0.30000000000000004"}, {0.3, "0.3"}, {1e20, "1e+20"}, {-0.25, "-0.25"}, {100, "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToTextCheck(c.value, valid), c.text);
    }
}

TEST(ValueText, FloatTextReadsBackExactly)
{
    const double values[] = {0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-300, 123456789.123456789, -5e-324, 1.7976931348623157e308};
    for (double v : values) {
        bool valid = false;
        std::string t = FloatToTextCheck(v, valid);
        SCOPED_TRACE(t);
        EXPECT_TRUE(valid);
        bool back = false;
        // Compared exactly, since one digit too few in the text would read back as a neighbouring
        // double.
        EXPECT_EQ(StrToFloatCheck(t, back), v);
        EXPECT_TRUE(back);
    }
}

TEST(ValueText, FixDecimals)
{
    // Works on the text: surplus decimals are cut, n = 0 removes the point too, and padding goes
    // before an exponent, so "1E20" becomes "1.00E20".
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(FixDecimals(c.number, c.n, c.pad), c.expected);
    }
}
