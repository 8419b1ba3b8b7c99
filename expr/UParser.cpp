/*
 * Recursive-descent parser that reorders infix tokens into reverse-Polish order. ParseExpression
 * reads a first operand and then lets ParseInfix take one operator after another; operands are
 * written as they are met, operators and functions after their operands. The program holds plain
 * pointers to tokens owned by the token list, so that list must outlive it. Failure only clears a
 * shared flag, which the methods check before they go on.
 */
#include "expr/UParser.h"

#include "expr/UInterpreter.h"

namespace {
// Punctuation has a lower precedence than the infix rows, so it ends a right operand in
// ParseInfix.
const TOperatorDef Rows[opCount] = {
    {"==", 6, true, EvalEqual},
    {"=", 4, false, nullptr},
    {"(", 3, false, nullptr},
    {")", 3, false, nullptr},
    {",", 3, false, nullptr},
    {";", 3, false, nullptr},
    {"/=", 6, true, EvalNotEqual},
    {"<=", 6, true, EvalLessEqual},
    {"<", 6, true, EvalLess},
    {">=", 6, true, EvalGreaterEqual},
    {">", 6, true, EvalGreater},
    {"+", 8, true, EvalAdd},
    {"-", 8, true, EvalSubtract},
    {"*", 9, true, EvalMultiply},
    {"/", 9, true, EvalDivide},
    {"^", 10, true, EvalPower},
};
} // namespace

const TOperatorDef* OperatorTable() { return Rows; }

namespace {

// Counts one level of expression nesting for as long as it lives.
class TNestingGuard {
public:
    explicit TNestingGuard(int& nesting) : Nesting(nesting) { ++Nesting; }
    ~TNestingGuard() { --Nesting; }
    // A copy would lower the count without having raised it.
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;

private:
    int& Nesting;
};

} // namespace

bool TParser::Parse(TTokenList& tokens, TProgram& program)
{
    Tokens = &tokens;
    Output = &program;
    Pos = 0;
    Nesting = 0;
    Ok = true;
    // The top level ends at the first unmatched ")" or ";"; what follows is ignored.
    ParseExpression();
    // Output is written while parsing, so a failure leaves a partial program that must be dropped.
    if (!Ok)
        program.clear();
    return Ok;
}

TToken* TParser::Current() const
{
    return Pos < Tokens->size() ? (*Tokens)[Pos].get() : nullptr;
}

const TOperatorToken* TParser::CurrentOperator() const
{
    TToken* t = Current();
    return t && t->Kind == tkOperator ? static_cast<const TOperatorToken*>(t) : nullptr;
}

bool TParser::CurrentIs(int op) const
{
    const TOperatorToken* t = CurrentOperator();
    return t && t->Op == op;
}

void TParser::ParseExpression()
{
    TNestingGuard guard(Nesting);
    // The top level counts as one, so 255 nested brackets pass and 256 fail.
    if (Nesting > MaxNesting || !Current()) {
        Fail();
        return;
    }
    // A sign is accepted only where an expression starts: 2*(-3) parses, 2*-3 does not.
    if (CurrentIs(opSubtract))
        ParseUnaryMinus();
    else
        ParseOperand();
    while (Ok && Current()) {
        const TOperatorToken* op = CurrentOperator();
        if (!op) {
            Fail(); // expected an operator
            return;
        }
        if (op->Op == opClose || op->Op == opSemicolon)
            return; // left for the caller
        ParseInfix();
    }
}

// Callers make sure the current token is an operator. For 1+2*3 the "*" (9) binds tighter than the
// waiting "+" (8) and is written first, giving 1 2 3 * +.
void TParser::ParseInfix()
{
    auto* op = static_cast<TOperatorToken*>(Current());
    const TOperatorDef& def = OperatorTable()[op->Op];
    if (!def.Infix) {
        Fail(); // "=", "(" and "," end up here
        return;
    }
    ++Pos;
    ParseOperand();
    // Only a tighter-binding operator is taken into the right operand, so equal precedence
    // associates to the left (2^3^2 is 64). The recursion is at most as deep as there are
    // precedence levels.
    while (Ok && Current()) {
        const TOperatorToken* next = CurrentOperator();
        if (!next) {
            Fail();
            return;
        }
        if (OperatorTable()[next->Op].Precedence <= def.Precedence)
            break;
        ParseInfix();
    }
    if (Ok)
        Output->push_back(op);
}

void TParser::ParseOperand()
{
    if (!Ok)
        return;
    TToken* t = Current();
    if (!t) {
        Fail(); // statement incomplete
        return;
    }
    switch (t->Kind) {
    case tkInt:
    case tkReal:
    case tkChannel:
        Output->push_back(t);
        ++Pos;
        return;
    case tkFunction:
        ParseFunctionCall();
        return;
    case tkOperator:
        if (CurrentIs(opOpen)) {
            ++Pos;
            ParseExpression();
            if (!Ok)
                return;
            // "(1;2)" and "(1" both fail here, as ParseExpression also stops at ";" and at the end
            // of the tokens.
            if (!CurrentIs(opClose)) {
                Fail(); // closing bracket expected
                return;
            }
            ++Pos;
            return;
        }
        break;
    default:
        break;
    }
    Fail(); // expected an operand: a text, a misplaced "-" or "+", punctuation
}

void TParser::ParseFunctionCall()
{
    auto* function = static_cast<TFunctionToken*>(Current());
    ++Pos;
    if (!CurrentIs(opOpen)) {
        Fail(); // a function needs its brackets, also without arguments
        return;
    }
    ++Pos;
    int argCount = 0;
    if (CurrentIs(opClose)) {
        ++Pos;
    } else {
        for (;;) {
            ParseExpression();
            if (!Ok)
                return;
            ++argCount;
            // After ";" another expression must follow, so a trailing ";" before the bracket
            // fails.
            if (CurrentIs(opSemicolon)) {
                ++Pos;
            } else if (CurrentIs(opClose)) {
                ++Pos;
                break;
            } else {
                Fail();
                return;
            }
        }
    }
    if (!FunctionArgCountOk(function->Function, argCount)) {
        Fail();
        return;
    }
    // The program has no argument separators, so the count travels in the token.
    function->ArgCount = argCount;
    Output->push_back(function);
}

// The sign applies to the first operand alone: -2^2 becomes -1 2 * 2 ^, which is 4. The minus
// token itself is turned into the "*", and inserting -1 moves list slots but not the tokens, so
// pointers already written stay valid. Parse a list only once: a second pass would see -1*2^2 and
// give -4.
void TParser::ParseUnaryMinus()
{
    const std::size_t q = Pos;
    auto* minus = static_cast<TOperatorToken*>(Current());
    minus->Op = opMultiply;
    minus->Eval = OperatorTable()[opMultiply].Eval;
    Tokens->insert(Tokens->begin() + static_cast<std::ptrdiff_t>(q), std::make_unique<TIntToken>(-1));
    Output->push_back((*Tokens)[q].get());
    // The minus now sits at q + 1, so its operand starts at q + 2.
    Pos = q + 2;
    ParseOperand();
    if (Ok)
        Output->push_back(minus);
}
