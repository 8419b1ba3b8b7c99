/*
 * Turns an expression text into typed tokens in one pass from left to right, without judging
 * whether their order makes sense. Tokenise picks a reader by the character at the read position;
 * the reader appends its token and moves the position past the text it used. The readers share the
 * source view, the position and the two output lists, all set at the start of Tokenise. A position
 * that no reader accepts ends the run.
 */
#include "expr/ULexer.h"

#include "expr/uValueText.h"
#include "expr/UInterpreter.h"
#include "expr/UParser.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNumberChar(char c) { return IsDigit(c) || c == '.' || c == ','; }

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Folds ASCII capitals to lower case, the form in which the function table holds its names.
char FoldUpper(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool TLexer::Tokenise(std::string_view source, TTokenList& tokens, TIntList& channels)
{
    Success = false;
    Empty = false;
    Tokens = &tokens;
    Channels = &channels;
    // Trailing control characters go too, such as a final line break. Between tokens only spaces
    // and tabs are skipped, so a line break there fails the run.
    while (!source.empty() && static_cast<unsigned char>(source.back()) <= ' ')
        source.remove_suffix(1);
    if (source.empty()) {
        Empty = true;
        return false;
    }
    Source = source;
    Pos = 0;
    for (;;) {
        while (Pos < Source.size() && (Source[Pos] == ' ' || Source[Pos] == '\t'))
            ++Pos;
        if (Pos >= Source.size()) {
            Success = true;
            return true;
        }
        const char c = Source[Pos];
        bool ok;
        if (IsDigit(c))
            ok = ReadNumber();
        else if (c == '#')
            ok = ReadChannel();
        else if (IsQuote(c))
            ok = ReadText();
        else
            ok = ReadOperator() || ReadFunction();
        if (!ok)
            return false;
    }
}

// The longest stretch of digits, "." and ","; digits only make an integer, otherwise the first
// separator is the decimal point and a second one makes the number invalid. There is no
// exponent: the "e" of 1e3 is left for the next token.
bool TLexer::ReadNumber()
{
    std::size_t end = Pos;
    bool whole = true;
    while (end < Source.size() && IsNumberChar(Source[end])) {
        whole = whole && IsDigit(Source[end]);
        ++end;
    }
    const std::string_view text = Source.substr(Pos, end - Pos);
    bool valid = false;
    // Digits alone must fit an int32_t: 2147483648 fails, while 2147483648.0 is read as a real. A
    // comma after a digit belongs to the number, so "1,5" is the single value 1.5.
    if (whole) {
        const int32_t value = StrToIntCheck(text, valid);
        if (valid)
            Tokens->push_back(std::make_unique<TIntToken>(value));
    } else {
        const double value = StrToFloatCheck(text, valid);
        if (valid)
            Tokens->push_back(std::make_unique<TRealToken>(value));
    }
    Pos = end;
    return valid;
}

bool TLexer::ReadChannel()
{
    std::size_t end = Pos + 1;
    while (end < Source.size() && IsDigit(Source[end]))
        ++end;
    if (end == Pos + 1)
        return false; // "#" at the end or before a non-digit
    bool valid = false;
    // Leading zeros are accepted: "#007" is channel 7. "#1000" is refused.
    const int32_t channel = StrToIntCheck(Source.substr(Pos + 1, end - Pos - 1), valid);
    if (!valid || channel >= ChannelCount)
        return false;
    Tokens->push_back(std::make_unique<TChannelToken>(channel));
    Channels->Add(channel);
    Pos = end;
    return true;
}

// Either quote closes a literal; a quote preceded by "/" belongs to the text instead.
bool TLexer::ReadText()
{
    std::string text;
    std::size_t segment = Pos + 1;
    for (;;) {
        std::size_t q = segment;
        while (q < Source.size() && !IsQuote(Source[q]))
            ++q;
        if (q >= Source.size())
            return false; // unterminated
        // The "/" is dropped and the quote kept, so 'a/'b' yields a'b. The search resumes behind
        // the kept quote, hence a literal cannot end in "/".
        if (q > segment && Source[q - 1] == '/') {
            text.append(Source.substr(segment, q - 1 - segment));
            text.push_back(Source[q]);
            segment = q + 1;
            continue;
        }
        text.append(Source.substr(segment, q - segment));
        Tokens->push_back(std::make_unique<TStringToken>(std::move(text)));
        Pos = q + 1;
        return true;
    }
}

bool TLexer::ReadOperator()
{
    const std::string_view rest = Source.substr(Pos);
    // The first matching row wins, so a longer symbol must stand before its prefix: "<=5" gives
    // "<=" and 5, not "<", "=" and 5.
    for (int op = 0; op < opCount; ++op) {
        const std::string_view symbol = OperatorTable()[op].Symbol;
        if (rest.starts_with(symbol)) {
            Tokens->push_back(std::make_unique<TOperatorToken>(op, OperatorTable()[op].Eval));
            Pos += symbol.size();
            return true;
        }
    }
    return false;
}

// Names match case-insensitively as prefixes: "sinus" is "sin" followed by "us".
bool TLexer::ReadFunction()
{
    for (int f = 0; f < fnCount; ++f) {
        const std::string_view name = FunctionTable()[f].Name;
        // Tokenise calls this only with the position inside the source, so the subtraction cannot
        // wrap.
        if (Source.size() - Pos < name.size())
            continue;
        bool match = true;
        for (std::size_t i = 0; i < name.size() && match; ++i)
            match = FoldUpper(Source[Pos + i]) == name[i];
        if (match) {
            Tokens->push_back(std::make_unique<TFunctionToken>(f, FunctionTable()[f].Eval));
            Pos += name.size();
            return true;
        }
    }
    return false;
}
