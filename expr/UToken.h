#pragma once
// Tokens of an instrument's expression. The lexer creates them into the instrument's token
// list (which owns them); the parser's reverse-Polish program refers to the same objects.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

enum TTokenKind : int {
    tkInt = 1,
    tkReal = 2,
    tkString = 3,
    tkOperator = 4,
    tkFunction = 5,
    tkChannel = 7,
};

class TUPNStack;
// Evaluation routines: an operator pops its two operands and pushes one result; a function
// pops its argument count and pushes one result.
using TOperatorEval = void (*)(TUPNStack& stack);
using TFunctionEval = void (*)(TUPNStack& stack, int argCount);

class TToken {
public:
    explicit TToken(int kind) : Kind(kind) {}
    virtual ~TToken() = default;
    const int Kind;
};

class TIntToken final : public TToken {
public:
    explicit TIntToken(int32_t value) : TToken(tkInt), Value(value) {}
    int32_t Value;
};

class TRealToken final : public TToken {
public:
    explicit TRealToken(double value) : TToken(tkReal), Value(value) {}
    double Value;
};

class TStringToken final : public TToken {
public:
    explicit TStringToken(std::string text) : TToken(tkString), Text(std::move(text)) {}
    std::string Text;
};

class TOperatorToken final : public TToken {
public:
    TOperatorToken(int op, TOperatorEval eval) : TToken(tkOperator), Op(op), Eval(eval) {}
    // Row of the operator table; the parser turns a leading "-" into a multiplication.
    int Op;
    // Null for punctuation rows, which never reach a program.
    TOperatorEval Eval;
};

class TFunctionToken final : public TToken {
public:
    TFunctionToken(int function, TFunctionEval eval) : TToken(tkFunction), Function(function), Eval(eval) {}
    int Function;
    TFunctionEval Eval;
    // Filled in by the parser once the call's arguments are counted.
    int ArgCount = 0;
};

// The channels an expression can name, #0 to #999; the terminal keeps exactly these.
constexpr int ChannelCount = 1000;

class TChannelToken final : public TToken {
public:
    explicit TChannelToken(int channel) : TToken(tkChannel), Channel(channel) {}
    int Channel;
};

using TTokenList = std::vector<std::unique_ptr<TToken>>;
using TProgram = std::vector<TToken*>;
