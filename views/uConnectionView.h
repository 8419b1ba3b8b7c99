#pragma once
// A page that follows the connection: its log or capture opens and closes with it, its
// indicator shows whether it is on and connected, and it takes what arrived on the refresh tick.

class IConnectionView {
public:
    virtual ~IConnectionView() = default;
    virtual void ConnectionStarted() = 0;
    virtual void ConnectionStopped() = 0;
    virtual void ShowIndicator() = 0;
    virtual void Drain() = 0;
};
