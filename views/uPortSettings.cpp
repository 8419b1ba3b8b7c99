/*
 * Builds the settings pages of the interface form, shows a port's values in them and takes edited
 * values back into the port. SetupSettings() creates the pages without captions;
 * RetranslateSettings() has to run afterwards to write the captions and fill the translated
 * choices, and again after a language change. The Show methods copy port to fields and set Filling
 * meanwhile, which marks changes made by the code. The Take methods copy fields to port and return
 * whether a setting changed; reconnect, channel filter and the any-sender choice are displayed
 * here but not taken back by them.
 */
#include "views/uPortSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <algorithm>
#include <iterator>
#include <string>

#include "expr/uValueText.h"
#include "ports/uComPort.h"
#include "ports/uMQTTPort.h"
#include "ports/uReplayPort.h"
#include "ports/uTCPPort.h"
#include "ports/uUDPPort.h"
#include "views/uInterfaceColors.h"

namespace {

// The parity letters in the order of the parity choice.
const char ParityLetters[] = {'N', 'E', 'O', 'M', 'S'};

} // namespace

// Reads one end of the channel range: "1200" gives 999, "0" gives 1, and text that is no number
// gives 1. The text is parsed as it stands; the "#" that the Show methods put in front is not
// removed here.
int RangeFieldValue(const QString& text)
{
    const std::string s = text.toStdString();
    bool valid = false;
    const int32_t n = StrToIntCheck(s, valid);
    if (!valid) {
        // Digits only but beyond 32 bits: a channel far above the top, not a typing error.
        const bool digits = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
        // The parser refused the text, so its value can't be used. "99999999999" consists of
        // digits alone and becomes 999; an empty text or one with any other character becomes 1.
        return digits ? 999 : 1;
    }
    if (n == 0)
        return 1;
    return n > 999 ? 999 : n;
}

// ---- building ----

void TPortSettingsForm::SetupSettings(QWidget* form)
{
    // The builders create pages without a parent; addWidget() hands them to the stack, which then
    // owns them. Notebook and failure label both start hidden, and the label gets no geometry
    // here.
    Notebook1 = new QStackedWidget(form);
    Notebook1->setGeometry(376, 16, 514, NotebookHeightPlain);
    PaintBackground(Notebook1, 0xF0F0F0);
    // The order is fixed: a box shows page Kind - 1, so serial is 0, UDP 1, TCP 2, MQTT 3 and
    // replay 4. CheckBoxReconnect uses the same numbers for the first four.
    Notebook1->addWidget(BuildComPage());
    Notebook1->addWidget(BuildUDPPage());
    Notebook1->addWidget(BuildTCPPage());
    Notebook1->addWidget(BuildMQTTPage());
    Notebook1->addWidget(BuildReplayPage());
    Notebook1->hide();
    NotebookFailure = new QLabel(form);
    PaintFailureText(NotebookFailure);
    NotebookFailure->hide();
}

QLabel* TPortSettingsForm::AddLabel(QWidget* parent, const char* text, int x, int y, int w)
{
    // The label stays blank here. Its source text goes into Captions, from which
    // RetranslateSettings() sets it, so callers pass a literal marked with QT_TR_NOOP and not a
    // translated string.
    auto* label = new QLabel(parent);
    label->setGeometry(x, y, w, 22);
    Captions.push_back({label, text});
    return label;
}

// Builds the same filter group for all five pages and hands its check box and the two ends of the
// editable range back through the references. Each page passes its own members; passing another
// page's would leave that page's fields unreachable.
QGroupBox* TPortSettingsForm::BuildFilterGroup(QWidget* page, QCheckBox*& check, QLineEdit*& a, QLineEdit*& b)
{
    auto* group = new QGroupBox(page);
    group->setGeometry(10, 230, 494, 140);
    Captions.push_back({group, QT_TR_NOOP("Kanalfilter")});
    check = new QCheckBox(group);
    check->setGeometry(10, 24, 200, 22);
    Captions.push_back({check, QT_TR_NOOP("aktiv")});
    // The broadcast channels always pass: shown, not editable.
    AddLabel(group, QT_TR_NOOP("Bereich 1"), 10, 76);
    // Read-only fields that also refuse focus, so the Tab key skips them. No member keeps them,
    // since their text never changes: range 1 is always #0 to #49.
    auto fixed = [group](const char* text, int x) {
        auto* f = new QLineEdit(text, group);
        f->setGeometry(x, 76, 60, 24);
        f->setReadOnly(true);
        f->setFocusPolicy(Qt::NoFocus);
    };
    fixed("#0", 100);
    AddLabel(group, QT_TR_NOOP("bis"), 166, 76, 30);
    fixed("#49", 200);
    AddLabel(group, QT_TR_NOOP("Bereich 2"), 10, 106);
    a = new QLineEdit(group);
    a->setGeometry(100, 106, 60, 24);
    AddLabel(group, QT_TR_NOOP("bis"), 166, 106, 30);
    b = new QLineEdit(group);
    b->setGeometry(200, 106, 60, 24);
    return group;
}

QWidget* TPortSettingsForm::BuildComPage()
{
    auto* page = new QWidget;
    AddLabel(page, QT_TR_NOOP("Verfügbare Schnittstellen"), 10, 6, 230);
    MemoPorts = new QPlainTextEdit(page);
    MemoPorts->setGeometry(10, 30, 230, 124);
    MemoPorts->setReadOnly(true);
    ButtonUpdate = new QPushButton(page);
    ButtonUpdate->setGeometry(10, 160, 130, 28);
    Captions.push_back({ButtonUpdate, QT_TR_NOOP("Aktualisieren")});

    // Puts a caption at x 260 and its choice at 340. Port and baud rate are editable because their
    // lists are mere suggestions; for the others the index of the entry is what counts.
    auto combo = [this, page](const char* caption, int y, bool editable) {
        AddLabel(page, caption, 260, y, 80);
        auto* c = new QComboBox(page);
        c->setGeometry(340, y, 160, 24);
        c->setEditable(editable);
        return c;
    };
    ComboBoxPort = combo(QT_TR_NOOP("Port"), 30, true);
    // Offers ten fixed names, /dev/ttyUSB0 to 4 and /dev/ttyS0 to 4, without looking whether such
    // a device exists.
    for (const char* prefix : {"/dev/ttyUSB", "/dev/ttyS"})
        for (int i = 0; i < 5; ++i)
            ComboBoxPort->addItem(prefix + QString::number(i));
    ComboBoxBaudrate = combo(QT_TR_NOOP("Baudrate"), 62, true);
    for (int rate : {300, 600, 1200, 2400, 4800, 7200, 9600, 14400, 19200, 38400, 57600, 115200, 230400, 460800, 921600})
        ComboBoxBaudrate->addItem(QString::number(rate));
    ComboBoxDatenbit = combo(QT_TR_NOOP("Datenbit"), 94, false);
    // ShowCom() and TakeCom() work with the index, 0 for 7 bits and 1 for 8, so a change of this
    // list has to be made there too.
    ComboBoxDatenbit->addItems({"7", "8"});
    // Left empty here: its entries are translated words, which FillParity() adds.
    ComboBoxParity = combo(QT_TR_NOOP("Parität"), 126, false);
    ComboBoxStoppbit = combo(QT_TR_NOOP("Stoppbit"), 158, false);
    // Index 0, shown as "1", is stored as StopBits 0; index 1, shown as "2", is stored as 2.
    ComboBoxStoppbit->addItems({"1", "2"});
    CheckBoxReconnect[0] = BuildReconnect(page);
    BuildFilterGroup(page, CheckBoxComFilter, EditComA, EditComB);
    return page;
}

QWidget* TPortSettingsForm::BuildUDPPage()
{
    auto* page = new QWidget;
    // Builds one end of the connection, address and port, and hands its two fields back through
    // the references. Called twice, so both groups share one layout.
    auto side = [this, page](const char* caption, int x, QComboBox*& ip, QLineEdit*& port, const QStringList& choices) {
        auto* group = new QGroupBox(page);
        group->setGeometry(x, 10, 240, 110);
        Captions.push_back({group, caption});
        AddLabel(group, QT_TR_NOOP("IP-Adresse"), 10, 32, 80);
        ip = new QComboBox(group);
        ip->setGeometry(95, 32, 135, 24);
        ip->setEditable(true);
        ip->addItems(choices);
        AddLabel(group, QT_TR_NOOP("Port"), 10, 68, 80);
        port = new QLineEdit(group);
        port->setGeometry(95, 68, 80, 24);
    };
    // Loopback first: nothing leaves the machine unless the user names another address.
    side(QT_TR_NOOP("Eigene Adresse"), 10, ComboBoxUDPLocalIP, EditUDPLocalPort, {"127.0.0.1", "0.0.0.0"});
    side(QT_TR_NOOP("Gegenstelle"), 264, ComboBoxUDPClientIP, EditUDPClientPort, {"127.0.0.1"});
    CheckBoxUDPAnySender = new QCheckBox(page);
    CheckBoxUDPAnySender->setObjectName("acceptAnySender");
    CheckBoxUDPAnySender->setGeometry(10, 130, 494, 22);
    Captions.push_back({CheckBoxUDPAnySender, QT_TR_NOOP("Datagramme jedes Absenders annehmen (nicht nur der Gegenstelle)")});
    CheckBoxReconnect[1] = BuildReconnect(page);
    BuildFilterGroup(page, CheckBoxUDPFilter, EditUDPA, EditUDPB);
    return page;
}

QWidget* TPortSettingsForm::BuildTCPPage()
{
    auto* page = new QWidget;
    AddLabel(page, QT_TR_NOOP("Rolle"), 10, 10, 80);
    // The entries come from FillParity(): index 0 is the client and index 1 the server, which
    // ShowTCP() and TakeTCP() rely on.
    ComboBoxTCPRole = new QComboBox(page);
    ComboBoxTCPRole->setGeometry(95, 10, 240, 24);
    AddLabel(page, QT_TR_NOOP("IP-Adresse"), 10, 46, 80);
    ComboBoxTCPHost = new QComboBox(page);
    ComboBoxTCPHost->setGeometry(95, 46, 160, 24);
    ComboBoxTCPHost->setEditable(true);
    // Loopback only: another address (a device, or all of this machine's) is typed on purpose.
    ComboBoxTCPHost->addItem("127.0.0.1");
    AddLabel(page, QT_TR_NOOP("Port"), 10, 82, 80);
    EditTCPPort = new QLineEdit(page);
    EditTCPPort->setGeometry(95, 82, 80, 24);

    // This group stays visible for a client as well; ShowTCPRole() just disables its two fields.
    auto* server = new QGroupBox(page);
    server->setGeometry(10, 118, 494, 74);
    Captions.push_back({server, QT_TR_NOOP("Als Server")});
    AddLabel(server, QT_TR_NOOP("Gegenstellen höchstens"), 10, 28, 170);
    EditTCPMaxClients = new QLineEdit(server);
    EditTCPMaxClients->setGeometry(185, 28, 50, 24);
    AddLabel(server, QT_TR_NOOP("nur von"), 250, 28, 70);
    EditTCPAcceptFrom = new QLineEdit(server);
    EditTCPAcceptFrom->setGeometry(325, 28, 150, 24);
    CheckBoxReconnect[2] = BuildReconnect(page);
    BuildFilterGroup(page, CheckBoxTCPFilter, EditTCPA, EditTCPB);
    return page;
}

QWidget* TPortSettingsForm::BuildMQTTPage()
{
    auto* page = new QWidget;
    // Places a caption at x and its edit field 95 pixels further right, so a field of the left
    // column starts at 105 and one of the right column at 355, in line with the choices built by
    // hand.
    auto field = [this, page](const char* caption, int x, int y, int w) {
        AddLabel(page, caption, x, y, 90);
        auto* edit = new QLineEdit(page);
        edit->setGeometry(x + 95, y, w, 24);
        return edit;
    };
    AddLabel(page, QT_TR_NOOP("Broker"), 10, 10, 90);
    ComboBoxMQTTHost = new QComboBox(page);
    ComboBoxMQTTHost->setGeometry(105, 10, 140, 24);
    ComboBoxMQTTHost->setEditable(true);
    // A broker on this machine; one elsewhere is typed on purpose.
    ComboBoxMQTTHost->addItem("127.0.0.1");
    EditMQTTPort = field(QT_TR_NOOP("Port"), 10, 42, 80);
    EditMQTTClientId = field(QT_TR_NOOP("Client-ID"), 10, 74, 140);
    EditMQTTUser = field(QT_TR_NOOP("Benutzer"), 10, 106, 140);
    EditMQTTPasswordFile = field(QT_TR_NOOP("Passwortdatei"), 10, 138, 140);
    EditMQTTCaFile = field(QT_TR_NOOP("CA-Zertifikat"), 10, 170, 140);
    AddLabel(page, QT_TR_NOOP("Modus"), 260, 10, 90);
    ComboBoxMQTTMode = new QComboBox(page);
    ComboBoxMQTTMode->setGeometry(355, 10, 150, 24);
    EditMQTTTopicIn = field(QT_TR_NOOP("Thema ein"), 260, 42, 150);
    EditMQTTTopicOut = field(QT_TR_NOOP("Thema aus"), 260, 74, 150);
    AddLabel(page, QT_TR_NOOP("QoS"), 260, 106, 90);
    ComboBoxMQTTQos = new QComboBox(page);
    ComboBoxMQTTQos->setGeometry(355, 106, 60, 24);
    // Here the index is the value itself, 0 or 1, which is why ShowMQTT() can use the clamped Qos
    // directly.
    ComboBoxMQTTQos->addItems({"0", "1"});
    CheckBoxReconnect[3] = BuildReconnect(page);
    BuildFilterGroup(page, CheckBoxMQTTFilter, EditMQTTA, EditMQTTB);
    return page;
}

QWidget* TPortSettingsForm::BuildReplayPage()
{
    // A replay gets no reconnect box, so CheckBoxReconnect has no entry for it and ShowReplay()
    // can't go through ShowCommon().
    auto* page = new QWidget;
    AddLabel(page, QT_TR_NOOP("Aufzeichnung"), 10, 10, 120);
    EditReplayFile = new QLineEdit(page);
    EditReplayFile->setObjectName("EditReplayFile");
    EditReplayFile->setGeometry(10, 36, 494, 24);
    // The path can't be typed; the field only displays the port's File.
    EditReplayFile->setReadOnly(true);
    ButtonReplayFile = new QPushButton(page);
    ButtonReplayFile->setObjectName("ButtonReplayFile");
    ButtonReplayFile->setGeometry(10, 68, 160, 28);
    Captions.push_back({ButtonReplayFile, QT_TR_NOOP("Andere Datei...")});
    BuildFilterGroup(page, CheckBoxReplayFilter, EditReplayA, EditReplayB);
    return page;
}

// Sits at the same height on its four pages, y 200 to 222, just above the filter group at 230. The
// caller stores the box under its page number.
QCheckBox* TPortSettingsForm::BuildReconnect(QWidget* page)
{
    auto* check = new QCheckBox(page);
    check->setGeometry(10, 200, 480, 22);
    Captions.push_back({check, QT_TR_NOOP("Nach einem Abbruch jede Sekunde neu verbinden")});
    return check;
}

// ---- language ----

void TPortSettingsForm::FillParity()
{
    // Fills the parity, the TCP role and the MQTT mode, all with translated entries. Clearing and
    // adding change the current index and set off signals, so Filling is on meanwhile; the former
    // value is put back at the end because a caller may already have set it.
    const bool was = Filling;
    Filling = true;
    // clear() loses the selection and the first added entry would become the current one, so the
    // index is saved and restored. On the first fill it is -1, which leaves nothing selected.
    const int index = ComboBoxParity->currentIndex();
    ComboBoxParity->clear();
    // Must keep the order of ParityLetters, N E O M S: the index chosen here picks the letter in
    // TakeCom().
    for (const char* name :
         {QT_TR_NOOP("Keine"), QT_TR_NOOP("Gerade"), QT_TR_NOOP("Ungerade"), QT_TR_NOOP("Markierung"), QT_TR_NOOP("Leerzeichen")})
        ComboBoxParity->addItem(tr(name));
    ComboBoxParity->setCurrentIndex(index);
    const int role = ComboBoxTCPRole->currentIndex();
    ComboBoxTCPRole->clear();
    ComboBoxTCPRole->addItem(tr("Client (verbindet sich mit dem Gerät)"));
    ComboBoxTCPRole->addItem(tr("Server (Geräte verbinden sich)"));
    ComboBoxTCPRole->setCurrentIndex(role);
    const int mode = ComboBoxMQTTMode->currentIndex();
    ComboBoxMQTTMode->clear();
    ComboBoxMQTTMode->addItem(tr("Befehle (Rahmen)"));
    ComboBoxMQTTMode->addItem(tr("Werte (ein Thema je Kanal)"));
    ComboBoxMQTTMode->setCurrentIndex(mode);
    Filling = was;
}

void TPortSettingsForm::RetranslateSettings()
{
    // The widget's real type decides which setter gets the text. A caption on a widget of a type
    // not listed here would stay blank without any error, so a new type needs its own branch.
    for (const TCaption& c : Captions) {
        const QString text = tr(c.Text);
        if (auto* label = qobject_cast<QLabel*>(c.Widget))
            label->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(c.Widget))
            group->setTitle(text);
        else if (auto* check = qobject_cast<QCheckBox*>(c.Widget))
            check->setText(text);
        else if (auto* button = qobject_cast<QPushButton*>(c.Widget))
            button->setText(text);
    }
    FillParity();
}

// ---- values ----

void TPortSettingsForm::ShowCommon(const TQDPort& port, int page, QCheckBox* filter, QLineEdit* low, QLineEdit* high)
{
    // The page number picks the reconnect box, 0 serial to 3 MQTT. The caller must have set
    // Filling, as this method leaves it alone.
    CheckBoxReconnect[page]->setChecked(port.AutoReconnect);
    filter->setChecked(port.FilterActive);
    low->setText("#" + QString::number(port.FilterLow));
    high->setText("#" + QString::number(port.FilterHigh));
}

void TPortSettingsForm::ShowCom(const TComPort& com)
{
    Filling = true;
    ComboBoxPort->setEditText(QString::fromStdString(com.PortName));
    ComboBoxBaudrate->setEditText(QString::number(com.BaudRate));
    // A number of data bits the list doesn't offer selects nothing instead of a wrong entry, and
    // TakeCom() then keeps the port's value. Parity and stop bits below follow the same rule.
    ComboBoxDatenbit->setCurrentIndex(com.DataBits == 7 ? 0 : com.DataBits == 8 ? 1 : -1);
    // For 'E' the pointer lies one behind the start, which gives index 1, "Gerade". An unknown
    // letter yields the end of the array and index -1.
    const char* letter = std::find(std::begin(ParityLetters), std::end(ParityLetters), com.Parity);
    ComboBoxParity->setCurrentIndex(letter == std::end(ParityLetters) ? -1 : static_cast<int>(letter - ParityLetters));
    ComboBoxStoppbit->setCurrentIndex(com.StopBits == 0 ? 0 : com.StopBits == 2 ? 1 : -1);
    ShowCommon(com, 0, CheckBoxComFilter, EditComA, EditComB);
    Filling = false;
}

// Also called by TakeUDP() to put the port's values back into the fields after it refused an
// entry.
void TPortSettingsForm::ShowUDP(const TUDPPort& udp)
{
    Filling = true;
    ComboBoxUDPLocalIP->setEditText(QString::fromStdString(udp.LocalIp));
    EditUDPLocalPort->setText(QString::fromStdString(udp.LocalPort));
    ComboBoxUDPClientIP->setEditText(QString::fromStdString(udp.ClientIp));
    EditUDPClientPort->setText(QString::fromStdString(udp.ClientPort));
    CheckBoxUDPAnySender->setChecked(udp.AcceptAnySender);
    ShowCommon(udp, 1, CheckBoxUDPFilter, EditUDPA, EditUDPB);
    Filling = false;
}

void TPortSettingsForm::ShowTCP(const TTCPPort& tcp)
{
    Filling = true;
    ComboBoxTCPRole->setCurrentIndex(tcp.Role == TTCPPort::roleServer ? 1 : 0);
    ComboBoxTCPHost->setEditText(QString::fromStdString(tcp.Host));
    EditTCPPort->setText(QString::fromStdString(tcp.Port));
    EditTCPMaxClients->setText(QString::number(tcp.MaxClients));
    EditTCPAcceptFrom->setText(QString::fromStdString(tcp.AcceptFrom));
    ShowCommon(tcp, 2, CheckBoxTCPFilter, EditTCPA, EditTCPB);
    // The role decides whether the two server fields can be edited, so they have to follow each
    // time another port is shown.
    ShowTCPRole(tcp.Role);
    Filling = false;
}

void TPortSettingsForm::ShowMQTT(const TMQTTPort& mqtt)
{
    Filling = true;
    auto q = [](const std::string& s) { return QString::fromStdString(s); };
    ComboBoxMQTTHost->setEditText(q(mqtt.Host));
    EditMQTTPort->setText(q(mqtt.Port));
    EditMQTTClientId->setText(q(mqtt.ClientId));
    EditMQTTUser->setText(q(mqtt.User));
    EditMQTTPasswordFile->setText(q(mqtt.PasswordFile));
    EditMQTTCaFile->setText(q(mqtt.CaFile));
    ComboBoxMQTTMode->setCurrentIndex(mqtt.Mode == TMQTTPort::modeValues ? 1 : 0);
    EditMQTTTopicIn->setText(q(mqtt.TopicIn));
    EditMQTTTopicOut->setText(q(mqtt.TopicOut));
    // The list ends at 1, so a port with Qos 2 is shown as 1 and a negative value as 0.
    ComboBoxMQTTQos->setCurrentIndex(std::clamp(mqtt.Qos, 0, 1));
    ShowCommon(mqtt, 3, CheckBoxMQTTFilter, EditMQTTA, EditMQTTB);
    Filling = false;
}

void TPortSettingsForm::ShowReplay(const TReplayPort& replay)
{
    Filling = true;
    EditReplayFile->setText(QString::fromStdString(replay.File));
    CheckBoxReplayFilter->setChecked(replay.FilterActive);
    EditReplayA->setText("#" + QString::number(replay.FilterLow));
    EditReplayB->setText("#" + QString::number(replay.FilterHigh));
    Filling = false;
}

// Disabled fields keep their text, and TakeTCP() still reads them: limit and accepted sender
// survive a change to client and back.
void TPortSettingsForm::ShowTCPRole(int role)
{
    EditTCPMaxClients->setEnabled(role == TTCPPort::roleServer);
    EditTCPAcceptFrom->setEnabled(role == TTCPPort::roleServer);
}

// Takes the serial settings field by field; one that is invalid or has no selection leaves the
// port's value as it was. With a refused baud rate the other settings are still taken.
bool TPortSettingsForm::TakeCom(TComPort& com)
{
    const std::string name = ComboBoxPort->currentText().toStdString();
    bool valid = false;
    const int32_t baud = StrToIntCheck(ComboBoxBaudrate->currentText().toStdString(), valid);
    const int32_t dataBits = ComboBoxDatenbit->currentIndex() == 0 ? 7 : ComboBoxDatenbit->currentIndex() == 1 ? 8 : com.DataBits;
    const int parity = ComboBoxParity->currentIndex();
    const int stop = ComboBoxStoppbit->currentIndex();
    // Has to be worked out before the assignments below, which would make both sides equal. An
    // invalid baud rate or an empty selection doesn't count as a change.
    const bool changed = name != com.PortName || (valid && baud != com.BaudRate) || dataBits != com.DataBits ||
                         (parity >= 0 && ParityLetters[parity] != com.Parity) ||
                         (stop >= 0 && (stop == 0 ? 0 : 2) != com.StopBits);
    com.PortName = name;
    if (valid)
        com.BaudRate = baud;
    com.DataBits = dataBits;
    if (parity >= 0 && parity < static_cast<int>(std::size(ParityLetters)))
        com.Parity = ParityLetters[parity];
    if (stop >= 0)
        com.StopBits = stop == 0 ? 0 : 2;
    // An invalid baud rate stays visible as it was before.
    if (!valid) {
        Filling = true;
        ComboBoxBaudrate->setEditText(QString::number(com.BaudRate));
        Filling = false;
    }
    return changed;
}

// Takes the four UDP texts all together or not at all: the port is written only after the check
// for sending to itself has passed.
bool TPortSettingsForm::TakeUDP(TUDPPort& udp)
{
    const std::string texts[] = {ComboBoxUDPLocalIP->currentText().toStdString(), EditUDPLocalPort->text().toStdString(),
                                 ComboBoxUDPClientIP->currentText().toStdString(), EditUDPClientPort->text().toStdString()};
    const bool changed = texts[0] != udp.LocalIp || texts[1] != udp.LocalPort || texts[2] != udp.ClientIp ||
                         texts[3] != udp.ClientPort;
    if (changed && TUDPPort::SendsToItself(texts[0], texts[1], texts[2], texts[3])) {
        UdpRefused = texts[2] + ":" + texts[3];
        ShowUDP(udp);
        return false;
    }
    udp.LocalIp = texts[0];
    udp.LocalPort = texts[1];
    udp.ClientIp = texts[2];
    udp.ClientPort = texts[3];
    return changed;
}

bool TPortSettingsForm::TakeTCP(TTCPPort& tcp)
{
    // Anything but index 1, also no selection at all, counts as client.
    const int32_t role = ComboBoxTCPRole->currentIndex() == 1 ? TTCPPort::roleServer : TTCPPort::roleClient;
    const std::string host = ComboBoxTCPHost->currentText().toStdString();
    const std::string port = EditTCPPort->text().toStdString();
    const std::string acceptFrom = EditTCPAcceptFrom->text().trimmed().toStdString();
    bool valid = false;
    int32_t maxClients = StrToIntCheck(EditTCPMaxClients->text().toStdString(), valid);
    // A number outside the limits is pulled to the nearer one, an unreadable one keeps the port's
    // value. Since the comparison follows, typing too large a number while the port is already at
    // the limit is no change.
    maxClients = valid ? std::clamp(maxClients, TTCPPort::MinClients, TTCPPort::MaxClientsLimit) : tcp.MaxClients;
    const bool changed = role != tcp.Role || host != tcp.Host || port != tcp.Port || maxClients != tcp.MaxClients ||
                         acceptFrom != tcp.AcceptFrom;
    tcp.Role = role;
    tcp.Host = host;
    tcp.Port = port;
    tcp.MaxClients = maxClients;
    tcp.AcceptFrom = acceptFrom;
    // Writes the limit back because the clamped or kept value may differ from what was typed, and
    // enables the server fields by the new role. Filling marks this as the code's own edit.
    Filling = true;
    EditTCPMaxClients->setText(QString::number(tcp.MaxClients));
    ShowTCPRole(tcp.Role);
    Filling = false;
    return changed;
}

// Takes the texts, trimmed at both ends, with mode and QoS. Any difference, even in a topic or the
// QoS alone, makes the port forget the session password that TPasswordPrompt::Answered() may have
// set, so the user can be asked again.
bool TPortSettingsForm::TakeMQTT(TMQTTPort& mqtt)
{
    auto text = [](const QLineEdit* e) { return e->text().trimmed().toStdString(); };
    const std::string values[] = {ComboBoxMQTTHost->currentText().trimmed().toStdString(),
                                  text(EditMQTTPort),
                                  text(EditMQTTClientId),
                                  text(EditMQTTUser),
                                  text(EditMQTTPasswordFile),
                                  text(EditMQTTCaFile),
                                  text(EditMQTTTopicIn),
                                  text(EditMQTTTopicOut)};
    // Runs parallel to values: entry i here receives entry i there. A new field has to go into
    // both arrays at the same place, or texts land in the wrong setting.
    std::string* fields[] = {&mqtt.Host,         &mqtt.Port,   &mqtt.ClientId, &mqtt.User, &mqtt.PasswordFile,
                             &mqtt.CaFile,       &mqtt.TopicIn, &mqtt.TopicOut};
    const int32_t mode = ComboBoxMQTTMode->currentIndex() == 1 ? TMQTTPort::modeValues : TMQTTPort::modeFrames;
    const int32_t qos = ComboBoxMQTTQos->currentIndex() == 1 ? 1 : 0;
    // Mode and QoS are compared here, before the loop, and written after it; the loop then adds
    // the text differences.
    bool changed = mode != mqtt.Mode || qos != mqtt.Qos;
    for (std::size_t i = 0; i < std::size(values); ++i) {
        // Compares before the next line overwrites the field. Once a change is found the
        // comparison is skipped, but the assignment still runs for the remaining fields.
        changed = changed || values[i] != *fields[i];
        *fields[i] = values[i];
    }
    // Another broker or user: a password asked for this session no longer belongs to it.
    if (changed)
        mqtt.ForgetPassword();
    mqtt.Mode = mode;
    mqtt.Qos = qos;
    return changed;
}

// True for the ten editable range ends, two for each of the five pages, and false for null. The
// fixed fields of range 1 are not among them. A further page with a filter group needs its two
// fields added here.
bool TPortSettingsForm::IsRangeField(const QObject* object) const
{
    return object && (object == EditComA || object == EditComB || object == EditUDPA || object == EditUDPB ||
                      object == EditTCPA || object == EditTCPB || object == EditMQTTA || object == EditMQTTB ||
                      object == EditReplayA || object == EditReplayB);
}
