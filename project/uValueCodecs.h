#pragma once
// How each kind of value is written after its key in a project file and read back. A codec
// knows text and value only; which object and key a value belongs to is the entry's business
// (uFileEntry). Parse gives nothing for a text that is no value of the kind, and the entry
// then leaves the object as it is.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/uFont.h"

// Decimal digits, "-" before a negative value.
struct TIntegerCodec {
    using TValue = int32_t;
    void Append(std::string& out, int32_t value) const;
    std::optional<int32_t> Parse(std::string_view text) const;
};

// Shortest form that reads back exactly, "." as decimal point; "," is read as well.
struct TRealCodec {
    using TValue = double;
    void Append(std::string& out, double value) const;
    std::optional<double> Parse(std::string_view text) const;
};

// "true" or "false"; a value beginning with either reads as it.
struct TBoolCodec {
    using TValue = bool;
    void Append(std::string& out, bool value) const;
    std::optional<bool> Parse(std::string_view text) const;
};

// "$" and 8 upper-case hexadecimal digits of $00BBGGRR; decimal is read as well.
struct TColorCodec {
    using TValue = uint32_t;
    void Append(std::string& out, uint32_t value) const;
    std::optional<uint32_t> Parse(std::string_view text) const;
};

// The text between double quotes. Control characters and trailing blanks are not written: a
// line end inside the text would end the line in the file.
struct TStringCodec {
    using TValue = std::string;
    void Append(std::string& out, const std::string& value) const;
    std::optional<std::string> Parse(std::string_view text) const;
};

// name="..." size=.. color=$........ [style=bold,italic,strikeout,underline]
struct TFontCodec {
    using TValue = TFont;
    void Append(std::string& out, const TFont& value) const;
    // Always a font: what the text does not name keeps DefaultFont's value.
    std::optional<TFont> Parse(std::string_view text) const;
};

// The name at the index; read back by name, without regard to letter case.
struct TEnumCodec {
    using TValue = int32_t;
    std::vector<std::string> Names;
    void Append(std::string& out, int32_t value) const;
    std::optional<int32_t> Parse(std::string_view text) const;
};

// Two integers that are stored as one value, such as a position.
struct TIntXY {
    int32_t X = 0;
    int32_t Y = 0;
};

// "x=" x " y=" y; both parts must be valid for either to be set.
struct TIntXYCodec {
    using TValue = TIntXY;
    void Append(std::string& out, const TIntXY& value) const;
    std::optional<TIntXY> Parse(std::string_view text) const;
};
