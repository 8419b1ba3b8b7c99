#pragma once
// The dialogs rows run: colour, font and file choosers.

#include <QString>
#include <cstdint>
#include <functional>

#include "core/uFont.h"

// Replaceable so that a test can answer them. Each returns whether the user confirmed.
struct TEEDialogs {
    static std::function<bool(uint32_t& color)> PickColor;
    static std::function<bool(TFont& font)> PickFont;
    // save: a save dialog (file rows) rather than an open dialog that needs an existing file.
    static std::function<bool(const QString& title, const QString& filter, const QString& dir, bool save,
                              QString& chosen)>
        PickFile;
};
