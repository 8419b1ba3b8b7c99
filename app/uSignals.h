#pragma once
// SIGINT, SIGTERM and SIGHUP end the program as closing the main window does. The handler
// only writes the signal number into a pipe and sets a flag; the event loop reads the pipe
// and acts, so no toolkit code ever runs inside the handler. A project load asks the flag
// (through TProject::AbandonRequested = &Pending) and is abandoned, so a signal is acted on
// during a long load too.

#include <QObject>
#include <functional>

class QSocketNotifier;

class TSignalBridge : public QObject {
    Q_OBJECT
public:
    explicit TSignalBridge(std::function<void(int)> onSignal, QObject* parent = nullptr);
    ~TSignalBridge() override;

    // A signal arrived that the event loop has not acted on yet. Work that keeps the event
    // loop waiting (loading a project) asks this and stops early, so the signal is acted on.
    static bool Pending();

private:
    std::function<void(int)> OnSignal;
    QSocketNotifier* Notifier = nullptr;
};
