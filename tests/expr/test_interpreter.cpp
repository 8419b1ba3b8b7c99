/*
 * Runs expressions from source text to result and checks the numeric rules, the error value, the
 * stack limits and the sheet function. Source goes through Compile, which fills a TCompiled with
 * tokens and a postfix program; an interpreter then runs that program on a value stack. Channel
 * values come from the fixture's terminal, while the sheet tests use a bare interpreter with or
 * without a sheet switch attached. Some programs are put together by hand to reach states that the
 * parser does not produce.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ExprTestSupport.h"
#include "core/uTerminal.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
// Sign bit, full exponent and top mantissa bit set. NaN compares unequal even to itself, so the
// error value can only be recognised by its bits.
constexpr uint64_t ErrorNaNBits = 0xFFF8000000000000;

// What a row must produce. Value counts only for Number; the two NaN kinds differ in that ErrorNan
// demands the exact bit pattern and SomeNan accepts any NaN.
struct TExpect {
    enum TKind { Number, ErrorNan, SomeNan, NoCompile } Kind;
    double Value = 0.0;
};
TExpect Is(double v) { return {TExpect::Number, v}; }
// The error value itself (division by zero, a domain error of a function).
const TExpect IsErrorNaN{TExpect::ErrorNan};
// A NaN that came through further arithmetic.
const TExpect IsNaN{TExpect::SomeNan};
// Covers refusal by the lexer as well as by the parser, because Compile leaves Parsed false in
// both cases.
const TExpect Fails{TExpect::NoCompile};

// Holds one terminal per test. Rows inside a test share it, so channel values must be set again
// before each run.
class Evaluation : public ::testing::Test {
protected:
    // Values for channels 1, 2, 3, ...; every other channel keeps 0.
    void SetChannels(const std::vector<double>& values)
    {
        // Clears what the previous row left behind; otherwise a row that lists fewer channels
        // would compute with old values.
        for (int ch = 0; ch < ChannelCount; ++ch)
            Term.Channel(ch).value = 0.0;
        // Index 0 goes to channel 1: {10, 3, 2} makes #1 = 10, #2 = 3 and #3 = 2.
        for (std::size_t i = 0; i < values.size(); ++i)
            Term.Channel(static_cast<int>(i) + 1).value = values[i];
    }

    TTerminal Term;
};

TEST_F(Evaluation, Expressions)
{
    const double pi = 3.141592653589793;
    // Some rows fix rules that differ from common notation. The leading minus binds tighter than
    // the power, so -2^2 is 4, and powers group from the left, so 2^3^2 is 8^2 = 64. A surplus
    // closing bracket is accepted. Only a divisor of exactly zero gives the error value: dividing
    // by 1e-320 overflows to infinity instead.
    struct {
        const char* source;
        std::vector<double> channels; // #1, #2, #3
        TExpect expected;
    } cases[] = {
        // Arithmetic and precedence.
        {"#1+#2*#3", {1, 2, 3}, Is(7)},
        {"(#1+#2)*#3", {1, 2, 3}, Is(9)},
        {"#1-#2-#3", {10, 3, 2}, Is(5)},
        {"12/4/3", {}, Is(1)},
        {"5/2", {}, Is(2.5)},
        {"1,5+1.25", {}, Is(2.75)},
        {"#1+#1", {3}, Is(6)},
        {"#1+2)", {1}, Is(3)},
        {"#999+#5", {}, Is(0)}, // never received: 0
        {"-#1+1", {5}, Is(-4)},
        {"-(#1+1)", {5}, Is(-6)},
        {"-2^2", {}, Is(4)},
        {"2*(-3)", {}, Is(-6)},
        {"2*-3", {}, Fails},
        {"-2147483647-1", {}, Is(-2147483648.0)},
        {"2147483647*2147483647", {}, Is(4611686014132420609.0)},
        // Division: exactly zero gives the error NaN, which spreads through arithmetic.
        {"#1/#2", {5, 0}, IsErrorNaN},
        {"0/0", {}, IsErrorNaN},
        {"1/(-0)", {}, IsErrorNaN},
        {"1/0+5", {}, IsNaN},
        {"1/0,0", {}, IsErrorNaN},
        {"1/#1", {1e-320}, Is(1 / 1e-320)},
        // Power.
        {"2^0,5", {}, Is(std::sqrt(2.0))},
        {"2^3^2", {}, Is(64)},
        {"(0-2)^3", {}, Is(-8)},
        {"(0-2)^(-2)", {}, Is(0.25)},
        {"2^(-1)", {}, Is(0.5)},
        {"(0-8)^0,5", {}, IsErrorNaN},
        {"0^0", {}, Is(1)},
        {"(0/0)^0", {}, Is(1)},
        {"0^3", {}, Is(0)},
        {"0^0,5", {}, Is(0)},
        {"0^(-1)", {}, Is(Inf)},
        {"10^400", {}, Is(Inf)},
        {"10^(-400)", {}, Is(0)},
        {"2^1023", {}, Is(std::ldexp(1.0, 1023))},
        {"2^1024", {}, Is(Inf)},
        {"0,5^1074", {}, Is(std::ldexp(1.0, -1074))},
        {"(0-1)^2147483647", {}, Is(-1)},
        {"(0-1)^2147483646", {}, Is(1)},
        {"(0-1)^(2147483647+1)", {}, IsErrorNaN}, // beyond the whole-number rule
        {"2^2147483648,0", {}, Is(Inf)},
        {"4^#1", {0.5}, Is(2)},
        // Comparisons give 1 or 0; with NaN only "/=" holds.
        {"#1==2", {2}, Is(1)},
        {"#1==2", {3}, Is(0)},
        {"#1/=2", {2}, Is(0)},
        {"#1/=2", {3}, Is(1)},
        {"#1<2", {1}, Is(1)},
        {"#1<2", {2}, Is(0)},
        {"#1<=2", {2}, Is(1)},
        {"#1>2", {2}, Is(0)},
        {"#1>=2", {2}, Is(1)},
        {"#1>2", {3}, Is(1)},
        {"#1=2", {2}, Fails},
        {"0/0==0/0", {}, Is(0)},
        {"0/0/=0/0", {}, Is(1)},
        {"0/0<1", {}, Is(0)},
        {"0/0<=1", {}, Is(0)},
        {"0/0>1", {}, Is(0)},
        {"0/0>=1", {}, Is(0)},
        {"1+2==3", {}, Is(1)}, // arithmetic binds tighter
        // min and max: the last argument starts, NaN is skipped unless it starts.
        {"min(5)", {}, Is(5)},
        {"max(#1;#2;#3)", {3, 9, 4}, Is(9)},
        {"min(#1;#2;#3)", {3, 9, -4}, Is(-4)},
        {"max(1,5;2)", {}, Is(2)},
        {"min(1,5;2)", {}, Is(1.5)},
        {"min(0/0;1)", {}, Is(1)},
        {"min(1;0/0)", {}, IsErrorNaN},
        {"max(0/0;1;3)", {}, Is(3)},
        {"min()", {}, Fails},
        // if(): true only above one millionth; both forms.
        {"if(#1;10;20)", {0.0000005}, Is(20)},
        {"if(#1;10;20)", {0.000002}, Is(10)},
        {"if(#1;10;20)", {0.000001}, Is(20)},
        {"if(#1;10;20)", {-5}, Is(20)},
        {"if(0/0;10;20)", {}, Is(20)},
        {"if(#1>5;1)", {3}, Is(0)},
        {"if(#1>5;1)", {6}, Is(1)},
        {"if(#1>5;#2;#3)+1", {6, 7, 8}, Is(8)},
        {"if(#1)", {}, Fails},
        {"if(1;2;3;4)", {}, Fails},
        // The other functions, in table order.
        {"pi()", {}, Is(pi)},
        {"pi", {}, Fails},
        {"sin(rad(90))", {}, Is(1)},
        {"SIN(0)", {}, Is(0)},
        {"cos(0)", {}, Is(1)},
        {"cos(pi())", {}, Is(-1)},
        {"tan(pi()/4)", {}, Is(1)},
        {"arcsin(1)", {}, Is(pi / 2)},
        {"arcsin(2)", {}, IsErrorNaN},
        {"arcsin(0-1,5)", {}, IsErrorNaN},
        {"arccos(1)", {}, Is(0)},
        {"arccos(0-1)", {}, Is(pi)},
        {"arccos(1,0001)", {}, IsErrorNaN},
        {"arctan(1)", {}, Is(pi / 4)},
        {"deg(pi())", {}, Is(180)},
        {"rad(180)", {}, Is(pi)},
        {"sqrt(16)", {}, Is(4)},
        {"sqrt(-1)", {}, IsErrorNaN},
        {"sqrt(0)", {}, Is(0)},
        {"nroot(3;8)", {}, Is(2)},
        {"nroot(2;-4)", {}, IsErrorNaN},
        {"nroot(2;0)", {}, Is(0)},
        {"eule()", {}, Is(2.718281828459045)},
        {"log(100)", {}, Is(2)},
        {"log(0)", {}, IsErrorNaN},
        {"log(-1)", {}, IsErrorNaN},
        {"ln(eule())", {}, Is(1)},
        {"ln(0)", {}, IsErrorNaN},
        {"abs(#1)", {-2.5}, Is(2.5)},
        {"ABS(#1)", {2.5}, Is(2.5)},
        {"sqrt(#1)+abs(#2)", {-1, 3}, IsNaN},
        // What does not compile never yields a value.
        {"", {}, Fails},
        {"'5'", {}, Fails},
        {"sinus(#1)", {}, Fails},
        {"1e3", {}, Fails},
        {"#1000", {}, Fails},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " with " + ::testing::PrintToString(c.channels));
        SetChannels(c.channels);
        // Made anew for each row because the lexer appends to the lists it is given. It must also
        // outlive the run, as the program holds pointers to tokens.
        TCompiled compiled;
        Compile(c.source, compiled);
        if (c.expected.Kind == TExpect::NoCompile) {
            EXPECT_FALSE(compiled.Parsed);
            continue;
        }
        // Stops the whole test, since running a program that failed to parse would say nothing
        // about evaluation.
        ASSERT_TRUE(compiled.Parsed);
        const double result = Term.Interpreter.Run(compiled.Program);
        // The stored result must match the returned one; comparing bits makes this work for NaN
        // too.
        EXPECT_EQ(std::bit_cast<uint64_t>(Term.Interpreter.Result), std::bit_cast<uint64_t>(result));
        switch (c.expected.Kind) {
        case TExpect::ErrorNan:
            EXPECT_EQ(std::bit_cast<uint64_t>(result), ErrorNaNBits) << result;
            break;
        case TExpect::SomeNan:
            EXPECT_TRUE(std::isnan(result)) << result;
            break;
        default:
            // The tolerance below is relative, which fits neither case: for 0 it shrinks to 0, and
            // for infinity the difference is not a number. Other values may be off by one part in
            // 10^12, for example 1.8e-10 at 180.
            if (std::isinf(c.expected.Value) || c.expected.Value == 0.0)
                EXPECT_EQ(result, c.expected.Value);
            else
                EXPECT_NEAR(result, c.expected.Value, 1e-12 * std::fabs(c.expected.Value));
            break;
        }
    }
}

TEST(ErrorNaN, IsTheNegativeDefaultQuietNaN)
{
    EXPECT_TRUE(std::isnan(ErrorNaN));
    // isnan ignores the sign, so it is checked separately.
    EXPECT_TRUE(std::signbit(ErrorNaN));
    EXPECT_EQ(std::bit_cast<uint64_t>(ErrorNaN), ErrorNaNBits);
}

TEST(UPNStack, LimitsAtBothEnds)
{
    TUPNStack stack;
    EXPECT_EQ(stack.Pop(), 0.0); // empty
    // Pushes 0 to 1004. The first 1000 fit, which leaves 999 on top and drops 1000 to 1004.
    for (int i = 0; i < 1005; ++i)
        stack.Push(i);
    EXPECT_EQ(stack.Size(), TUPNStack::Capacity);
    EXPECT_EQ(stack.Pop(), 999.0); // the pushes beyond the limit were dropped
    // Discards the 999 values still held, after which Pop gives the 0 of an empty stack again.
    stack.Clear();
    EXPECT_EQ(stack.Size(), 0u);
    EXPECT_EQ(stack.Pop(), 0.0);
}

TEST_F(Evaluation, MalformedProgramsStayInsideTheStack)
{
    // Programs the parser would never make: operators and functions on an empty stack take 0,
    // and more values than the stack holds are dropped.
    TCompiled operands;
    // Gives the postfix program 1, 2, +, so index 0 is the constant 1 and index 2 the operator.
    // The programs below borrow these tokens, so operands must stay alive until they have run.
    Compile("1+2", operands);
    ASSERT_TRUE(operands.Parsed);
    TProgram onlyOperator{operands.Program[2]};
    EXPECT_EQ(Term.Interpreter.Run(onlyOperator), 0.0);

    // The same token pointer 1500 times, which pushes the value 1 over and over.
    TProgram tooMany(1500, operands.Program[0]);
    TFunctionToken max(fnMax, FunctionTable()[fnMax].Eval);
    // Claims 1500 arguments although only 1000 values fit on the stack. Zeros taken from the empty
    // stack cannot exceed 1, so the maximum remains 1.
    max.ArgCount = 1500;
    tooMany.push_back(&max);
    EXPECT_EQ(Term.Interpreter.Run(tooMany), 1.0);

    // With nothing pushed, the result is 0.
    EXPECT_EQ(Term.Interpreter.Run(TProgram{}), 0.0);
}

TEST_F(Evaluation, ManyArgumentsFromALongExpression)
{
    // Longer than an instrument's expression may be: the values beyond the stack's 1000
    // are dropped, and evaluation still ends normally.
    std::string source = "max(1";
    // Builds max(1;2;...;1500), with rising values so that the result shows which ones were kept.
    for (int i = 2; i <= 1500; ++i) {
        source += ';';
        source += std::to_string(i);
    }
    source += ")";
    TCompiled c;
    Compile(source, c);
    ASSERT_TRUE(c.Parsed);
    // The stack keeps the earliest values: 1 to 1000 are held and 1001 to 1500 dropped. Dropping
    // the oldest instead would give 1500.
    EXPECT_EQ(Term.Interpreter.Run(c.Program), 1000.0);
}

// A sheet tab strip with a number of sheets and the one shown.
class FakeSheets : public ISheetSwitch {
public:
    int CurrentSheetNumber() override { return Current; }
    int SheetCount() override { return Count; }
    // Only records the number and leaves Current alone, so the result of a switching call has to
    // come from the requested number.
    void RequestSheet(int number) override { Requests.push_back(number); }

    int Current = 1;
    int Count = 3;
    std::vector<int> Requests;
};

TEST(SheetFunction, SwitchesToNamedSheetsOnly)
{
    // The comma is a decimal separator here, so sheet(2,7) has one argument, 2.7, which is cut to
    // 2. For the same reason 0.9 becomes 0, which is no sheet. Numbers outside 1 to 3, NaN and
    // values too large for an int make no request and return the current sheet.
    struct {
        const char* source;
        int current;
        double result;
        std::vector<int> requests;
    } cases[] = {
        {"sheet(2,7)", 1, 2, {2}},
        {"sheet(3)", 1, 3, {3}},
        {"sheet(1)", 1, 1, {}}, // already shown
        {"sheet(9)", 1, 1, {}},
        {"sheet(0)", 2, 2, {}},
        {"sheet(0,9)", 2, 2, {}},
        {"sheet(0-1)", 2, 2, {}},
        {"sheet(0/0)", 3, 3, {}},
        {"sheet(10^20)", 3, 3, {}},
        {"sheet(0-10^20)", 3, 3, {}},
    };
    FakeSheets sheets;
    TInterpreter interpreter;
    // The interpreter keeps a plain pointer; sheets is declared first and therefore outlives it.
    interpreter.Sheets = &sheets;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        sheets.Current = c.current;
        // The fake is shared by the rows, so requests from the previous row must go before the
        // lists are compared.
        sheets.Requests.clear();
        TCompiled compiled;
        Compile(c.source, compiled);
        ASSERT_TRUE(compiled.Parsed);
        EXPECT_EQ(interpreter.Run(compiled.Program), c.result);
        EXPECT_EQ(sheets.Requests, c.requests);
    }
}

TEST(SheetFunction, WithoutSheetsGivesZero)
{
    // Sheets is left at its default here. The call still compiles and runs, but gives 0 rather
    // than the requested 2.
    TInterpreter interpreter;
    TCompiled compiled;
    Compile("sheet(2)", compiled);
    ASSERT_TRUE(compiled.Parsed);
    EXPECT_EQ(interpreter.Run(compiled.Program), 0.0);
}

} // namespace
