#pragma once
// Cuts an expression text into tokens and collects the channels it reads.

#include <string_view>

#include "expr/uLists.h"
#include "expr/UToken.h"

class TLexer {
public:
    // Appends the tokens of source to tokens and every channel reference, in order and with
    // duplicates, to channels. Returns Success. A failed run stops at once and keeps the
    // tokens made so far.
    bool Tokenise(std::string_view source, TTokenList& tokens, TIntList& channels);

    bool Success = false;
    // The text held nothing but blanks and control characters.
    bool Empty = false;

private:
    bool ReadNumber();
    bool ReadChannel();
    bool ReadText();
    bool ReadOperator();
    bool ReadFunction();

    std::string_view Source;
    std::size_t Pos = 0;
    TTokenList* Tokens = nullptr;
    TIntList* Channels = nullptr;
};
