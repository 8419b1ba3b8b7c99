#pragma once
// A font as the project file and the settings know it: what the window needs to rebuild the
// toolkit's font, and nothing the toolkit alone can answer. The window converts it to and from
// its own font type.

#include <cstdint>
#include <string>

struct TFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool StrikeOut = false;
    bool Underline = false;

    bool Any() const { return Bold || Italic || StrikeOut || Underline; }
    bool operator==(const TFontStyles&) const = default;
};

struct TFont {
    std::string Name;
    // In the toolkit's size unit; the window reports and applies it unchanged.
    int32_t Size = 0;
    // $00BBGGRR, red in the low byte.
    uint32_t Color = 0;
    TFontStyles Style;

    bool operator==(const TFont&) const = default;
};

// What a font without further description looks like. The window replaces it at start-up with
// the toolkit's own default font; until then it is the window font of a fresh install.
inline TFont DefaultFont{"DejaVu Sans", 10, 0x00000000, {}};
