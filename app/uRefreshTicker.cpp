/*
 * Makes a Qt timer the terminal's refresh clock: from construction to destruction, its timeouts
 * run the terminal's display refresh.
 */
#include "app/uRefreshTicker.h"

TRefreshTicker::TRefreshTicker(TTerminal& terminal) : Terminal(terminal)
{
    QObject::connect(&Timer, &QTimer::timeout, [this] { Terminal.RefreshDisplays(); });
    Terminal.SetRefreshClock(this);
}

TRefreshTicker::~TRefreshTicker() { Terminal.SetRefreshClock(nullptr); }

void TRefreshTicker::Start(int intervalMs) { Timer.start(intervalMs); }

void TRefreshTicker::Stop() { Timer.stop(); }
