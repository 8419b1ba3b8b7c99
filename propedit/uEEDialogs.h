#pragma once
// The dialogs rows run: colour, font and file choosers.

#include <QString>
#include <cstdint>
#include <functional>

#include "core/uFont.h"

class QWidget;

// Each chooser opens window-modal over `over` and returns at once: the one main loop keeps
// running (no nested loop while the user picks). `chosen` runs only when the user confirms,
// and never after `over` is gone, since the dialog is its child. Replaceable so that a test
// can answer them: the one set of choosers of the process (Seam), which every window uses.
struct TEEDialogs {
    std::function<void(QWidget* over, uint32_t color, std::function<void(uint32_t)> chosen)> PickColor;
    std::function<void(QWidget* over, const TFont& font, std::function<void(const TFont&)> chosen)> PickFont;
    // save: a save dialog (file rows) rather than an open dialog that needs an existing file.
    std::function<void(QWidget* over, const QString& title, const QString& filter, const QString& dir, bool save,
                       std::function<void(const QString&)> chosen)>
        PickFile;

    static TEEDialogs& Seam();
};
