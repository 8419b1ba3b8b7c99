/*
 * Exercises the interface page against the fixture's own port list, terminal and project, mostly
 * through simulated clicks and keys. A port added to the list gets a box; clicking the box marks
 * it and, while disconnected, opens the settings page for its kind. Edits flow from the fields
 * into the port, then into the box texts and the project's modified flag, while connection results
 * come back as lamp and reason. MarkedBox and EditedBox point at boxes that go away with their
 * ports, so both must be cleared on deletion. Combo box choices are made in two steps, because Qt
 * sends activated only for a user's choice and not for setCurrentIndex.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <cerrno>
#include <functional>
#include <memory>

#include "ports/uComPort.h"
#include "ports/uTCPPort.h"
#include "views/uInterfaceSheet.h"
#include "ports/uUDPPort.h"
#include "project/uFileHandling.h"
#include "support/fakes.h"
#include "support/tcppeer.h"
#include "support/udppeer.h"
#include "interface/interfacesheet_fixture.h"

// The ports are added straight to the list, not through the page's own add methods, and still get
// their boxes. The expected texts are therefore the defaults of a fresh port.
TEST_F(InterfaceSheetTest, BoxTextsAndTheFilterLabel)
{
    auto* com = &Ports.Add<TComPort>();
    TPortBox* box = BoxOf(com);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Kind, 1);
    EXPECT_EQ(box->TitleLabel->text(), "Serielle Schnittstelle");
    EXPECT_EQ(box->InfoLabel->text(), "COM5 | 115200 |");
    EXPECT_EQ(box->FilterLabel->text(), "");
    EXPECT_FALSE(box->LampShown());

    Click(box);
    ASSERT_TRUE(Sheet->Notebook1->isVisible());
    EXPECT_EQ(Sheet->Notebook1->currentIndex(), 0);
    EXPECT_EQ(Sheet->Notebook1->height(), TInterfaceSheet::NotebookHeightPlain);
    // The filter switch writes through to the port, fills the box's range label with the default
    // bounds and makes the settings area taller to hold the range fields. Switching it off empties
    // the label again.
    Sheet->CheckBoxComFilter->click();
    EXPECT_TRUE(com->FilterActive);
    EXPECT_EQ(box->FilterLabel->text(), "50 - 999");
    EXPECT_EQ(Sheet->Notebook1->height(), TInterfaceSheet::NotebookHeightFiltered);
    Sheet->CheckBoxComFilter->click();
    EXPECT_EQ(box->FilterLabel->text(), "");

    auto* udp = &Ports.Add<TUDPPort>();
    TPortBox* ubox = BoxOf(udp);
    EXPECT_EQ(ubox->Kind, 2);
    EXPECT_EQ(ubox->TitleLabel->text(), "IP/UDP Socket");
    EXPECT_EQ(ubox->InfoLabel->text(), "127.0.0.1 /15005 | 127.0.0.1 /15006 |");
    // Boxes stack from top 1, one pixel apart.
    EXPECT_EQ(box->y(), 1);
    EXPECT_EQ(ubox->y(), 1 + TPortBox::BoxHeight + 1);
}

// The page's add method replaces the port's own default name, COM5, with the first entry of the
// device list, or with /dev/ttyUSB0 when the list is empty. Each case adds one more port to the
// same list, so the checks use the returned pointer.
TEST_F(InterfaceSheetTest, NewSerialInterfaceTakesTheFirstListedDevice)
{
    struct {
        std::vector<std::string> devices;
        std::string expected;
    } cases[] = {
        {{}, "/dev/ttyUSB0"},
        {{"/dev/ttyACM0", "/dev/ttyS0"}, "/dev/ttyACM0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // ListDevices reads this member when it is called, so it has to be set before the port is
        // added.
        Devices = c.devices;
        TComPort* com = Sheet->AddComPort();
        ASSERT_NE(com, nullptr);
        EXPECT_EQ(com->PortName, c.expected);
        EXPECT_EQ(BoxOf(com)->InfoLabel->text(), QString::fromStdString(c.expected) + " | 115200 |");
    }
}

// Checks both directions: clicking a box fills the fields from the port, and leaving a field or
// choosing an entry writes back to it. The port is given its values before the click because the
// click is what fills the page.
TEST_F(InterfaceSheetTest, SettingsAreFilledAndWrittenBack)
{
    auto* com = &Ports.Add<TComPort>();
    com->PortName = "/dev/ttyS3";
    com->BaudRate = 9600;
    com->DataBits = 7;
    com->Parity = 'M';
    com->StopBits = 2;
    com->FilterActive = true;
    com->FilterLow = 100;
    com->FilterHigh = 199;
    TPortBox* box = BoxOf(com);
    // The lamp is lit by hand, with no connection attempt, so that the first edit below has an old
    // result to remove.
    box->ShowLamp(LampRed);
    Click(box);
    EXPECT_EQ(Sheet->ComboBoxPort->currentText(), "/dev/ttyS3");
    EXPECT_EQ(Sheet->ComboBoxBaudrate->currentText(), "9600");
    EXPECT_EQ(Sheet->ComboBoxDatenbit->currentText(), "7");
    EXPECT_EQ(Sheet->ComboBoxParity->currentText(), "Markierung");
    EXPECT_EQ(Sheet->ComboBoxStoppbit->currentText(), "2");
    EXPECT_TRUE(Sheet->CheckBoxComFilter->isChecked());
    EXPECT_EQ(Sheet->EditComA->text(), "#100");
    EXPECT_EQ(Sheet->EditComB->text(), "#199");

    // Any typed path is taken; a baud rate that is no number leaves the rate as it was.
    TypeAndLeave(Sheet->ComboBoxPort->lineEdit(), "/dev/serial/by-id/usb-Quendar_Test-if00");
    EXPECT_EQ(com->PortName, "/dev/serial/by-id/usb-Quendar_Test-if00");
    EXPECT_FALSE(box->LampShown()) << "an edited interface's old result no longer applies";
    TypeAndLeave(Sheet->ComboBoxBaudrate->lineEdit(), "fast");
    EXPECT_EQ(com->BaudRate, 9600);
    // The refused text doesn't stay in the field: it returns to the rate the port still holds.
    EXPECT_EQ(Sheet->ComboBoxBaudrate->currentText(), "9600");
    TypeAndLeave(Sheet->ComboBoxBaudrate->lineEdit(), "57600");
    EXPECT_EQ(com->BaudRate, 57600);
    Sheet->ComboBoxParity->setCurrentIndex(2);
    // Sent by hand because setCurrentIndex alone doesn't emit activated. The entry's index is
    // turned into the port's own code, here index 2 into 'O'.
    emit Sheet->ComboBoxParity->activated(2);
    EXPECT_EQ(com->Parity, 'O');
    Sheet->ComboBoxStoppbit->setCurrentIndex(0);
    emit Sheet->ComboBoxStoppbit->activated(0);
    EXPECT_EQ(com->StopBits, 0);
    Sheet->ComboBoxDatenbit->setCurrentIndex(1);
    emit Sheet->ComboBoxDatenbit->activated(1);
    EXPECT_EQ(com->DataBits, 8);
    EXPECT_EQ(box->InfoLabel->text(), "/dev/serial/by-id/usb-Quendar_Test-if00 | 57600 |");

    // The UDP page takes its four texts as typed.
    auto* udp = &Ports.Add<TUDPPort>();
    // Clicking another box moves the settings to that port and switches to the UDP page, so the
    // edits below no longer touch the serial port.
    Click(BoxOf(udp));
    EXPECT_EQ(Sheet->Notebook1->currentIndex(), 1);
    TypeAndLeave(Sheet->EditUDPLocalPort, "15007");
    TypeAndLeave(Sheet->ComboBoxUDPClientIP->lineEdit(), "127.0.0.2");
    TypeAndLeave(Sheet->EditUDPClientPort, "16000");
    EXPECT_EQ(udp->LocalPort, "15007");
    EXPECT_EQ(udp->ClientIp, "127.0.0.2");
    EXPECT_EQ(udp->ClientPort, "16000");
    EXPECT_EQ(BoxOf(udp)->InfoLabel->text(), "127.0.0.1 /15007 | 127.0.0.2 /16000 |");
}

// A remote address and port equal to the port's own would send every command back to it, so the
// page refuses the edit, keeps the old value and says why in both the box and the settings.
TEST_F(InterfaceSheetTest, UdpPageRefusesSendingToItselfAndShowsTheSenderCheck)
{
    auto* udp = Sheet->AddUDPPort();
    Click(BoxOf(udp));
    // A new interface listens on 15005 and sends to 15006.
    EXPECT_EQ(Sheet->EditUDPLocalPort->text(), "15005");
    EXPECT_EQ(Sheet->EditUDPClientPort->text(), "15006");

    // The remote port typed equal to the own one on the same address: refused, with why.
    TypeAndLeave(Sheet->EditUDPClientPort, "15005");
    EXPECT_EQ(udp->ClientPort, "15006");
    EXPECT_EQ(Sheet->EditUDPClientPort->text(), "15006");
    const QString why = "Gegenstelle 127.0.0.1:15005 ist die eigene Adresse: jeder Befehl käme zurück (anderen Port wählen)";
    EXPECT_EQ(BoxOf(udp)->FailureLabel->text(), why);
    EXPECT_EQ(Sheet->NotebookFailure->text(), why);
    // Another address is no loop.
    TypeAndLeave(Sheet->ComboBoxUDPClientIP->lineEdit(), "127.0.0.2");
    // The same port number is accepted now because the address was changed first. Typed in the
    // other order, it would be refused as above. An accepted edit also removes the old reason.
    TypeAndLeave(Sheet->EditUDPClientPort, "15005");
    EXPECT_EQ(udp->ClientPort, "15005");
    EXPECT_TRUE(BoxOf(udp)->FailureLabel->text().isEmpty());

    // The sender check is a row of the page.
    EXPECT_FALSE(Sheet->CheckBoxUDPAnySender->isChecked());
    // Visibility is asked relative to the sheet, so the answer doesn't depend on whether the host
    // window is shown.
    EXPECT_TRUE(Sheet->CheckBoxUDPAnySender->isVisibleTo(Sheet));
    // setChecked emits toggled but not clicked, so the page must react to the change of state for
    // the port to follow.
    Sheet->CheckBoxUDPAnySender->setChecked(true);
    EXPECT_TRUE(udp->AcceptAnySender);

    // Turned-away datagrams are told in the box and the lamp's tool tip.
    BoxOf(udp)->ShowRefusedSenders(3, "127.0.0.1:40123");
    const QString refused = "3 Datagramme von 127.0.0.1:40123 abgewiesen (nicht die Gegenstelle)";
    EXPECT_EQ(BoxOf(udp)->FailureLabel->text(), refused);
    EXPECT_TRUE(BoxOf(udp)->FailureLabel->isVisibleTo(BoxOf(udp)));
    EXPECT_EQ(BoxOf(udp)->Lamp->toolTip(), refused);
}

// Range fields hold a channel from 1 to 999: smaller or empty input becomes 1 and larger input
// 999. The number is shown with a leading # once the field is left, but bare while it is edited,
// also after Enter. 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits, so getting 999
// shows that the size is judged before any narrowing.
TEST_F(InterfaceSheetTest, RangeFieldRules)
{
    struct {
        QString typed;
        QString left;      // shown after leaving the field
        QString confirmed; // shown after Enter
        int channel;
    } cases[] = {
        {"0", "#1", "1", 1},
        {"", "#1", "1", 1},
        {"1500", "#999", "999", 999},
        {"42", "#42", "42", 42},
        // Beyond 32 bits: far too large, not invalid.
        {"99999999999", "#999", "999", 999},
        {"4294967297", "#999", "999", 999},
    };
    auto* udp = &Ports.Add<TUDPPort>();
    Click(BoxOf(udp));
    Sheet->CheckBoxUDPFilter->click();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TypeAndLeave(Sheet->EditUDPA, c.typed);
        EXPECT_EQ(Sheet->EditUDPA->text(), c.left);
        // Each bound is limited by itself. In the 1500 case the lower bound becomes 999 while the
        // upper one is still 1 from the case before.
        EXPECT_EQ(udp->FilterLow, c.channel);
        Sheet->EditUDPB->setFocus();
        EXPECT_FALSE(Sheet->EditUDPB->text().startsWith('#')) << "only the number is edited";
        Sheet->EditUDPB->clear();
        QTest::keyClicks(Sheet->EditUDPB, c.typed);
        // Enter stores the value but leaves the focus in the field, so the text stays without its
        // #.
        QTest::keyClick(Sheet->EditUDPB, Qt::Key_Return);
        EXPECT_EQ(Sheet->EditUDPB->text(), c.confirmed);
        EXPECT_EQ(udp->FilterHigh, c.channel);
    }
    // Called directly because the field swallows letters, so this text can't be typed in. Text
    // without a number counts as 1.
    EXPECT_EQ(RangeFieldValue("abc"), 1);

    // Letters are swallowed; digits and backspace work.
    Sheet->EditUDPA->setFocus();
    Sheet->EditUDPA->clear();
    QTest::keyClicks(Sheet->EditUDPA, "a1b2-c3 ");
    EXPECT_EQ(Sheet->EditUDPA->text(), "123");
    QTest::keyClick(Sheet->EditUDPA, Qt::Key_Backspace);
    EXPECT_EQ(Sheet->EditUDPA->text(), "12");
    // The typed 12 reaches the port only when the field loses the focus.
    Sheet->BoxColumn->setFocus();
    EXPECT_EQ(udp->FilterLow, 12);
    // The upper bound is 999 from the last case of the table, 4294967297.
    EXPECT_EQ(BoxOf(udp)->FilterLabel->text(), "12 - 999");
}

// Deleting has to keep the port list, the box list, the box positions and the marked and edited
// pointers in step, whether it starts from the page, from the Delete key or from the port list
// itself.
TEST_F(InterfaceSheetTest, DeletingTheMiddleBoxMovesTheThirdUp)
{
    auto* a = &Ports.Add<TComPort>();
    auto* b = &Ports.Add<TUDPPort>();
    auto* c = &Ports.Add<TComPort>();
    // Taken before the deletion, since the box of b is gone afterwards.
    const int secondTop = BoxOf(b)->y();
    TPortBox* third = BoxOf(c);
    Click(BoxOf(b));
    EXPECT_EQ(Sheet->EditedBox, BoxOf(b));
    Sheet->DeleteMarked();
    ASSERT_EQ(Ports.Count(), 2u);
    // Comparing addresses shows that the remaining ports are the same objects, so pointers to them
    // stay valid when a neighbour is deleted.
    EXPECT_EQ((&Ports[0]), a);
    EXPECT_EQ((&Ports[1]), c);
    EXPECT_EQ(Sheet->BoxList.size(), 2u);
    EXPECT_EQ(third->y(), secondTop);
    EXPECT_EQ(Sheet->MarkedBox, nullptr);
    EXPECT_EQ(Sheet->EditedBox, nullptr);
    EXPECT_FALSE(Sheet->Notebook1->isVisible());
    // The line ends one pixel below the last box. Without boxes only that one pixel is left, as
    // checked at the end.
    EXPECT_EQ(Sheet->FrameLine->height(), third->y() + third->height() + 1);

    // With nothing marked nothing goes; the Delete key on a marked box deletes it.
    Sheet->DeleteMarked();
    EXPECT_EQ(Ports.Count(), 2u);
    Click(third);
    QTest::keyClick(third, Qt::Key_Delete);
    ASSERT_EQ(Ports.Count(), 1u);
    Ports.Clear();
    EXPECT_TRUE(Sheet->BoxList.empty());
    EXPECT_EQ(Sheet->FrameLine->height(), 1);
}

// While connected a box can still be marked, but its settings stay closed and ports can be neither
// added nor deleted. The add methods then return null, so callers must check the result before
// using it.
TEST_F(InterfaceSheetTest, NoSettingsAndNoDeletingWhileConnected)
{
    auto* udp = LoopbackUdp();
    Term.Connect();
    ASSERT_TRUE(Term.Connected());
    Click(BoxOf(udp));
    EXPECT_EQ(Sheet->MarkedBox, BoxOf(udp));
    EXPECT_FALSE(Sheet->Notebook1->isVisible());
    EXPECT_EQ(Sheet->EditedBox, nullptr);
    Sheet->DeleteMarked();
    EXPECT_EQ(Ports.Count(), 1u);
    EXPECT_EQ(Sheet->AddComPort(), nullptr);
    EXPECT_EQ(Sheet->AddUDPPort(), nullptr);
    EXPECT_EQ(Ports.Count(), 1u);
    Term.Disconnect();
    // The box is still marked from the first click, so a click on a marked box must also open the
    // settings.
    Click(BoxOf(udp));
    EXPECT_TRUE(Sheet->Notebook1->isVisible());
}

TEST_F(InterfaceSheetTest, DeviceList)
{
    Sheet->UpdatePorts();
    EXPECT_EQ(Sheet->MemoPorts->toPlainText(), "Keine Schnittstellen verfügbar");
    Devices = {"/dev/ttyUSB0", "/dev/ttyACM1"};
    Sheet->UpdatePorts();
    EXPECT_EQ(Sheet->MemoPorts->toPlainText(), "/dev/ttyUSB0\n/dev/ttyACM1");
    Devices.clear();
    for (int i = 0; i < 150; ++i)
        Devices.push_back("/dev/ttyX" + std::to_string(i));
    Sheet->UpdatePorts();
    // The list shows at most 100 lines. Each device here takes one line, so the last 50 of the 150
    // are dropped.
    EXPECT_EQ(Sheet->MemoPorts->document()->blockCount(), 100);
    Devices.clear();
    QTest::mouseClick(Sheet->ButtonUpdate, Qt::LeftButton);
    // Pressing the button reads the devices anew and replaces the text, so the hint stands alone
    // with none of the earlier lines.
    EXPECT_EQ(Sheet->MemoPorts->toPlainText(), "Keine Schnittstellen verfügbar");
}

TEST_F(InterfaceSheetTest, StableDeviceNamesAreListedAndChosenByName)
{
    auto* com = &Ports.Add<TComPort>();
    com->PortName = "/dev/ttyS3";
    Click(BoxOf(com));
    // Counted before any device is listed, so the checks below don't depend on how many entries
    // the box has by itself.
    const int fixedChoices = Sheet->ComboBoxPort->count();
    const std::string adapter = "/dev/serial/by-id/usb-Quendar_Bench_Adapter_A1-if00-port0";
    NamedDevices = {{"/dev/ttyUSB1", adapter, "Bench Adapter"}};
    Devices = {"/dev/ttyS0"};
    Sheet->UpdatePorts();
    // A device with a stable name takes two lines, the path with its description and then the
    // name. One without it takes a single line.
    EXPECT_EQ(Sheet->MemoPorts->toPlainText().toStdString(),
              "/dev/ttyUSB1 (Bench Adapter)\n  → " + adapter + "\n/dev/ttyS0");
    // Two devices are listed but the choice grows by one entry: the adapter's stable name, which
    // goes to the top at index 0.
    ASSERT_EQ(Sheet->ComboBoxPort->count(), fixedChoices + 1);
    EXPECT_EQ(Sheet->ComboBoxPort->currentText(), "/dev/ttyS3") << "refreshing keeps the shown port";

    // Picking the stable name stores it: reopening then follows the adapter, not ttyUSB1.
    Sheet->ComboBoxPort->setCurrentIndex(0);
    emit Sheet->ComboBoxPort->activated(0);
    EXPECT_EQ(com->PortName, adapter);

    // A refresh replaces the listed names instead of piling them up.
    NamedDevices.clear();
    Sheet->UpdatePorts();
    EXPECT_EQ(Sheet->ComboBoxPort->count(), fixedChoices);
    // The stored name is no longer among the entries, yet it stays visible as text, so unplugging
    // an adapter doesn't change the port's setting.
    EXPECT_EQ(Sheet->ComboBoxPort->currentText().toStdString(), adapter);
}

// One port that can't be opened keeps the terminal from counting as connected, but each box shows
// its own result: the free port is green, the busy one red with a reason.
TEST_F(InterfaceSheetTest, FailedConnectShowsRedLampAndReason)
{
    Peer holder; // binds a loopback port first
    auto* good = LoopbackUdp();
    auto* busy = LoopbackUdp();
    // The peer keeps its port bound until the end of the test, so this bind has to fail with the
    // address in use.
    busy->LocalPort = holder.PortText();
    Term.Connect();
    EXPECT_FALSE(Term.Connected());
    TPortBox* box = BoxOf(busy);
    EXPECT_TRUE(box->LampShown());
    EXPECT_EQ(box->LampColor(), LampRed);
    EXPECT_EQ(BoxOf(good)->LampColor(), LampGreen);
    const QString reason = "Port " + QString::fromStdString(holder.PortText()) + " ist bereits belegt";
    EXPECT_EQ(box->FailureLabel->text(), reason);
    EXPECT_TRUE(box->FailureLabel->isVisibleTo(box));
    EXPECT_EQ(box->Lamp->toolTip(), reason);
    // The box grows to make room for the reason and shrinks back once the reason is gone, so the
    // positions of boxes below it depend on it.
    EXPECT_EQ(box->height(), TPortBox::FailureBoxHeight);
    EXPECT_FALSE(BoxOf(good)->FailureLabel->isVisibleTo(BoxOf(good)));
    EXPECT_EQ(FailureStatusText(*busy), "Verbindung fehlgeschlagen: UDP 127.0.0.1/" +
                                            QString::fromStdString(holder.PortText()) + " – Port bereits belegt");

    // The settings show it too, until a setting changes.
    Click(box);
    EXPECT_TRUE(Sheet->NotebookFailure->isVisible());
    EXPECT_EQ(Sheet->NotebookFailure->text(), reason);
    // Port 0 lets the system choose a free port, so the next attempt can succeed. The edit by
    // itself already removes the lamp and both copies of the reason.
    TypeAndLeave(Sheet->EditUDPLocalPort, "0");
    EXPECT_FALSE(box->LampShown());
    EXPECT_FALSE(Sheet->NotebookFailure->isVisible());
    EXPECT_EQ(box->height(), TPortBox::BoxHeight);
    // A failed attempt needs no Disconnect before the next Connect.
    Term.Connect();
    EXPECT_TRUE(Term.Connected());
}

// Each failure has two wordings: a full one for the box and a short one that begins by naming the
// interface. Losses after a connection was made, LineLost and ClosedByPeer, are worded as broken
// off, the others as failed. An empty failure gives empty texts.
TEST_F(InterfaceSheetTest, FailureTextsInTheUsersWords)
{
    auto* com = &Ports.Add<TComPort>();
    com->PortName = "/dev/ttyUSB0";
    auto* udp = &Ports.Add<TUDPPort>();
    udp->LocalIp = "127.0.0.5";
    auto* tcp = &Ports.Add<TTCPPort>();
    struct {
        TQDPort* port;
        TPortFailure failure;
        QString text;
        QString status;
    } cases[] = {
        {com, {TPortFailureKind::DeviceMissing, ENOENT, "/dev/ttyUSB0"}, "/dev/ttyUSB0: Gerät nicht gefunden",
         "Verbindung fehlgeschlagen: /dev/ttyUSB0 – Gerät nicht gefunden"},
        {com, {TPortFailureKind::NoPermission, EACCES, "/dev/ttyUSB0"}, "/dev/ttyUSB0: keine Berechtigung (Gruppe dialout?)",
         "Verbindung fehlgeschlagen: /dev/ttyUSB0 – keine Berechtigung"},
        {com, {TPortFailureKind::LineLost, EIO, "/dev/ttyUSB0"}, "/dev/ttyUSB0: Verbindung unterbrochen (Gerät entfernt?)",
         "Verbindung abgebrochen: /dev/ttyUSB0 – Gerät entfernt?"},
        {com, {}, "", ""},
        {udp, {TPortFailureKind::AddressNotLocal, EADDRNOTAVAIL, "127.0.0.5"},
         "Adresse 127.0.0.5 ist an diesem Rechner nicht vorhanden",
         "Verbindung fehlgeschlagen: UDP 127.0.0.5/15005 – Adresse nicht vorhanden"},
        {udp, {TPortFailureKind::PortInUse, EADDRINUSE, "15005"}, "Port 15005 ist bereits belegt",
         "Verbindung fehlgeschlagen: UDP 127.0.0.5/15005 – Port bereits belegt"},
        {tcp, {TPortFailureKind::ConnectRefused, ECONNREFUSED, "127.0.0.1:15007"},
         "127.0.0.1:15007: Verbindung abgewiesen (nimmt dort niemand Verbindungen an?)",
         "Verbindung fehlgeschlagen: TCP 127.0.0.1:15007 – Verbindung abgewiesen"},
        {tcp, {TPortFailureKind::HostNotFound, HostNotFoundError, "plc.local"}, "Rechner \"plc.local\" nicht gefunden",
         "Verbindung fehlgeschlagen: TCP 127.0.0.1:15007 – Rechner nicht gefunden"},
        {tcp, {TPortFailureKind::NoRoute, EHOSTUNREACH, "127.0.0.1:15007"},
         "127.0.0.1:15007: kein Weg zum Rechner (Netz nicht erreichbar)",
         "Verbindung fehlgeschlagen: TCP 127.0.0.1:15007 – Rechner nicht erreichbar"},
        {tcp, {TPortFailureKind::ConnectTimedOut, ETIMEDOUT, "127.0.0.1:15007"}, "127.0.0.1:15007: keine Antwort (Zeit abgelaufen)",
         "Verbindung fehlgeschlagen: TCP 127.0.0.1:15007 – keine Antwort"},
        {tcp, {TPortFailureKind::ClosedByPeer, PeerClosedError, "127.0.0.1:15007"},
         "127.0.0.1:15007: Verbindung von der Gegenstelle beendet",
         "Verbindung abgebrochen: TCP 127.0.0.1:15007 – von der Gegenstelle beendet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The failure is put straight into the port, so no device or network is needed to reach
        // each wording.
        c.port->Failure = c.failure;
        EXPECT_EQ(FailureText(*c.port), c.text);
        EXPECT_EQ(FailureStatusText(*c.port), c.status);
    }
}

// Clearing the port list frees the ports behind the page's back. The page must drop its pointers
// at that moment, because a focused field still reports its text when it is left later.
TEST_F(InterfaceSheetTest, EditedBoxIsForgottenWithItsInterface)
{
    auto* udp = &Ports.Add<TUDPPort>();
    Click(BoxOf(udp));
    Sheet->EditUDPA->setFocus();
    ASSERT_EQ(Sheet->EditedBox, BoxOf(udp));
    // The project is cleared while a range field still has the focus.
    Ports.Clear();
    EXPECT_EQ(Sheet->EditedBox, nullptr);
    EXPECT_EQ(Sheet->MarkedBox, nullptr);
    EXPECT_FALSE(Sheet->Notebook1->isVisible());
    // Leaving the field afterwards must not reach the freed interface.
    Sheet->BoxColumn->setFocus();
    // Sent by hand to run the handlers of two different pages with no edited box; they have to
    // return without touching a port.
    emit Sheet->EditUDPLocalPort->editingFinished();
    emit Sheet->ComboBoxPort->activated(0);
    EXPECT_TRUE(Ports.Empty());
}

TEST_F(InterfaceSheetTest, ClickBesideTheBoxesUnmarks)
{
    auto* com = &Ports.Add<TComPort>();
    Click(BoxOf(com));
    ASSERT_EQ(Sheet->MarkedBox, BoxOf(com));
    // The point must lie in the column below the single box. A click on the box itself would mark
    // it again.
    QTest::mouseClick(Sheet->BoxColumn, Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
    EXPECT_EQ(Sheet->MarkedBox, nullptr);
    EXPECT_FALSE(Sheet->Notebook1->isVisible());
}

// The cases build on each other and must run in this order: the first adds a serial port and the
// second a UDP port, so the front box is serial and the back box is UDP in the later ones.
TEST_F(InterfaceSheetTest, EditsMarkTheProjectModified)
{
    struct {
        const char* name;
        std::function<void()> edit;
    } cases[] = {
        {"serial added", [this] { Sheet->AddComPort(); }},
        {"UDP added", [this] { Sheet->AddUDPPort(); }},
        {"port typed", [this] {
             Click(Sheet->BoxList.back());
             TypeAndLeave(Sheet->EditUDPLocalPort, "15009");
         }},
        {"filter switched", [this] {
             Click(Sheet->BoxList.back());
             Sheet->CheckBoxUDPFilter->click();
         }},
        {"range typed", [this] {
             Click(Sheet->BoxList.back());
             TypeAndLeave(Sheet->EditUDPA, "70");
         }},
        {"deleted", [this] {
             // Deletes the serial port, which leaves the UDP box for the check after the loop.
             Click(Sheet->BoxList.front());
             Sheet->DeleteMarked();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case, so that every edit has to set the flag by itself.
        Project.ClearModified();
        c.edit();
        EXPECT_TRUE(Project.Modified());
    }
    // Looking at the settings changes nothing.
    Project.ClearModified();
    Click(Sheet->BoxList.back());
    Sheet->BoxColumn->setFocus();
    EXPECT_FALSE(Project.Modified());
    Project.ClearModified();
}

// The page follows the role: the title changes, and the client limit can be edited only as a
// server. A typed limit is held between 1 and 64, so 100 becomes 64 and 0 becomes 1, and the field
// then shows the stored number.
TEST_F(InterfaceSheetTest, TcpBoxAndSettingsFollowTheRole)
{
    TTCPPort* tcp = Sheet->AddTCPPort();
    ASSERT_NE(tcp, nullptr);
    TPortBox* box = BoxOf(tcp);
    EXPECT_EQ(box->Kind, 3);
    EXPECT_EQ(box->TitleLabel->text(), "TCP-Client");
    EXPECT_EQ(box->InfoLabel->text(), "127.0.0.1:15007 |");

    Click(box);
    ASSERT_TRUE(Sheet->Notebook1->isVisible());
    EXPECT_EQ(Sheet->Notebook1->currentIndex(), 2);
    // The server's fields wait for the server role.
    EXPECT_FALSE(Sheet->EditTCPMaxClients->isEnabled());
    Sheet->ComboBoxTCPRole->setCurrentIndex(1);
    emit Sheet->ComboBoxTCPRole->activated(1);
    EXPECT_EQ(tcp->Role, TTCPPort::roleServer);
    EXPECT_TRUE(Sheet->EditTCPMaxClients->isEnabled());
    EXPECT_EQ(box->TitleLabel->text(), "TCP-Server");

    struct {
        QString typed;
        int32_t limit;
        QString shown;
    } limits[] = {{"3", 3, "3"}, {"100", 64, "64"}, {"0", 1, "1"}, {"viele", 1, "1"}};
    for (const auto& c : limits) {
        SCOPED_TRACE(c.typed.toStdString());
        TypeAndLeave(Sheet->EditTCPMaxClients, c.typed);
        EXPECT_EQ(tcp->MaxClients, c.limit);
        EXPECT_EQ(Sheet->EditTCPMaxClients->text(), c.shown);
    }
    TypeAndLeave(Sheet->EditTCPPort, "16010");
    TypeAndLeave(Sheet->EditTCPAcceptFrom, "127.0.0.9");
    EXPECT_EQ(tcp->Port, "16010");
    EXPECT_EQ(tcp->AcceptFrom, "127.0.0.9");
    // The accepted sender isn't part of the box text, which shows only address and port.
    EXPECT_EQ(box->InfoLabel->text(), "127.0.0.1:16010 |");

    // Every kind's page carries the reconnect setting.
    Project.ClearModified();
    // The check boxes are indexed like the settings pages, 1 for UDP and 2 for TCP.
    Sheet->CheckBoxReconnect[2]->click();
    EXPECT_TRUE(tcp->AutoReconnect);
    EXPECT_TRUE(Project.Modified());
    auto* udp = Sheet->AddUDPPort();
    Click(BoxOf(udp));
    // The setting belongs to the single port, so the new UDP port starts unchecked although the
    // TCP port has it on. Going back to the TCP box below shows its own value again.
    EXPECT_FALSE(Sheet->CheckBoxReconnect[1]->isChecked());
    Sheet->CheckBoxReconnect[1]->click();
    EXPECT_TRUE(udp->AutoReconnect);
    Click(box);
    EXPECT_TRUE(Sheet->CheckBoxReconnect[2]->isChecked());
}

TEST_F(InterfaceSheetTest, AServerBoxShowsItsPeersWhileConnected)
{
    TTCPPort* tcp = Sheet->AddTCPPort();
    tcp->Role = TTCPPort::roleServer;
    // The system picks a free port, so the test asks ListeningPort for the real number, while the
    // box goes on showing the configured 0.
    tcp->Port = "0";
    tcp->MaxClients = 1;
    // The fields were set directly on the port and not through the page, so the box has to be told
    // to read them again.
    BoxOf(tcp)->Refresh();
    Term.Connect();
    ASSERT_TRUE(Term.Connected());
    // Both connections stay open while their descriptors are in scope. With a limit of one, the
    // first is kept as a peer and the second is turned away.
    TestFd first = ConnectTo(tcp->ListeningPort());
    TestFd second = ConnectTo(tcp->ListeningPort());
    // Each poll runs one step of the connection loop, which is where waiting connections are
    // handled and the box text is brought up to date.
    ASSERT_TRUE(WaitFor([&] {
        Term.ConnectionLoopStep();
        return BoxOf(tcp)->InfoLabel->text() == "127.0.0.1:0 | Gegenstellen: 1, abgewiesen: 1";
    })) << BoxOf(tcp)->InfoLabel->text().toStdString();
    Term.Disconnect();
    // The counts belong to the running connection and vanish with it.
    EXPECT_EQ(BoxOf(tcp)->InfoLabel->text(), "127.0.0.1:0 |");
}
