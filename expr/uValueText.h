#pragma once
// The one place where numbers, integers, colours and booleans are read from and written to
// text: the protocol, the expression lexer, the property editor and the project file all use
// these, so a number typed into a setting reads exactly like one received on a line.

#include <cstdint>
#include <string>
#include <string_view>

// Non-empty text of digits "0"-"9" only; anything else (sign, blank, empty) is invalid and gives 0.
int32_t StrToIntCheck(std::string_view text, bool& valid);

// Number text: the first "," or "." is the decimal point; optional sign, fraction and exponent;
// leading and trailing blanks tolerated. Invalid gives 0. Allocates nothing.
double StrToFloatCheck(std::string_view text, bool& valid);

// Replaces only the first "," or "." with ".", the separator the conversion expects.
std::string NormalizeDecimal(std::string_view text);

// Signed integer conversion that also reads hexadecimal written with a leading "$".
int32_t StrToIntTry(std::string_view text, bool& valid);

// "$" followed by exactly 8 upper-case hexadecimal digits.
std::string IntToHexText(int64_t value);

// General format with up to 15 significant digits and "." as decimal point; exponent form
// ("1E20", "1.23456E-10": "E", no "+", no leading zeros) when the decimal exponent is below
// -4 or at least 15. NaN and infinities give "NaN", "+Inf" and "-Inf".
std::string FloatToTextCheck(double value, bool& valid);

// "true"/"false" matched case-sensitively at the start of the text.
bool StrToBoolCheck(std::string_view text, bool& valid);
std::string BoolToText(bool value);

// Cuts or pads the fraction of an already formatted number to n digits; an exponent part
// is split off first and put back unchanged.
std::string FixDecimals(std::string_view number, int decimals, bool pad);
