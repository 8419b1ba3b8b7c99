#pragma once
// The main pages, and what the window's helpers (file handling, page switch) ask of it.

#include <QString>

#include "project/uFileLoader.h"

// In the order of the page tabs and the ribbon pages.
struct TPages {
    enum TPage { pgRun = 0, pgEdit = 1, pgConsole = 2, pgTerm = 3, pgInterface = 4, PageCount = 5 };
};

class IMainPages : public IFileUi {
public:
    virtual void SelectPage(int page) = 0;
    virtual void Disconnect() = 0;
    // The panel that covers the work area while a project loads.
    virtual void ShowBusy(bool shown) = 0;
    // A note in the status line until the connection state changes.
    virtual void ShowStatusNote(const QString& text) = 0;
};
