#pragma once
// Compiles expressions the way the compile pass does and renders tokens and programs as
// short texts, so tests compare whole token lists and programs at once.

#include <cstdio>
#include <string>
#include <string_view>

#include "expr/uLists.h"
#include "expr/ULexer.h"
#include "expr/UParser.h"
#include "expr/UInterpreter.h"

struct TCompiled {
    TTokenList Tokens;
    TIntList Channels;
    TProgram Program;
    bool Lexed = false;
    bool Empty = false;
    bool Parsed = false;
};

inline void Compile(std::string_view source, TCompiled& c)
{
    TLexer lexer;
    c.Lexed = lexer.Tokenise(source, c.Tokens, c.Channels);
    c.Empty = lexer.Empty;
    TParser parser;
    c.Parsed = c.Lexed && parser.Parse(c.Tokens, c.Program);
}

// i12, r3.25, 'text', operator symbols, function names (with "/n" arguments once parsed), #5.
inline std::string RenderToken(const TToken& t)
{
    char buf[64];
    switch (t.Kind) {
    case tkInt:
        std::snprintf(buf, sizeof buf, "i%d", static_cast<const TIntToken&>(t).Value);
        return buf;
    case tkReal:
        std::snprintf(buf, sizeof buf, "r%.17g", static_cast<const TRealToken&>(t).Value);
        return buf;
    case tkString:
        return "'" + static_cast<const TStringToken&>(t).Text + "'";
    case tkOperator:
        return OperatorTable()[static_cast<const TOperatorToken&>(t).Op].Symbol;
    case tkFunction: {
        const auto& f = static_cast<const TFunctionToken&>(t);
        return std::string(FunctionTable()[f.Function].Name) + "/" + std::to_string(f.ArgCount);
    }
    case tkChannel:
        std::snprintf(buf, sizeof buf, "#%d", static_cast<const TChannelToken&>(t).Channel);
        return buf;
    }
    return "?";
}

template <class List>
std::string RenderList(const List& list)
{
    std::string s;
    for (const auto& t : list) {
        if (!s.empty())
            s += ' ';
        s += RenderToken(*t);
    }
    return s;
}
