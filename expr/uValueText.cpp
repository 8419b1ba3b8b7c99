#include "expr/uValueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Plain decimals such as "12.3" or "-0.25" (no exponent, at most 15 significant digits) are
// exact as integer / power of ten, and one IEEE division of two exact values is correctly
// rounded. This covers nearly every received number at a fraction of the general routine's
// cost; anything else goes to the general routine.
bool FastDecimal(const char* p, const char* last, double& value)
{
    static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    bool negative = false;
    if (p != last && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    uint64_t mantissa = 0;
    int digits = 0;
    int fraction = 0;
    bool seenPoint = false;
    bool anyDigit = false;
    for (; p != last; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (mantissa == 0 && c == '0') {
                if (seenPoint)
                    ++fraction;
                continue; // leading zeros carry no significant digit
            }
            if (++digits > 15)
                return false;
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            if (seenPoint)
                ++fraction;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            return false;
        }
    }
    if (!anyDigit || fraction > 22)
        return false;
    double v = static_cast<double>(mantissa) / PowersOfTen[fraction];
    value = negative ? -v : v;
    return true;
}

// Reads a decimal literal whose decimal point is already "."; the whole text must be used.
bool ParseDecimal(const char* first, const char* last, double& value)
{
    if (first == last)
        return false;
    if (FastDecimal(first, last, value))
        return true;
    bool negative = false;
    if (*first == '+' || *first == '-') {
        negative = *first == '-';
        ++first;
    }
    // Only digits or a point may open the number: no "inf", "nan" or hexadecimal forms.
    if (first == last || !((*first >= '0' && *first <= '9') || *first == '.'))
        return false;
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ptr != last)
        return false;
    if (ec == std::errc::result_out_of_range) {
        // Like strtod: too large becomes infinity, too small becomes zero.
        bool hugeExponent = false;
        for (const char* p = first; p != last; ++p)
            if (*p == 'e' || *p == 'E') {
                hugeExponent = p + 1 != last && p[1] != '-';
                break;
            }
        v = hugeExponent || v != 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc()) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

} // namespace

int32_t StrToIntCheck(std::string_view text, bool& valid)
{
    valid = false;
    if (text.empty())
        return 0;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
        if (v > std::numeric_limits<int32_t>::max())
            return 0;
    }
    valid = true;
    return static_cast<int32_t>(v);
}

double StrToFloatCheck(std::string_view text, bool& valid)
{
    valid = false;
    text = Trim(text);
    if (text.empty())
        return 0.0;
    // Number texts are short (a frame holds at most 255 characters); normalise on the stack.
    char local[320];
    std::string heap;
    char* buf = local;
    if (text.size() > sizeof local) {
        heap.assign(text);
        buf = heap.data();
    } else {
        text.copy(local, text.size());
    }
    for (std::size_t i = 0; i < text.size(); ++i)
        if (buf[i] == ',' || buf[i] == '.') {
            buf[i] = '.';
            break;
        }
    double v = 0.0;
    if (!ParseDecimal(buf, buf + text.size(), v))
        return 0.0;
    valid = true;
    return v;
}

std::string NormalizeDecimal(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == ',' || c == '.') {
            c = '.';
            break;
        }
    return out;
}

int32_t StrToIntTry(std::string_view text, bool& valid)
{
    valid = false;
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (!t.empty() && t.front() == '$') {
        base = 16;
        t.remove_prefix(1);
    } else if (t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    if (t.empty())
        return 0;
    uint64_t v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
    if (ec != std::errc() || ptr != t.data() + t.size())
        return 0;
    int64_t result;
    if (base == 16) {
        // Hexadecimal spells the 32 bits: $FFFFFFFF is -1, as colours are stored.
        if (v > 0xFFFFFFFFull)
            return 0;
        result = static_cast<int32_t>(static_cast<uint32_t>(v));
        if (negative)
            result = -result;
    } else {
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0))
            return 0;
        result = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    }
    if (result < std::numeric_limits<int32_t>::min() || result > std::numeric_limits<int32_t>::max())
        return 0;
    valid = true;
    return static_cast<int32_t>(result);
}

std::string IntToHexText(int64_t value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(static_cast<uint32_t>(value)));
    return buf;
}

namespace {

// Near the largest double, rounding to 15 digits can round up past it ("1.79769313486232e308"
// reads back as infinity); such a value is written rounded toward zero instead.
std::string WithoutOverflow(double value, std::string text)
{
    double back = 0;
    auto read = std::from_chars(text.data(), text.data() + text.size(), back);
    if (read.ec != std::errc::result_out_of_range)
        return text;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 16);
    std::string full(buf, r.ptr); // "-d.dddddddddddddddde+308"
    auto e = full.find('e');
    std::string mantissa = full.substr(0, e);
    mantissa.resize(mantissa.size() - 2); // keep 15 significant digits, cut the rest
    while (mantissa.back() == '0')
        mantissa.pop_back();
    if (mantissa.back() == '.')
        mantissa.pop_back();
    return mantissa + full.substr(e);
}

} // namespace

std::string FloatToTextCheck(double value, bool& valid)
{
    valid = true;
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "+Inf" : "-Inf";
    // The general format with 15 significant digits: trailing zeros dropped, exponent form
    // when the decimal exponent is below -4 or at least 15. Peers and devices read the
    // exponent as "E" followed by the bare exponent ("1E20", "1.5E-7").
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (r.ec != std::errc()) {
        valid = false;
        return {};
    }
    std::string text(buf, r.ptr);
    if (std::fabs(value) > 1E308)
        text = WithoutOverflow(value, std::move(text));
    auto e = text.find('e');
    if (e == std::string::npos)
        return text;
    std::string out = text.substr(0, e) + 'E';
    std::size_t i = e + 1;
    if (text[i] == '-')
        out += text[i++];
    else if (text[i] == '+')
        ++i;
    while (i + 1 < text.size() && text[i] == '0')
        ++i;
    out.append(text, i);
    return out;
}

bool StrToBoolCheck(std::string_view text, bool& valid)
{
    valid = true;
    if (text.substr(0, 4) == "true")
        return true;
    if (text.substr(0, 5) == "false")
        return false;
    valid = false;
    return false;
}

std::string BoolToText(bool value) { return value ? "true" : "false"; }

std::string FixDecimals(std::string_view number, int decimals, bool pad)
{
    if (decimals < 0)
        decimals = 0;
    std::string_view mantissa = number;
    std::string_view exponent;
    auto e = number.find_first_of("Ee");
    if (e != std::string_view::npos) {
        mantissa = number.substr(0, e);
        exponent = number.substr(e);
    }
    std::string out(mantissa);
    auto point = out.find_first_of(".,");
    if (point == std::string::npos) {
        if (pad && decimals > 0)
            out += '.' + std::string(decimals, '0');
    } else {
        std::size_t have = out.size() - point - 1;
        if (have > static_cast<std::size_t>(decimals))
            out.resize(decimals == 0 ? point : point + 1 + decimals);
        else if (pad && have < static_cast<std::size_t>(decimals))
            out.append(decimals - have, '0');
    }
    out += exponent;
    return out;
}
