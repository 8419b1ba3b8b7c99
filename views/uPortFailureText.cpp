/*
 * Turns the failure stored in a port into German source text, translated at the moment of the
 * call. One table, indexed directly by the failure kind, holds a full sentence and a short reason
 * for each kind; a compile-time check keeps table and enum in step, because the lookups themselves
 * test no bounds. FailureText() fills the sentence for the box and the settings,
 * FailureStatusText() joins the short reason with the interface's place. The refused sender texts
 * use no table, just a count and the latest sender.
 */
#include "views/uPortFailureText.h"

#include <QCoreApplication>
#include <cstring>
#include <iterator>

#include "ports/uComPort.h"
#include "ports/uMQTTPort.h"
#include "ports/uReplayPort.h"
#include "ports/uTCPPort.h"
#include "ports/uUDPPort.h"

namespace {

// Each kind of failure in words: the sentence shown beside the interface ("%1" is the
// failure's subject) and the short reason the status label puts after the interface's place.
struct TFailureWords {
    // Repeats the row's own index as an enum value; the lookups don't read it, InKindOrder()
    // compares it with the position.
    TPortFailureKind Kind;
    // Null for None, so both lookups return before they touch that row. In the other rows the
    // sentence holds "%1" for the subject; CaptureUnreadable and Other hold further placeholders
    // for the error.
    const char* Text;
    // Holds no placeholder except in the row of Other, where "%1" is the error number and not the
    // subject.
    const char* Reason;
};

// In the order of TPortFailureKind.
constexpr TFailureWords Words[] = {
    {TPortFailureKind::None, nullptr, nullptr},
    {TPortFailureKind::PortInUse, QT_TRANSLATE_NOOP("uportfailuretext", "Port %1 ist bereits belegt"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Port bereits belegt")},
    {TPortFailureKind::AddressNotLocal,
     QT_TRANSLATE_NOOP("uportfailuretext", "Adresse %1 ist an diesem Rechner nicht vorhanden"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Adresse nicht vorhanden")},
    {TPortFailureKind::BadLocalAddress, QT_TRANSLATE_NOOP("uportfailuretext", "Eigene Adresse \"%1\" ist keine IPv4-Adresse"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Adresse ungültig")},
    {TPortFailureKind::BadLocalPort, QT_TRANSLATE_NOOP("uportfailuretext", "Port \"%1\" ist keine Portnummer (0 bis 65535)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Port ungültig")},
    {TPortFailureKind::BadClientAddress, QT_TRANSLATE_NOOP("uportfailuretext", "Gegenstelle \"%1\" ist keine IPv4-Adresse"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Gegenstelle ungültig")},
    {TPortFailureKind::BadClientPort,
     QT_TRANSLATE_NOOP("uportfailuretext", "Port der Gegenstelle \"%1\" ist keine Portnummer (0 bis 65535)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Gegenstelle ungültig")},
    {TPortFailureKind::PortNotAllowed, QT_TRANSLATE_NOOP("uportfailuretext", "Port %1: keine Berechtigung (Ports unter 1024)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "keine Berechtigung")},
    {TPortFailureKind::DeviceMissing, QT_TRANSLATE_NOOP("uportfailuretext", "%1: Gerät nicht gefunden"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Gerät nicht gefunden")},
    {TPortFailureKind::NoPermission, QT_TRANSLATE_NOOP("uportfailuretext", "%1: keine Berechtigung (Gruppe dialout?)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "keine Berechtigung")},
    {TPortFailureKind::DeviceBusy, QT_TRANSLATE_NOOP("uportfailuretext", "%1: wird von einem anderen Programm benutzt"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Gerät belegt")},
    {TPortFailureKind::NotSerial, QT_TRANSLATE_NOOP("uportfailuretext", "%1: ist keine serielle Schnittstelle"),
     QT_TRANSLATE_NOOP("uportfailuretext", "keine serielle Schnittstelle")},
    {TPortFailureKind::SettingsRefused, QT_TRANSLATE_NOOP("uportfailuretext", "%1: Einstellungen werden nicht unterstützt"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Einstellungen nicht unterstützt")},
    {TPortFailureKind::LineLost, QT_TRANSLATE_NOOP("uportfailuretext", "%1: Verbindung unterbrochen (Gerät entfernt?)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Gerät entfernt?")},
    {TPortFailureKind::ConnectRefused,
     QT_TRANSLATE_NOOP("uportfailuretext", "%1: Verbindung abgewiesen (nimmt dort niemand Verbindungen an?)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Verbindung abgewiesen")},
    {TPortFailureKind::HostNotFound, QT_TRANSLATE_NOOP("uportfailuretext", "Rechner \"%1\" nicht gefunden"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Rechner nicht gefunden")},
    {TPortFailureKind::NoRoute, QT_TRANSLATE_NOOP("uportfailuretext", "%1: kein Weg zum Rechner (Netz nicht erreichbar)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Rechner nicht erreichbar")},
    {TPortFailureKind::ConnectTimedOut, QT_TRANSLATE_NOOP("uportfailuretext", "%1: keine Antwort (Zeit abgelaufen)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "keine Antwort")},
    {TPortFailureKind::ClosedByPeer, QT_TRANSLATE_NOOP("uportfailuretext", "%1: Verbindung von der Gegenstelle beendet"),
     QT_TRANSLATE_NOOP("uportfailuretext", "von der Gegenstelle beendet")},
    {TPortFailureKind::SendsToItself,
     QT_TRANSLATE_NOOP("uportfailuretext", "Gegenstelle %1 ist die eigene Adresse: jeder Befehl käme zurück (anderen Port wählen)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "sendet an sich selbst")},
    {TPortFailureKind::BrokerUnreachable,
     QT_TRANSLATE_NOOP("uportfailuretext", "%1: Broker nicht erreichbar (läuft dort ein MQTT-Broker?)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Broker nicht erreichbar")},
    {TPortFailureKind::BrokerRefused, QT_TRANSLATE_NOOP("uportfailuretext", "%1: der Broker hat die Verbindung abgelehnt"),
     QT_TRANSLATE_NOOP("uportfailuretext", "vom Broker abgelehnt")},
    {TPortFailureKind::NotAuthorised,
     QT_TRANSLATE_NOOP("uportfailuretext", "Benutzer \"%1\": vom Broker nicht zugelassen (Benutzer oder Passwort falsch?)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "nicht zugelassen")},
    {TPortFailureKind::TopicForbidden, QT_TRANSLATE_NOOP("uportfailuretext", "Thema \"%1\": vom Broker nicht erlaubt"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Thema nicht erlaubt")},
    {TPortFailureKind::TlsFailure,
     QT_TRANSLATE_NOOP("uportfailuretext", "%1: sichere Verbindung fehlgeschlagen (Zertifikat nicht anerkannt?)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "TLS fehlgeschlagen")},
    {TPortFailureKind::PasswordFileMissing, QT_TRANSLATE_NOOP("uportfailuretext", "Passwortdatei %1 nicht gefunden"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Passwortdatei fehlt")},
    {TPortFailureKind::PasswordFileNotRegular,
     QT_TRANSLATE_NOOP("uportfailuretext", "Passwortdatei %1 ist keine gewöhnliche Datei"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Passwortdatei ungültig")},
    {TPortFailureKind::PasswordFileExposed,
     QT_TRANSLATE_NOOP("uportfailuretext", "Passwortdatei %1 ist für andere lesbar (nur der Besitzer darf sie lesen: chmod 600)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Passwortdatei für andere lesbar")},
    {TPortFailureKind::PasswordFileUnreadable,
     QT_TRANSLATE_NOOP("uportfailuretext", "Passwortdatei %1 kann nicht gelesen werden oder ist leer"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Passwortdatei nicht lesbar")},
    {TPortFailureKind::PasswordNeeded,
     QT_TRANSLATE_NOOP("uportfailuretext", "Benutzer \"%1\": kein Passwort (ohne Fenster nur aus einer Passwortdatei)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "kein Passwort")},
    // With the system's description of the error.
    {TPortFailureKind::CaptureUnreadable,
     QT_TRANSLATE_NOOP("uportfailuretext", "Sitzungsaufzeichnung %1 kann nicht gelesen werden (%2)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Aufzeichnung nicht lesbar")},
    {TPortFailureKind::CaptureNotRegular,
     QT_TRANSLATE_NOOP("uportfailuretext", "Sitzungsaufzeichnung %1 ist keine gewöhnliche Datei"),
     QT_TRANSLATE_NOOP("uportfailuretext", "keine Datei")},
    {TPortFailureKind::CaptureForeign,
     QT_TRANSLATE_NOOP("uportfailuretext", "%1 ist keine Sitzungsaufzeichnung (.qcap)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "keine Sitzungsaufzeichnung")},
    {TPortFailureKind::CaptureNewerVersion,
     QT_TRANSLATE_NOOP("uportfailuretext", "Sitzungsaufzeichnung %1 stammt aus einer neueren Programmversion"),
     QT_TRANSLATE_NOOP("uportfailuretext", "neueres Format")},
    {TPortFailureKind::CaptureDamaged,
     QT_TRANSLATE_NOOP("uportfailuretext", "Sitzungsaufzeichnung %1 ist beschädigt (Kopf unvollständig)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Aufzeichnung beschädigt")},
    // With the system's error number and its description.
    {TPortFailureKind::Other, QT_TRANSLATE_NOOP("uportfailuretext", "%1: Fehler %2 (%3)"),
     QT_TRANSLATE_NOOP("uportfailuretext", "Fehler %1")},
};

// Runs at compile time. If a kind is added to the enum in the middle and its row is forgotten, the
// rows after the gap carry a kind one higher than their index and the loop returns false.
constexpr bool InKindOrder()
{
    for (std::size_t i = 0; i < std::size(Words); ++i)
        if (static_cast<std::size_t>(Words[i].Kind) != i)
            return false;
    // Other has to stay the last kind: its value plus one must equal the number of rows. A new
    // kind therefore goes before Other, with its row at the same place in the table.
    return static_cast<std::size_t>(TPortFailureKind::Other) + 1 == std::size(Words);
}
// The lookups below index Words with the kind as a plain number; this check is what makes that
// index point to the right row.
static_assert(InKindOrder(), "one row per failure kind, in the order of the kinds");

// The table keeps the source strings, merely marked for the translation tools by
// QT_TRANSLATE_NOOP. The context name here must be the one used in the marks, or the lookup finds
// no translation and returns the German source. Translating on each call lets a language change
// take effect the next time a text is asked for.
QString Translate(const char* text) { return QCoreApplication::translate("uportfailuretext", text); }

// Where a failed interface is: its device, its own UDP address, or its TCP address.
QString FailurePlace(const TQDPort& port)
{
    if (auto* com = dynamic_cast<const TComPort*>(&port))
        return QString::fromStdString(com->PortName);
    if (auto* udp = dynamic_cast<const TUDPPort*>(&port))
        return "UDP " + QString::fromStdString(udp->LocalIp) + "/" + QString::fromStdString(udp->LocalPort);
    if (auto* tcp = dynamic_cast<const TTCPPort*>(&port))
        return "TCP " + QString::fromStdString(tcp->Host) + ":" + QString::fromStdString(tcp->Port);
    if (auto* mqtt = dynamic_cast<const TMQTTPort*>(&port))
        return "MQTT " + QString::fromStdString(mqtt->Host) + ":" + QString::fromStdString(mqtt->Port);
    if (auto* replay = dynamic_cast<const TReplayPort*>(&port))
        return QCoreApplication::translate("uportfailuretext", "Wiedergabe %1").arg(QString::fromStdString(replay->File));
    // A port of some other type has no place text: the status line then shows nothing between the
    // colon and the dash. A new kind of interface needs its own branch above.
    return QString();
}

} // namespace

// For PortInUse with the subject "15005" the row gives "Port %1 ist bereits belegt" and the result
// is "Port 15005 ist bereits belegt". TPortBox hides its reason line when this is empty and no
// refused senders are counted.
QString FailureText(const TQDPort& port)
{
    const TPortFailure& f = port.Failure;
    if (f.Kind == TPortFailureKind::None)
        return QString();
    // arg() fills the lowest numbered placeholder, so the subject goes in first and "%2" and "%3"
    // stay for the steps below.
    const QString text = Translate(Words[static_cast<std::size_t>(f.Kind)].Text).arg(QString::fromStdString(f.Subject));
    // This row has "%2" for the description alone, without the error number. strerror() text is in
    // the system's 8-bit encoding, hence fromLocal8Bit().
    if (f.Kind == TPortFailureKind::CaptureUnreadable)
        return text.arg(QString::fromLocal8Bit(std::strerror(f.Error)));
    if (f.Kind != TPortFailureKind::Other)
        return text;
    // The order of the two calls matters: the number goes to "%2", then the description to "%3",
    // which gives "subject: Fehler number (description)".
    return text.arg(f.Error).arg(QString::fromLocal8Bit(std::strerror(f.Error)));
}

QString FailureStatusText(const TQDPort& port)
{
    const TPortFailure& f = port.Failure;
    if (f.Kind == TPortFailureKind::None)
        return QString();
    QString reason = Translate(Words[static_cast<std::size_t>(f.Kind)].Reason);
    // Just this row's reason has a placeholder: an error number of 5 gives "Fehler 5". Calling
    // arg() on the other reasons would find nothing to replace and make Qt print a warning.
    if (f.Kind == TPortFailureKind::Other)
        reason = reason.arg(f.Error);
    // These two kinds end a connection that was already up, so the text says it broke off; the
    // other kinds are reported as a failed connect.
    const QString head = f.Kind == TPortFailureKind::LineLost || f.Kind == TPortFailureKind::ClosedByPeer
                             ? QCoreApplication::translate("uportfailuretext", "Verbindung abgebrochen: %1 – %2")
                             : QCoreApplication::translate("uportfailuretext", "Verbindung fehlgeschlagen: %1 – %2");
    // The two-argument arg() replaces both placeholders in one pass, so a percent sign in a device
    // or host name isn't taken for the second placeholder.
    return head.arg(FailurePlace(port), reason);
}

// The empty result for a count of zero or less is what lets TPortBox::ReasonText() come out empty,
// and the box drop its reason line, when there is neither a failure nor a refused sender.
QString RefusedSendersText(long long count, const std::string& latest)
{
    if (count <= 0)
        return QString();
    return QCoreApplication::translate("uportfailuretext", "%1 Datagramme von %2 abgewiesen (nicht die Gegenstelle)")
        .arg(count)
        .arg(QString::fromStdString(latest));
}

// Tests no count itself: with zero the result would still be the place and a dash, so it is meant
// for counts above zero.
QString RefusedSendersStatusText(const TQDPort& port, long long count, const std::string& latest)
{
    return FailurePlace(port) + " – " + RefusedSendersText(count, latest);
}
