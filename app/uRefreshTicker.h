#pragma once
// The refresh tick on the user-interface thread: a timer that runs the terminal's refresh pass
// at the interval the terminal asks for, while it is connected. The session owns one beside
// its terminal.

#include <QTimer>

#include "core/uTerminal.h"

class TRefreshTicker final : public IRefreshClock {
public:
    // Becomes the terminal's refresh clock until it goes.
    explicit TRefreshTicker(TTerminal& terminal);
    ~TRefreshTicker() override;
    TRefreshTicker(const TRefreshTicker&) = delete;
    TRefreshTicker& operator=(const TRefreshTicker&) = delete;

    void Start(int intervalMs) override;
    void Stop() override;

    bool Running() const { return Timer.isActive(); }
    int Interval() const { return Timer.interval(); }

private:
    TTerminal& Terminal;
    QTimer Timer;
};
