#pragma once
// An interface's last failure in the user's words: the reason under its box and its settings,
// and the main status label after a connect. The functions belong to no class: their texts
// are in the unit's translation context ("uportfailuretext").

#include <QString>
#include <string>

#include "ports/uPorts.h"

// The reason of an interface's last failure in the user's words ("Port 15005 ist bereits
// belegt"); empty when there is none.
QString FailureText(const TQDPort& port);
// The main status label after a failure: "Verbindung fehlgeschlagen: UDP 127.0.0.1/15005 –
// Port bereits belegt" (a line lost while connected: "Verbindung abgebrochen: ...").
QString FailureStatusText(const TQDPort& port);

// Datagrams the sender check turned away: "3 Datagramme von 127.0.0.1:40123 abgewiesen (nicht
// die Gegenstelle)"; empty for none.
QString RefusedSendersText(long long count, const std::string& latest);
// The same for the main status label, with the interface: "UDP 127.0.0.1/15005 – ...".
QString RefusedSendersStatusText(const TQDPort& port, long long count, const std::string& latest);
