#pragma once
// One running panel as one object graph. main owns the session and hands it by reference to
// the window; tests build their own.
//
//   TSession
//   ├── Terminal   channel table, dispatch, the interpreter; drives Ports through IInterfaces
//   ├── Ports      the interface list; each interface delivers to Terminal as its frame sink
//   ├── Refresh    the refresh tick: runs Terminal's refresh pass while it is connected
//   └── Settings   the general settings of the project
//
// The window (TMainForm) adds the views: the sheets (which the terminal reaches as its
// instrument directory and sheet switch), the console and terminal pages, and the interface
// page, which observes Ports.

#include "app/uRefreshTicker.h"
#include "core/uTerminal.h"
#include "ports/uPortList.h"
#include "project/uSettings.h"

class TSession {
public:
    TSession() = default;
    // The interfaces go (with the list, before the terminal they deliver to) once closed.
    ~TSession() { Terminal.Disconnect(); }
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    TTerminal Terminal;
    TPortList Ports{Terminal};
    // Goes before the terminal whose clock it is.
    TRefreshTicker Refresh{Terminal};
    // The project's general settings (section "QDGENERAL").
    TSettings Settings;
};
