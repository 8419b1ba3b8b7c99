#pragma once
// Runs a reverse-Polish program over the current channel values. All arithmetic is IEEE
// double: nothing traps, overflow gives an infinity, and every undefined result is NaN.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "expr/UToken.h"

// The error value: the processor's default quiet NaN (sign bit set, top mantissa bit set).
// std::numeric_limits<double>::quiet_NaN() has the sign bit clear, so it is spelled out.
inline constexpr double ErrorNaN = std::bit_cast<double>(uint64_t{0xFFF8000000000000});

// The evaluation stack. A full stack drops further pushes and an empty one pops 0, so a
// malformed program can give a wrong number but never touches memory outside the array.
class TUPNStack {
public:
    static constexpr std::size_t Capacity = 1000;

    void Clear() { Count = 0; }
    void Push(double value)
    {
        if (Count < Capacity)
            Items[Count++] = value;
    }
    double Pop() { return Count > 0 ? Items[--Count] : 0.0; }
    std::size_t Size() const { return Count; }

private:
    double Items[Capacity] = {};
    std::size_t Count = 0;
};

// Functions in the order the lexer searches them; the enum is the table row.
enum TFunctionId : int {
    fnMin,
    fnMax,
    fnPi,
    fnSheet,
    fnIf,
    fnSin,
    fnCos,
    fnTan,
    fnArcsin,
    fnArccos,
    fnArctan,
    fnDeg,
    fnRad,
    fnSqrt,
    fnNroot,
    fnEule,
    fnLog,
    fnLn,
    fnAbs,
    fnCount
};

struct TFunctionDef {
    const char* Name; // lower case
    bool Variable;    // variable arity: MinArgs or more, at most MaxArgs unless that is 0
    int MinArgs;      // the fixed count when not Variable
    int MaxArgs;
    TFunctionEval Eval;
};

// The table, in the order of the enumeration.
const TFunctionDef* FunctionTable();
bool FunctionArgCountOk(int function, int argCount);

// Operator evaluation routines, referred to by the operator table of the parser.
void EvalEqual(TUPNStack& stack);
void EvalNotEqual(TUPNStack& stack);
void EvalLessEqual(TUPNStack& stack);
void EvalLess(TUPNStack& stack);
void EvalGreaterEqual(TUPNStack& stack);
void EvalGreater(TUPNStack& stack);
void EvalAdd(TUPNStack& stack);
void EvalSubtract(TUPNStack& stack);
void EvalMultiply(TUPNStack& stack);
void EvalDivide(TUPNStack& stack);
void EvalPower(TUPNStack& stack);

// a^b: 1 for b = 0, 0 for a = 0 and b > 0, multiplication for whole b up to 2147483647 in
// magnitude (so negative bases work; a negative b gives the reciprocal), e^(b ln a) otherwise
// (NaN for a < 0).
double Power(double a, double b);

// What sheet() needs from the sheet tab strip. Called in receive threads under the terminal
// lock: the implementation must be thread-safe and must not wait for the user interface.
class ISheetSwitch {
public:
    virtual ~ISheetSwitch() = default;
    // 1-based number of the sheet shown (or already requested), 0 when there is none.
    virtual int CurrentSheetNumber() = 0;
    virtual int SheetCount() = 0;
    // Asks the user-interface thread to show sheet number (1-based, valid); returns at once.
    virtual void RequestSheet(int number) = 0;
};

// Where the interpreter reads channel values; the terminal implements it over its channel table.
class IChannelValues {
public:
    virtual ~IChannelValues() = default;
    virtual double ChannelValue(int channel) const = 0;
};

class TInterpreter {
public:
    // Evaluates a program made by the parser; reads channels from Channels (0 without one).
    // Allocates nothing and throws nothing. Callers hold the terminal lock.
    double Run(const TProgram& program);
    // The last result, for callers that hand it on after Run.
    double Result = 0.0;
    TUPNStack Stack;
    const IChannelValues* Channels = nullptr;
    // What sheet() switches; null means there are no sheets to switch.
    ISheetSwitch* Sheets = nullptr;

private:
    // sheet() is the one function with an effect beyond the stack.
    void RunSheet();
};
