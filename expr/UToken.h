#pragma once
// Tokens of an instrument's expression. The lexer creates them into the instrument's token
// list (which owns them); the parser's reverse-Polish program refers to the same objects.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum TTokenKind : int {
    tkInt = 1,
    tkReal = 2,
    tkString = 3,
    tkOperator = 4,
    tkFunction = 5,
    tkChannel = 7,
};

class TToken {
public:
    explicit TToken(int kind) : Kind(kind) {}
    virtual ~TToken() = default;
    const int Kind;
};

using TTokenList = std::vector<std::unique_ptr<TToken>>;
using TProgram = std::vector<TToken*>;
