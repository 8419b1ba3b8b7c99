#include "project/uValueCodecs.h"

#include <charconv>
#include <cmath>

#include "expr/uValueText.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What the file writes for an integer: digits, "-" before a negative value. A "+", blanks or a
// lone "-" are not integers here.
int32_t ReadInteger(std::string_view text, bool& valid)
{
    if (text.empty() || text.front() != '-')
        return StrToIntCheck(text, valid);
    std::string_view digits = text.substr(1);
    for (char c : digits)
        if (!IsDigit(c)) {
            valid = false;
            return 0;
        }
    if (digits.empty()) {
        valid = false;
        return 0;
    }
    // Digits only from here, so the signed conversion sees exactly the written form and also
    // takes the most negative value.
    return StrToIntTry(text, valid);
}

// The run of an integer at pos ("-" and digits); end receives the position after it.
std::string_view ScanInteger(std::string_view text, std::size_t pos, std::size_t& end)
{
    std::size_t start = pos;
    if (pos < text.size() && text[pos] == '-')
        ++pos;
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    end = pos;
    return start <= text.size() ? text.substr(start, pos - start) : std::string_view{};
}

// Control characters would break the line structure of the file (a line end inside a text
// would start a new line, possibly one that reads as a section header). Trailing blanks go too.
void AppendWritableText(std::string& out, std::string_view text)
{
    std::size_t kept = out.size();
    for (char c : text)
        if (static_cast<unsigned char>(c) >= ' ') {
            out += c;
            if (c != ' ')
                kept = out.size();
        }
    out.resize(kept);
}

void AppendInteger(std::string& out, int32_t value)
{
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

constexpr struct {
    const char* Name;
    bool TFontStyles::*Flag;
} FontStyleNames[] = {
    {"bold", &TFontStyles::Bold},
    {"italic", &TFontStyles::Italic},
    {"strikeout", &TFontStyles::StrikeOut},
    {"underline", &TFontStyles::Underline},
};

} // namespace

void TIntegerCodec::Append(std::string& out, int32_t value) const { AppendInteger(out, value); }

std::optional<int32_t> TIntegerCodec::Parse(std::string_view text) const
{
    bool valid = false;
    int32_t v = ReadInteger(text, valid);
    return valid ? std::optional<int32_t>(v) : std::nullopt;
}

void TRealCodec::Append(std::string& out, double value) const
{
    bool valid = false;
    std::string text = FloatToTextCheck(value, valid);
    if (valid)
        out += text;
}

std::optional<double> TRealCodec::Parse(std::string_view text) const
{
    bool valid = false;
    double v = StrToFloatCheck(text, valid);
    // A number too large for a double reads as infinity, which is written as "+Inf" and never
    // read back: refused, so that the setting keeps a value the file can hold.
    return valid && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

void TBoolCodec::Append(std::string& out, bool value) const { out += BoolToText(value); }

std::optional<bool> TBoolCodec::Parse(std::string_view text) const
{
    bool valid = false;
    bool v = StrToBoolCheck(text, valid);
    return valid ? std::optional<bool>(v) : std::nullopt;
}

void TColorCodec::Append(std::string& out, uint32_t value) const { out += IntToHexText(value); }

std::optional<uint32_t> TColorCodec::Parse(std::string_view text) const
{
    bool valid = false;
    int32_t v = StrToIntTry(text, valid);
    return valid ? std::optional<uint32_t>(static_cast<uint32_t>(v)) : std::nullopt;
}

void TStringCodec::Append(std::string& out, const std::string& value) const
{
    // A double quote inside the text is written as it is: the reader takes everything between
    // the first and the last quote of the value.
    out += '"';
    AppendWritableText(out, value);
    out += '"';
}

std::optional<std::string> TStringCodec::Parse(std::string_view text) const
{
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return std::nullopt;
    return std::string(text.substr(1, text.size() - 2));
}

void TFontCodec::Append(std::string& out, const TFont& font) const
{
    out += "name=\"";
    AppendWritableText(out, font.Name);
    out += "\" size=";
    AppendInteger(out, font.Size);
    out += " color=";
    out += IntToHexText(font.Color);
    if (font.Style.Any()) {
        out += " style=";
        bool first = true;
        for (const auto& style : FontStyleNames)
            if (font.Style.*style.Flag) {
                if (!first)
                    out += ',';
                out += style.Name;
                first = false;
            }
    }
}

std::optional<TFont> TFontCodec::Parse(std::string_view value) const
{
    TFont font = DefaultFont;
    // The quoted name may hold anything; the other parts are not looked for inside it.
    std::size_t quotedBegin = std::string_view::npos, quotedEnd = std::string_view::npos;
    if (std::size_t key = value.find("name=\""); key != std::string_view::npos) {
        std::size_t begin = key + 6;
        std::size_t close = value.find('"', begin);
        if (close != std::string_view::npos) {
            if (close > begin)
                font.Name = std::string(value.substr(begin, close - begin));
            quotedBegin = key;
            quotedEnd = close + 1;
        }
    }
    // The text of a part: from after its key to the next blank or the end of the value.
    auto part = [&](std::string_view key, std::string_view& text) {
        std::size_t from = 0;
        for (;;) {
            std::size_t at = value.find(key, from);
            if (at == std::string_view::npos)
                return false;
            if (quotedBegin != std::string_view::npos && at >= quotedBegin && at < quotedEnd) {
                from = quotedEnd;
                continue;
            }
            std::size_t begin = at + key.size();
            std::size_t blank = value.find(' ', begin);
            text = value.substr(begin, blank == std::string_view::npos ? std::string_view::npos
                                                                       : blank - begin);
            return true;
        }
    };
    std::string_view text;
    bool valid = false;
    if (part("size=", text)) {
        int32_t size = ReadInteger(text, valid);
        if (valid)
            font.Size = size;
    }
    if (part("color=", text)) {
        int32_t color = StrToIntTry(text, valid);
        if (valid)
            font.Color = static_cast<uint32_t>(color);
    }
    if (part("style=", text))
        for (const auto& style : FontStyleNames)
            if (text.find(style.Name) != std::string_view::npos)
                font.Style.*style.Flag = true;
    return font;
}

void TEnumCodec::Append(std::string& out, int32_t index) const
{
    if (index >= 0 && static_cast<std::size_t>(index) < Names.size())
        out += Names[static_cast<std::size_t>(index)];
}

std::optional<int32_t> TEnumCodec::Parse(std::string_view text) const
{
    if (text.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (EqualsIgnoringCase(text, Names[i]))
            return static_cast<int32_t>(i);
    return std::nullopt;
}

void TIntXYCodec::Append(std::string& out, const TIntXY& value) const
{
    out += "x=";
    AppendInteger(out, value.X);
    out += " y=";
    AppendInteger(out, value.Y);
}

std::optional<TIntXY> TIntXYCodec::Parse(std::string_view text) const
{
    // Only the written form "x=<x> y=<y>" is relied on: the characters after "x" and "y" are
    // skipped without looking at them.
    if (text.empty() || text.front() != 'x')
        return std::nullopt;
    std::size_t end = 0;
    bool validX = false, validY = false;
    const int32_t x = ReadInteger(ScanInteger(text, 2, end), validX);
    if (!validX || end + 1 >= text.size() || text[end + 1] != 'y')
        return std::nullopt;
    const int32_t y = ReadInteger(ScanInteger(text, end + 3, end), validY);
    if (!validY)
        return std::nullopt;
    return TIntXY{x, y};
}
