#pragma once
// SIGINT, SIGTERM and SIGHUP end the program as closing the main window does. The handler
// only writes the signal number into a pipe; the event loop reads it and acts, so no toolkit
// code ever runs inside the handler.

#include <QObject>
#include <functional>

class QSocketNotifier;

class TSignalBridge : public QObject {
    Q_OBJECT
public:
    explicit TSignalBridge(std::function<void(int)> onSignal, QObject* parent = nullptr);
    ~TSignalBridge() override;

private:
    std::function<void(int)> OnSignal;
    QSocketNotifier* Notifier = nullptr;
};
