// The MQTT interface on the interface page: its box, its settings page, its failures in the
// user's words, and the password question that never holds the connection.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QStackedWidget>
#include <sys/stat.h>

#include <fstream>

#include "interface/interfacesheet_fixture.h"
#include "ports/uMQTTPort.h"
#include "project/uFileHandling.h"
#include "support/broker.h"
#include "views/uPasswordPrompt.h"
#include "views/uPortFailureText.h"

// Three steps: the defaults of a freshly added interface, edits made through the page's widgets
// that must reach both the port and its box, and a switch to another box and back.
TEST_F(InterfaceSheetTest, MqttBoxAndSettingsPage)
{
    TMQTTPort* mqtt = Sheet->AddMQTTPort();
    ASSERT_NE(mqtt, nullptr);
    TPortBox* box = BoxOf(mqtt);
    // The box kind is 4, but the settings page and the reconnect checkbox below are both at index
    // 3, so a kind is not directly a page index.
    EXPECT_EQ(box->Kind, 4);
    EXPECT_EQ(box->TitleLabel->text(), "MQTT-Broker");
    EXPECT_EQ(box->InfoLabel->text(), "127.0.0.1:1883 | quendar/in → quendar/out | Befehle");

    Click(box);
    ASSERT_TRUE(Sheet->Notebook1->isVisible());
    EXPECT_EQ(Sheet->Notebook1->currentIndex(), 3);
    EXPECT_EQ(Sheet->EditMQTTPort->text(), "1883");
    EXPECT_EQ(Sheet->EditMQTTTopicIn->text(), "quendar/in");
    // A broker connection is expected to come back.
    EXPECT_TRUE(Sheet->CheckBoxReconnect[3]->isChecked());

    // Cleared after the interface was added, so that Modified() further down can only be caused by
    // the edits that follow.
    Project.ClearModified();
    TypeAndLeave(Sheet->EditMQTTTopicIn, "plant/+/values");
    TypeAndLeave(Sheet->EditMQTTUser, "anna");
    TypeAndLeave(Sheet->EditMQTTPasswordFile, "/home/anna/.broker");
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(). The test
    // therefore sets the index and then emits the signal itself, as a click would.
    Sheet->ComboBoxMQTTMode->setCurrentIndex(1);
    emit Sheet->ComboBoxMQTTMode->activated(1);
    Sheet->ComboBoxMQTTQos->setCurrentIndex(1);
    emit Sheet->ComboBoxMQTTQos->activated(1);
    EXPECT_EQ(mqtt->TopicIn, "plant/+/values");
    EXPECT_EQ(mqtt->User, "anna");
    EXPECT_EQ(mqtt->PasswordFile, "/home/anna/.broker");
    EXPECT_EQ(mqtt->Mode, TMQTTPort::modeValues);
    EXPECT_EQ(mqtt->Qos, 1);
    EXPECT_TRUE(Project.Modified());
    // Only the topic and the mode change the label: user, password file and QoS are not shown in
    // it.
    EXPECT_EQ(box->InfoLabel->text(), "127.0.0.1:1883 | plant/+/values → quendar/out | Werte");

    // Another box and back: the page shows this interface's values again.
    auto* udp = Sheet->AddUDPPort();
    Click(BoxOf(udp));
    Click(box);
    EXPECT_EQ(Sheet->EditMQTTUser->text(), "anna");
    EXPECT_EQ(Sheet->ComboBoxMQTTMode->currentIndex(), 1);
    EXPECT_EQ(Sheet->ComboBoxMQTTQos->currentIndex(), 1);
}

// No connection is made: each row puts a failure straight into the port and checks the long text
// and the short status line made from it.
TEST_F(InterfaceSheetTest, MqttFailureTextsInTheUsersWords)
{
    auto* mqtt = &Ports.Add<TMQTTPort>();
    struct {
        // Kind, error number and subject. The subject is quoted in the long text only, and the
        // number appears in neither text.
        TPortFailure failure;
        QString text;
        QString status;
    } cases[] = {
        {{TPortFailureKind::BrokerUnreachable, 7, "127.0.0.1:1883"},
         "127.0.0.1:1883: Broker nicht erreichbar (läuft dort ein MQTT-Broker?)",
         "Verbindung fehlgeschlagen: MQTT 127.0.0.1:1883 – Broker nicht erreichbar"},
        {{TPortFailureKind::NotAuthorised, 5, "anna"},
         "Benutzer \"anna\": vom Broker nicht zugelassen (Benutzer oder Passwort falsch?)",
         "Verbindung fehlgeschlagen: MQTT 127.0.0.1:1883 – nicht zugelassen"},
        {{TPortFailureKind::TopicForbidden, 0x87, "plant/out"}, "Thema \"plant/out\": vom Broker nicht erlaubt",
         "Verbindung fehlgeschlagen: MQTT 127.0.0.1:1883 – Thema nicht erlaubt"},
        {{TPortFailureKind::PasswordFileExposed, EPERM, "/home/anna/pw"},
         "Passwortdatei /home/anna/pw ist für andere lesbar (nur der Besitzer darf sie lesen: chmod 600)",
         "Verbindung fehlgeschlagen: MQTT 127.0.0.1:1883 – Passwortdatei für andere lesbar"},
        {{TPortFailureKind::PasswordNeeded, 0, "anna"},
         "Benutzer \"anna\": kein Passwort (ohne Fenster nur aus einer Passwortdatei)",
         "Verbindung fehlgeschlagen: MQTT 127.0.0.1:1883 – kein Passwort"},
        {{TPortFailureKind::TlsFailure, 8, "127.0.0.1:1883"},
         "127.0.0.1:1883: sichere Verbindung fehlgeschlagen (Zertifikat nicht anerkannt?)",
         "Verbindung fehlgeschlagen: MQTT 127.0.0.1:1883 – TLS fehlgeschlagen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        mqtt->Failure = c.failure;
        EXPECT_EQ(FailureText(*mqtt), c.text);
        EXPECT_EQ(FailureStatusText(*mqtt), c.status);
    }
}

// The first attempt fails and leaves a dialog open. Accepting the dialog runs the callback, which
// connects again with the entered password.
TEST_F(InterfaceSheetTest, ThePasswordIsAskedHiddenAndTheConnectionMadeAgain)
{
    TestDir dir;
    ASSERT_TRUE(WriteBrokerPasswords(dir.File("passwd"), "anna", "geheim"));
    TestBroker broker("password_file " + dir.File("passwd") + "\nallow_anonymous false\n");
    ASSERT_TRUE(broker.Start());
    int reconnects = 0;
    // Counts only the connections started by the prompt. The direct Term.Connect() calls below
    // leave the counter alone.
    TPasswordPrompt prompt(Host.get(), Ports, [&] {
        ++reconnects;
        Term.Connect();
    });
    Ports.SetPasswordPrompt(&prompt);
    TMQTTPort* mqtt = Sheet->AddMQTTPort();
    mqtt->Port = std::to_string(broker.Port);
    // A user without a password file is what leads to the question.
    mqtt->User = "anna";

    // The attempt does not wait for the user: it fails for want of a password, and the
    // question stays open.
    Term.Connect();
    EXPECT_FALSE(Term.Connected());
    EXPECT_EQ(mqtt->Failure.Kind, TPortFailureKind::PasswordNeeded);
    QInputDialog* dialog = prompt.Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog->labelText().contains("anna"));
    // A second attempt meanwhile asks nothing more.
    Term.Connect();
    EXPECT_EQ(prompt.Dialog(), dialog);

    dialog->setTextValue("geheim");
    // Nothing waits between this call and the checks, so the callback must have run, and the
    // connection stand, when accept() returns.
    dialog->accept();
    EXPECT_EQ(reconnects, 1);
    EXPECT_TRUE(Term.Connected());
    // Kept for the session: the next connection asks nothing.
    Term.Disconnect();
    Term.Connect();
    EXPECT_TRUE(Term.Connected());
    EXPECT_EQ(prompt.Dialog(), nullptr);
    EXPECT_EQ(reconnects, 1);
    Term.Disconnect();
    // The prompt is a local object registered by address, so it is taken out before it goes out of
    // scope.
    Ports.SetPasswordPrompt(nullptr);
}
