#include <gtest/gtest.h>

#include <string>

#include "ExprTestSupport.h"

namespace {

TEST(Parser, ReversePolishOrder)
{
    // An empty expected program means the expression does not compile.
    struct {
        const char* source;
        const char* program;
    } cases[] = {
        {"#1+#2*#3", "#1 #2 #3 * +"},
        {"(#1+#2)*#3", "#1 #2 + #3 *"},
        {"#1-#2-#3", "#1 #2 - #3 -"},
        {"2^3^2", "i2 i3 ^ i2 ^"},
        {"1+2*3^4*5", "i1 i2 i3 i4 ^ * i5 * +"},
        {"1^2*3+4==5", "i1 i2 ^ i3 * i4 + i5 =="},
        {"#1==#2+1", "#1 #2 i1 + =="},
        {"#1<#2/=1", "#1 #2 < i1 /="},
        {"((#1))", "#1"},
        // A leading minus is -1 times the operand that follows.
        {"-(#1+1)", "i-1 #1 i1 + *"},
        {"-2^2", "i-1 i2 * i2 ^"},
        {"-#1+1", "i-1 #1 * i1 +"},
        {"2*(-3)", "i2 i-1 i3 * *"},
        {"if(#1>0;-1;1)", "#1 i0 > i-1 i1 * i1 if/3"},
        {"2*-3", ""},
        {"--1", ""},
        {"+3", ""},
        {"1+(+3)", ""},
        // Function calls: arguments first, then the function with its count.
        {"min(#1;#2;#3)", "#1 #2 #3 min/3"},
        {"max(1,5;2)", "r1.5 i2 max/2"},
        {"pi()", "pi/0"},
        {"eule()*2", "eule/0 i2 *"},
        {"if(#1>0;5)", "#1 i0 > i5 if/2"},
        {"if(#1>0;5;6)", "#1 i0 > i5 i6 if/3"},
        {"nroot(3;sin(#1))", "i3 #1 sin/1 nroot/2"},
        {"sheet(2)", "i2 sheet/1"},
        {"min()", ""},
        {"if(#1)", ""},
        {"if(1;2;3;4)", ""},
        {"sin(1;2)", ""},
        {"nroot(8)", ""},
        {"pi(1)", ""},
        {"pi", ""},
        {"sin 1", ""},
        {"max(;1)", ""},
        {"min(1;)", ""},
        {"min(1", ""},
        {"min(1,2", ""},
        // Brackets: a missing ")" fails; the top level stops at a surplus ")" or ";".
        {"(#1+2", ""},
        {"#1+2)", "#1 i2 +"},
        {"#1;5", "#1"},
        {"#1+2)x", ""}, // the lexer fails on x first
        {"()", ""},
        {")", ""},
        // "=" and "," are recognised but accepted nowhere; a text never compiles.
        {"#1==2", "#1 i2 =="},
        {"#1=2", ""},
        {"#1,5", ""},
        {"'a'", ""},
        {"1+'a'", ""},
        // Operands and operators must alternate; nothing may be missing at the end.
        {"#1 #2", ""},
        {"#1(2)", ""},
        {"#1+", ""},
        {"#1+*2", ""},
        {"-", ""},
        {"(", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        TCompiled compiled;
        Compile(c.source, compiled);
        const bool expectOk = *c.program != '\0';
        EXPECT_EQ(compiled.Parsed, expectOk);
        EXPECT_EQ(RenderList(compiled.Program), c.program);
    }
}

TEST(Parser, UnaryMinusTokenIsOwnedByTheTokenList)
{
    // The -1 the parser adds must live in the instrument's token list, just before the
    // operator it came from, so that freeing the tokens frees it too.
    TCompiled c;
    Compile("-#1", c);
    ASSERT_TRUE(c.Parsed);
    EXPECT_EQ(RenderList(c.Tokens), "i-1 * #1");
    ASSERT_EQ(c.Program.size(), 3u);
    EXPECT_EQ(c.Program[0], c.Tokens[0].get());
    EXPECT_EQ(c.Program[2], c.Tokens[1].get());
}

std::string Repeat(std::string_view piece, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += piece;
    return s;
}

TEST(Parser, NestingDepth)
{
    const int deepest = TParser::MaxNesting - 1; // plus the top level
    struct {
        std::string source;
        bool compiles;
    } cases[] = {
        // The deepest nesting that fits in 255 characters, for each way of nesting.
        {Repeat("(", 127) + "1" + Repeat(")", 127), true},
        {Repeat("-(", 63) + "1" + Repeat(")", 63), true},
        {Repeat("sin(", 50) + "1" + Repeat(")", 50), true},
        {Repeat("1+(", 84) + "1" + Repeat(")", 84), true},
        {Repeat("(", 255), false},
        // Longer than an instrument's expression may be: refused beyond the limit, without
        // exhausting the stack.
        {Repeat("(", deepest) + "1" + Repeat(")", deepest), true},
        {Repeat("(", deepest + 1) + "1" + Repeat(")", deepest + 1), false},
        {Repeat("(", 100000) + "1" + Repeat(")", 100000), false},
        {Repeat("max(1;", 100000) + "1" + Repeat(")", 100000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.substr(0, 40));
        TCompiled compiled;
        Compile(c.source, compiled);
        EXPECT_TRUE(compiled.Lexed);
        EXPECT_EQ(compiled.Parsed, c.compiles);
        EXPECT_EQ(compiled.Program.empty(), !c.compiles);
    }
}

} // namespace
