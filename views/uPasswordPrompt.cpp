#include "views/uPasswordPrompt.h"

#include <QInputDialog>
#include <QLineEdit>

#include "ports/uMQTTPort.h"
#include "ports/uPortList.h"

TPasswordPrompt::TPasswordPrompt(QWidget* parent, TPortList& ports, std::function<void()> reconnect)
    : Parent(parent), Ports(ports), Reconnect(std::move(reconnect))
{
}

TPasswordPrompt::~TPasswordPrompt()
{
    if (Open)
        delete Open.data();
}

bool TPasswordPrompt::AskPassword(TQDPort& port, const std::string& user, const std::string& place, std::string&)
{
    // One question at a time; a second connection attempt meanwhile is the same question.
    if (Open)
        return false;
    auto* dialog = new QInputDialog(Parent);
    dialog->setObjectName("PasswordQuestion");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextEchoMode(QLineEdit::Password);
    dialog->setWindowTitle(tr("Passwort"));
    dialog->setLabelText(tr("Passwort für %1 bei %2:").arg(QString::fromStdString(user), QString::fromStdString(place)));
    TQDPort* asking = &port;
    QObject::connect(dialog, &QInputDialog::textValueSelected, dialog,
                     [this, asking](const QString& text) { Answered(asking, text); });
    Open = dialog;
    dialog->open();
    return false;
}

void TPasswordPrompt::Answered(TQDPort* port, const QString& password)
{
    // The dialog closes itself; a refused password may be asked for again at once.
    Open = nullptr;
    // The interface may have gone while the question was open.
    if (password.isEmpty() || Ports.IndexOf(port) < 0)
        return;
    auto* mqtt = dynamic_cast<TMQTTPort*>(port);
    if (!mqtt)
        return;
    mqtt->SetSessionPassword(password.toStdString());
    if (Reconnect)
        Reconnect();
}
