#pragma once
// Checks a token list against the expression grammar and writes the same tokens in
// reverse-Polish order into an instrument's program.

#include <cstddef>

#include "expr/UToken.h"

// Operators in the order the lexer searches them: a two-character symbol comes before its
// one-character prefix. The enum is the table row.
enum TOperatorId : int {
    opEqual,        // "=="
    opAssign,       // "=", recognised but accepted nowhere
    opOpen,         // "("
    opClose,        // ")"
    opComma,        // ",", recognised but accepted nowhere (the decimal comma)
    opSemicolon,    // ";", separates arguments
    opNotEqual,     // "/="
    opLessEqual,    // "<="
    opLess,         // "<"
    opGreaterEqual, // ">="
    opGreater,      // ">"
    opAdd,          // "+"
    opSubtract,     // "-"
    opMultiply,     // "*"
    opDivide,       // "/"
    opPower,        // "^"
    opCount
};

struct TOperatorDef {
    const char* Symbol;
    int Precedence;
    bool Infix;
    TOperatorEval Eval; // null for punctuation
};

// The table, in the order of the enumeration.
const TOperatorDef* OperatorTable();

class TParser {
public:
    // Appends the reverse-Polish form of tokens to program (which the caller empties first).
    // A leading minus adds a token to tokens. On failure program is left empty.
    bool Parse(TTokenList& tokens, TProgram& program);

    // Deeper nesting of brackets and argument lists fails the parse. A text of 255 characters
    // cannot nest deeper than this, so the limit only guards the stack against longer ones.
    static constexpr int MaxNesting = 256;

private:
    // expression := [ "-" ] operand { infix-operator operand }
    void ParseExpression();
    // Handles the infix operator at the read position and every following one that binds tighter.
    void ParseInfix();
    // operand := integer | real | channel | "(" expression ")" | function-call
    void ParseOperand();
    // function-call := function-name "(" [ expression { ";" expression } ] ")"
    void ParseFunctionCall();
    // A leading "-" becomes -1 * operand.
    void ParseUnaryMinus();

    TToken* Current() const;
    const TOperatorToken* CurrentOperator() const;
    bool CurrentIs(int op) const;
    void Fail() { Ok = false; }

    TTokenList* Tokens = nullptr;
    TProgram* Output = nullptr;
    std::size_t Pos = 0;
    int Nesting = 0;
    bool Ok = true;
};
