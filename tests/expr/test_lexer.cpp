#include <gtest/gtest.h>

#include <vector>

#include "ExprTestSupport.h"

namespace {

std::vector<int> ToVector(const TIntList& list) { return {list.begin(), list.end()}; }

TEST(Lexer, TokensChannelsAndFlags)
{
    struct {
        const char* source;
        bool success;
        const char* tokens; // made before success or failure
        std::vector<int> channels;
        bool empty = false;
    } cases[] = {
        // Nothing but blanks: the empty flag, no success.
        {"", false, "", {}, true},
        {" \t \r\n ", false, "", {}, true},
        // Trailing control characters are trimmed; inside the text they are unclassifiable.
        {"#1 \x01", true, "#1", {1}},
        {"#1\x01+1", false, "#1", {1}},
        {"\t#1 +  2", true, "#1 + i2", {1}},
        // Channels in order of appearance, duplicates kept.
        {"#5+#5", true, "#5 + #5", {5, 5}},
        {"#999", true, "#999", {999}},
        {"#007", true, "#7", {7}},
        {"#1000", false, "", {}},
        {"#", false, "", {}},
        {"#a", false, "", {}},
        {"#1+#", false, "#1 +", {1}},
        {"#99999999999", false, "", {}},
        // Numbers: digits only make an integer; either separator makes a real; no exponent.
        {"12", true, "i12", {}},
        {"3,25", true, "r3.25", {}},
        {"3.25", true, "r3.25", {}},
        {"2147483647", true, "i2147483647", {}},
        {"2147483648", false, "", {}},
        {"2147483648,5", true, "r2147483648.5", {}},
        {"1,2,3", false, "", {}},
        {"1.2,3", false, "", {}},
        {"1e3", false, "i1", {}},
        // Operators: the two-character symbol wins over its prefix.
        {"#1==2", true, "#1 == i2", {1}},
        {"#1=2", true, "#1 = i2", {1}},
        {"#1/=2<=3>=4<5>6", true, "#1 /= i2 <= i3 >= i4 < i5 > i6", {1}},
        {"1;2 ,(3)", true, "i1 ; i2 , ( i3 )", {}},
        {"2,(3)", true, "r2 ( i3 )", {}}, // the comma belongs to the number
        {"-#1^2*3/4", true, "- #1 ^ i2 * i3 / i4", {1}},
        // Function names: A-Z folded, matched as prefixes, first row first.
        {"abs(#1)", true, "abs/0 ( #1 )", {1}},
        {"ABS(#1)", true, "abs/0 ( #1 )", {1}},
        {"aBs(#1)", true, "abs/0 ( #1 )", {1}},
        {"sinus(#1)", false, "sin/0", {}},
        {"pie", false, "pi/0", {}},
        {"arcsin arccos arctan sqrt nroot eule log ln", true,
         "arcsin/0 arccos/0 arctan/0 sqrt/0 nroot/0 eule/0 log/0 ln/0", {}},
        {"MinMaxSheetIfSinCosTanDegRad", true, "min/0 max/0 sheet/0 if/0 sin/0 cos/0 tan/0 deg/0 rad/0", {}},
        // Text literals: either quote closes; "/" before a quote keeps it in the text.
        {"'a/'b'", true, "'a'b'", {}},
        {"\"x'", true, "'x'", {}},
        {"'/\"'", true, "'\"'", {}},
        {"'a//'b'", true, "'a/'b'", {}},
        {"'a//'", false, "", {}}, // the only closing quote is escaped
        {"'abc", false, "", {}},
        {"'a/'", false, "", {}},
        // Unclassifiable characters, including bytes above 127.
        {"x", false, "", {}},
        {"#1 \xc3\xa4", false, "#1", {1}},
        {"#1!", false, "#1", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        TTokenList tokens;
        TIntList channels;
        TLexer lexer;
        EXPECT_EQ(lexer.Tokenise(c.source, tokens, channels), c.success);
        EXPECT_EQ(lexer.Success, c.success);
        EXPECT_EQ(lexer.Empty, c.empty);
        EXPECT_EQ(RenderList(tokens), c.tokens);
        EXPECT_EQ(ToVector(channels), c.channels);
    }
}

TEST(Lexer, AppendsToTheListsItIsGiven)
{
    // Emptying the lists is the compile pass's job; the lexer only appends.
    TTokenList tokens;
    TIntList channels;
    TLexer lexer;
    ASSERT_TRUE(lexer.Tokenise("#1", tokens, channels));
    ASSERT_TRUE(lexer.Tokenise("#2", tokens, channels));
    EXPECT_EQ(RenderList(tokens), "#1 #2");
    EXPECT_EQ(ToVector(channels), (std::vector<int>{1, 2}));
    // A later empty run resets the flags of the previous one.
    EXPECT_FALSE(lexer.Tokenise("  ", tokens, channels));
    EXPECT_TRUE(lexer.Empty);
    EXPECT_FALSE(lexer.Success);
}

} // namespace
