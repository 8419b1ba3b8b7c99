#pragma once
// The window's answer to an interface that needs a password at connect time: a small dialog
// with a hidden entry. It never holds the connection attempt (no nested event loop): the
// attempt fails for want of a password, the dialog stays open, and the answer is kept in the
// interface's memory for the session before the connection is made again.

#include <QCoreApplication>
#include <QInputDialog>
#include <QPointer>
#include <functional>
#include <string>

#include "ports/uPorts.h"

class QWidget;
class TPortList;

class TPasswordPrompt : public IPasswordPrompt {
    Q_DECLARE_TR_FUNCTIONS(TPasswordPrompt)

public:
    // reconnect: makes the connection again once the user answered.
    TPasswordPrompt(QWidget* parent, TPortList& ports, std::function<void()> reconnect);
    ~TPasswordPrompt() override;

    bool AskPassword(TQDPort& port, const std::string& user, const std::string& place, std::string& password) override;

    // The open question (null when none); tests answer it.
    QInputDialog* Dialog() const { return Open.data(); }

private:
    void Answered(TQDPort* port, const QString& password);

    QWidget* Parent;
    TPortList& Ports;
    std::function<void()> Reconnect;
    QPointer<QInputDialog> Open;
};
