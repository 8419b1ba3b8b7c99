#pragma once
// One running panel as one object graph. main owns the session and hands it by reference to
// the window; tests build their own.
//
//   TSession
//   ├── Project    the open project: file, folder, modified flag, sections, save providers
//   ├── Terminal   channel table, dispatch, the interpreter; drives Ports through IInterfaces
//   ├── Ports      the interface list; each interface delivers to Terminal as its frame sink
//   ├── Refresh    the refresh tick: runs Terminal's refresh pass while it is connected
//   ├── Settings   the general settings of the project
//   └── Book       the window's sheet book, while a window is up
//
// The window (TMainForm) adds the views: the sheet book (which the terminal reaches as its
// instrument directory and sheet switch), the console and terminal pages, and the interface
// page, which observes Ports.

#include "app/uRefreshTicker.h"
#include "core/uTerminal.h"
#include "ports/uPortList.h"
#include "project/uProject.h"
#include "project/uSettings.h"

class TSheetBook;

class TSession {
public:
    TSession() = default;
    // The interfaces go (with the list, before the terminal they deliver to) once closed.
    ~TSession() { Terminal.Disconnect(); }
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    // Declared first: the parts below declare their sections in it and go before it.
    TProject Project;
    TTerminal Terminal;
    TPortList Ports{Terminal};
    // Goes before the terminal whose clock it is.
    TRefreshTicker Refresh{Terminal};
    // The project's general settings (section "QDGENERAL").
    TSettings Settings;
    // The sheets of the window over this session (owned by the window; null without one).
    TSheetBook* Book = nullptr;
};
