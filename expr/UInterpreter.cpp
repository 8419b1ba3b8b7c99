/*
 * Evaluates a program of tokens in postfix order on a stack of doubles. Run pushes the constants
 * and channel values, and lets operators and functions replace their operands with one result, so
 * 2 3 4 * + becomes 2 12 + and then 14. The last argument lies on top and is popped first, which
 * fixes the order of the pops in each function. Arguments outside a function's domain yield
 * ErrorNaN as an ordinary value, so evaluation goes on. The function table also serves to check
 * argument counts, which the functions themselves do not.
 */
#include "expr/UInterpreter.h"

#include <cmath>


namespace {

constexpr double Pi = 3.141592653589793;
constexpr double Euler = 2.718281828459045;
// if() treats a condition as true only above one millionth, so rounding noise around 0 is false.
constexpr double IfThreshold = 0.000001;

// The first Pop is unconditional, which is why the table demands at least one argument.
void FnMin(TUPNStack& stack, int argCount)
{
    // A comparison with NaN is false, so the running value stays: NaN is skipped unless it
    // is the first value popped.
    double result = stack.Pop();
    for (int i = 1; i < argCount; ++i) {
        const double v = stack.Pop();
        if (v < result)
            result = v;
    }
    stack.Push(result);
}

void FnMax(TUPNStack& stack, int argCount)
{
    // The same NaN rule as in FnMin, seen from the last argument: max(NaN, 3) gives 3, but max(3,
    // NaN) gives NaN.
    double result = stack.Pop();
    for (int i = 1; i < argCount; ++i) {
        const double v = stack.Pop();
        if (v > result)
            result = v;
    }
    stack.Push(result);
}

void FnPi(TUPNStack& stack, int) { stack.Push(Pi); }

void FnEule(TUPNStack& stack, int) { stack.Push(Euler); }

void FnIf(TUPNStack& stack, int argCount)
{
    // The third argument may be popped only if it was given; otherwise the pops below would take
    // the wrong values. Without it a false condition gives 0. Negative and NaN conditions are
    // false too: if(-1, 5, 7) gives 7.
    const double otherwise = argCount >= 3 ? stack.Pop() : 0.0;
    const double then = stack.Pop();
    const double condition = stack.Pop();
    stack.Push(condition > IfThreshold ? then : otherwise);
}

void FnSin(TUPNStack& stack, int) { stack.Push(std::sin(stack.Pop())); }
void FnCos(TUPNStack& stack, int) { stack.Push(std::cos(stack.Pop())); }
void FnTan(TUPNStack& stack, int) { stack.Push(std::tan(stack.Pop())); }

void FnArcsin(TUPNStack& stack, int)
{
    // NaN passes both comparisons and comes out of asin as NaN.
    const double x = stack.Pop();
    stack.Push(x < -1.0 || x > 1.0 ? ErrorNaN : std::asin(x));
}

void FnArccos(TUPNStack& stack, int)
{
    const double x = stack.Pop();
    stack.Push(x < -1.0 || x > 1.0 ? ErrorNaN : std::acos(x));
}

void FnArctan(TUPNStack& stack, int) { stack.Push(std::atan(stack.Pop())); }
void FnDeg(TUPNStack& stack, int) { stack.Push(stack.Pop() * 180.0 / Pi); }
void FnRad(TUPNStack& stack, int) { stack.Push(stack.Pop() * Pi / 180.0); }

void FnSqrt(TUPNStack& stack, int)
{
    const double x = stack.Pop();
    stack.Push(x < 0.0 ? ErrorNaN : std::sqrt(x));
}

void FnNroot(TUPNStack& stack, int)
{
    // The radicand is the last argument: nroot(3, 8) is 8 to the power 1/3, about 2. A negative
    // radicand gives the error value even for odd roots.
    const double x = stack.Pop();
    const double n = stack.Pop();
    stack.Push(x < 0.0 ? ErrorNaN : Power(x, 1.0 / n));
}

void FnLog(TUPNStack& stack, int)
{
    // Zero is refused along with the negatives, so the result is the error value and not minus
    // infinity.
    const double x = stack.Pop();
    stack.Push(x <= 0.0 ? ErrorNaN : std::log10(x));
}

void FnLn(TUPNStack& stack, int)
{
    const double x = stack.Pop();
    stack.Push(x <= 0.0 ? ErrorNaN : std::log(x));
}

void FnAbs(TUPNStack& stack, int) { stack.Push(std::fabs(stack.Pop())); }

// The rows must stand in the order of the function numbers, which index this table. The columns
// are name, variable count, minimum, maximum and code; a maximum of 0 on a variable row means no
// upper limit. A forgotten row would still compile and leave a zeroed entry at the end.
const TFunctionDef Rows[fnCount] = {
    {"min", true, 1, 0, FnMin},
    {"max", true, 1, 0, FnMax},
    {"pi", false, 0, 0, FnPi},
    {"sheet", false, 1, 0, nullptr}, // run by the interpreter: it needs the sheet switch
    {"if", true, 2, 3, FnIf},
    {"sin", false, 1, 0, FnSin},
    {"cos", false, 1, 0, FnCos},
    {"tan", false, 1, 0, FnTan},
    {"arcsin", false, 1, 0, FnArcsin},
    {"arccos", false, 1, 0, FnArccos},
    {"arctan", false, 1, 0, FnArctan},
    {"deg", false, 1, 0, FnDeg},
    {"rad", false, 1, 0, FnRad},
    {"sqrt", false, 1, 0, FnSqrt},
    {"nroot", false, 2, 0, FnNroot},
    {"eule", false, 0, 0, FnEule},
    {"log", false, 1, 0, FnLog},
    {"ln", false, 1, 0, FnLn},
    {"abs", false, 1, 0, FnAbs},
};
} // namespace

const TFunctionDef* FunctionTable() { return Rows; }

bool FunctionArgCountOk(int function, int argCount)
{
    // The number is not checked and must lie below fnCount. By the table, min takes five
    // arguments, if refuses four and sin takes exactly one.
    const TFunctionDef& f = FunctionTable()[function];
    if (!f.Variable)
        return argCount == f.MinArgs;
    return argCount >= f.MinArgs && (f.MaxArgs == 0 || argCount <= f.MaxArgs);
}

double Power(double a, double b)
{
    // Comes first, so anything to the power 0 is 1, even 0 and NaN.
    if (b == 0.0)
        return 1.0;
    if (a == 0.0 && b > 0.0)
        return 0.0;
    // Whole exponents avoid the logarithm, so negative bases work: -2 to the power 3 is -8. The
    // bound also keeps the cast to uint32_t in range.
    if (std::fabs(b) <= 2147483647.0 && b == std::trunc(b)) {
        // Square-and-multiply: the same product as multiplying |b| times, in at most 62 steps.
        auto n = static_cast<uint32_t>(std::fabs(b));
        double result = 1.0;
        double base = a;
        // For 3 to the power 5, binary 101: the result becomes 3, the base goes to 9 and then 81,
        // and the last bit gives 3 * 81 = 243.
        while (n != 0) {
            if (n & 1u)
                result *= base;
            n >>= 1;
            if (n != 0)
                base *= base;
        }
        return b < 0.0 ? 1.0 / result : result;
    }
    // The logarithm below has no real value for a negative base.
    if (a < 0.0)
        return ErrorNaN;
    return std::exp(b * std::log(a));
}

// Operands are popped right first.
void EvalEqual(TUPNStack& stack)
{
    // The comparison is exact, so 0.1 + 0.2 = 0.3 gives 0. NaN equals nothing, not even itself.
    const double b = stack.Pop();
    const double a = stack.Pop();
    stack.Push(a == b ? 1.0 : 0.0);
}

void EvalNotEqual(TUPNStack& stack)
{
    const double b = stack.Pop();
    const double a = stack.Pop();
    stack.Push(a != b ? 1.0 : 0.0);
}

void EvalLessEqual(TUPNStack& stack)
{
    // With a NaN operand this and the other three orderings all give 0, so a <= b and a > b can
    // both be false.
    const double b = stack.Pop();
    const double a = stack.Pop();
    stack.Push(a <= b ? 1.0 : 0.0);
}

void EvalLess(TUPNStack& stack)
{
    const double b = stack.Pop();
    const double a = stack.Pop();
    stack.Push(a < b ? 1.0 : 0.0);
}

void EvalGreaterEqual(TUPNStack& stack)
{
    const double b = stack.Pop();
    const double a = stack.Pop();
    stack.Push(a >= b ? 1.0 : 0.0);
}

void EvalGreater(TUPNStack& stack)
{
    const double b = stack.Pop();
    const double a = stack.Pop();
    stack.Push(a > b ? 1.0 : 0.0);
}

void EvalAdd(TUPNStack& stack)
{
    const double b = stack.Pop();
    const double a = stack.Pop();
    stack.Push(a + b);
}

void EvalSubtract(TUPNStack& stack)
{
    // The order matters here: for 5 - 3 the first Pop yields the 3.
    const double b = stack.Pop();
    const double a = stack.Pop();
    stack.Push(a - b);
}

void EvalMultiply(TUPNStack& stack)
{
    const double b = stack.Pop();
    const double a = stack.Pop();
    stack.Push(a * b);
}

void EvalDivide(TUPNStack& stack)
{
    const double b = stack.Pop();
    const double a = stack.Pop();
    // A divisor of exactly zero (-0 included) gives the error value, not an infinity.
    stack.Push(b == 0.0 ? ErrorNaN : a / b);
}

void EvalPower(TUPNStack& stack)
{
    const double b = stack.Pop();
    const double a = stack.Pop();
    stack.Push(Power(a, b));
}

void TInterpreter::RunSheet()
{
    // Every path below pushes exactly one value in place of the popped one, as any function must.
    const double n = Stack.Pop();
    if (!Sheets) {
        Stack.Push(0.0);
        return;
    }
    const int current = Sheets->CurrentSheetNumber();
    // Checked in double first: converting NaN or a huge value to int is undefined.
    if (!(n > -2147483648.0 && n < 2147483648.0)) {
        Stack.Push(current);
        return;
    }
    // The fraction is cut off: with three sheets, 2.9 asks for sheet 2, while 0.5 becomes 0 and,
    // like 7, leaves the current sheet and returns its number.
    const int wanted = static_cast<int>(std::trunc(n));
    if (wanted < 1 || wanted > Sheets->SheetCount()) {
        Stack.Push(current);
        return;
    }
    // Only a real change is requested, so evaluating the same formula again does not repeat the
    // request for a sheet already current.
    if (wanted != current)
        Sheets->RequestSheet(wanted);
    Stack.Push(wanted);
}

double TInterpreter::Run(const TProgram& program)
{
    // Values left over from an earlier run must not become operands of this one.
    Stack.Clear();
    const IChannelValues* channels = Channels;
    for (TToken* token : program) {
        switch (token->Kind) {
        case tkInt:
            Stack.Push(static_cast<const TIntToken*>(token)->Value);
            break;
        case tkReal:
            Stack.Push(static_cast<const TRealToken*>(token)->Value);
            break;
        case tkChannel:
            // Without a channel source every channel reads as 0.
            Stack.Push(channels ? channels->ChannelValue(static_cast<const TChannelToken*>(token)->Channel) : 0.0);
            break;
        case tkOperator:
            if (auto* op = static_cast<const TOperatorToken*>(token); op->Eval)
                op->Eval(Stack);
            break;
        case tkFunction:
            // sheet has no Eval in the table, because a plain function gets only the stack and
            // cannot reach Sheets.
            if (auto* f = static_cast<const TFunctionToken*>(token); f->Eval)
                f->Eval(Stack, f->ArgCount);
            else if (f->Function == fnSheet)
                RunSheet();
            break;
        default:
            break;
        }
    }
    // Only the top value counts; anything below it stays until the next run clears the stack.
    Result = Stack.Pop();
    return Result;
}
