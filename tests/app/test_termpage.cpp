/*
 * Tests the terminal page on a shown main window: the byte box, the command list, the note under
 * the box and the capture of the raw line to a file. A local peer sends datagrams to the session's
 * one UDP interface, and the page is watched until they appear. The page's check boxes switch the
 * feed and the capture, but bytes arrive and the capture file opens only with a connection. Tests
 * therefore set the page up first, connect, send, and disconnect before they judge a finished
 * file.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/uFileHandlingUi.h"
#include "app/uMain.h"
#include "views/uColorPanel.h"
#include "views/uTermPage.h"
#include "core/uTerm.h"
#include "ports/uUDPPort.h"
#include "project/uFileHandling.h"
#include "sheets/uTabBar.h"
#include "views/uTermBox.h"
#include "views/uTermSheet.h"
#include "support/filelimit.h"
#include "support/udppeer.h"

namespace {

// The peer and the folder are declared above the session and the window, so they are destroyed
// after them and outlast any connection or open capture file.
class TermPageTest : public testing::Test {
protected:
    TermPageTest()
    {
        form = std::make_unique<TMainForm>(Session);
        form->Init({});
        form->resize(954, 509);
        form->show();
        QCoreApplication::processEvents();
        // A UDP interface that the test's peer feeds, instead of the default serial line.
        Session.Ports.Clear();
        udp = &Session.Ports.Add<TUDPPort>();
        // Port 0 lets the system pick a free port, so tests do not collide. The real address is
        // known only once connected, which is why they send to udp->Thread->Self after Connect.
        udp->LocalPort = "0";
        // Makes the peer the interface's remote side; datagrams from another sender are turned
        // away, as a test below shows.
        udp->ClientPort = peer.PortText();
    }
    ~TermPageTest() override
    {
        // The window goes first, while the session and the project it works on are still there.
        form.reset();
        Project.SetFile("");
    }
    // The byte box as one character per cell, with a dot for special cells such as CR and LF. The
    // mark that ends a datagram has a cell of its own and reads as "|".
    QString Plain() const
    {
        QString s;
        TTermBox* box = form->TermPage().Sheet->TermBox;
        for (int i = 0; i < box->Count(); ++i)
            s += box->Cell(i).Special ? QChar('.') : QChar(static_cast<char16_t>(box->Cell(i).Byte));
        return s;
    }

    Peer peer;
    QTemporaryDir dir;
    // Declared first: it outlives the window that drives it.
    TSession Session;
    std::unique_ptr<TMainForm> form;
    TProject& Project = Session.Project;
    TUDPPort* udp = nullptr;
};

} // namespace

TEST_F(TermPageTest, ShowsLiveBytesAndCommandsOfTheChosenInterface)
{
    form->SelectPage(TMainForm::pgTerm);
    EXPECT_TRUE(form->TermPage().Sheet->isVisible());
    ASSERT_EQ(form->TermPage().ComboPortChoice->count(), 1);
    // The port it listens on and the one it sends to.
    EXPECT_EQ(form->TermPage().ComboPortChoice->itemText(0),
              "1: UDP 127.0.0.1 /0 | 127.0.0.1 /" + QString::fromStdString(peer.PortText()));
    // The indicator has one colour each for feed off, feed on without a connection, and feed on
    // while connected; the test walks through all three.
    EXPECT_EQ(form->TermPage().IndicatorColor(), 0x00B4B4B4u);

    form->TermPage().CheckBox1->setChecked(true);
    EXPECT_TRUE(udp->TerminalFeed);
    EXPECT_EQ(form->TermPage().IndicatorColor(), 0x0000FFFFu); // active, not connected
    form->Connect();
    ASSERT_TRUE(form->TheTerminal->Connected());
    EXPECT_EQ(form->TermPage().IndicatorColor(), 0x0000FF00u);

    peer.SendTo(udp->Thread->Self, "#5F1;\r\n");
    // List and box are both awaited, so the checks below do not depend on which fills first. The
    // size is 5 for the command, 2 for CR and LF, and 1 for the mark.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->TermPage().Sheet->CommandList->rowCount() == 1 && Plain().size() == 8; }, 10000));
    // Seven cells and the datagram mark.
    EXPECT_EQ(Plain(), "#5F1;..|");
    EXPECT_EQ(form->TermPage().Sheet->CommandList->item(0, 0)->text(), "1 | '#5F1;'");

    // "Anzeige Löschen" empties both displays and restarts the numbering.
    form->TermPage().Term->Clear();
    peer.SendTo(udp->Thread->Self, "#6F2;");
    // The list had one row before the clear as well, so the row count alone could be met by the
    // old command; the new text in the box settles it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->TermPage().Sheet->CommandList->rowCount() == 1 && Plain() == "#6F2;|"; }, 10000));
    EXPECT_EQ(form->TermPage().Sheet->CommandList->item(0, 0)->text(), "1 | '#6F2;'");

    // Switched off while still connected: the indicator returns to its off colour because of the
    // feed, not because of a disconnect.
    form->TermPage().CheckBox1->setChecked(false);
    EXPECT_FALSE(udp->TerminalFeed);
    EXPECT_EQ(form->TermPage().IndicatorColor(), 0x00B4B4B4u);
    form->Disconnect();
}

// A device sending from an address other than the remote one shows nothing on the terminal:
// the page says why, under the byte box, and keeps saying it after the disconnect.
TEST_F(TermPageTest, DatagramsFromAnotherSenderAreNamedUnderTheByteBox)
{
    // Another loopback address, so this sender differs from the remote side by its host and not
    // just by its port.
    Peer otherHost("127.0.0.2");
    form->SelectPage(TMainForm::pgTerm);
    form->TermPage().CheckBox1->setChecked(true);
    QLabel* note = form->TermPage().Sheet->Note;
    form->Connect();
    ASSERT_TRUE(form->TheTerminal->Connected());
    EXPECT_FALSE(note->isVisible());
    otherHost.SendTo(udp->Thread->Self, "#5F1;");
    otherHost.SendTo(udp->Thread->Self, "#5F2;");
    const QString expected = "2 Datagramme von 127.0.0.2:" + QString::fromStdString(otherHost.PortText()) +
                             " abgewiesen (nicht die Gegenstelle)";
    // Waits for the whole text, since the note may already show after the first datagram with a
    // count of 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return note->isVisible() && note->text() == expected; }, 10000)) << note->text().toStdString();
    EXPECT_EQ(form->TermPage().Sheet->TermBox->Count(), 0);
    // The note takes its room from the byte box, not from the list.
    EXPECT_LE(form->TermPage().Sheet->TermBox->geometry().bottom(), note->geometry().top());
    form->Disconnect();
    EXPECT_TRUE(note->isVisible());
    // A new connection counts afresh.
    form->Connect();
    ASSERT_TRUE(form->TheTerminal->Connected());
    // The reset is polled because the note may go only some time after the connect. Nothing has
    // been sent on this connection, so there is nothing to report.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !note->isVisible(); }, 10000));
    form->Disconnect();
}

// UTF-8 text reads as text: "Läuft" is five characters in six cells, each with its byte.
TEST_F(TermPageTest, Utf8TextShowsItsCharacters)
{
    form->SelectPage(TMainForm::pgTerm);
    form->TermPage().CheckBox1->setChecked(true);
    form->Connect();
    ASSERT_TRUE(form->TheTerminal->Connected());
    // A hex escape runs on for as long as hex digits follow; it ends correctly here because "u" is
    // not one.
    peer.SendTo(udp->Thread->Self, "L\xC3\xA4uft");
    TTermBox* box = form->TermPage().Sheet->TermBox;
    // At least six, because the datagram's mark may already stand behind the text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->Count() >= 6; }, 10000));
    EXPECT_TRUE(box->Cell(1).Decoded);
    EXPECT_EQ(box->Cell(1).Byte, 0xC3);
    // The cell of the first byte carries the whole character. The cell of the second keeps its own
    // byte and has glyph 0, so bytes and cells still match one to one.
    EXPECT_EQ(box->Cell(1).Glyph, U'ä');
    EXPECT_EQ(box->Cell(2).Byte, 0xA4);
    EXPECT_EQ(box->Cell(2).Glyph, 0u);
    EXPECT_FALSE(box->Cell(3).Decoded);
    form->Disconnect();
}

TEST_F(TermPageTest, CaptureWritesTheLineByteForByte)
{
    // The capture file's name is relative to the project's folder, so the project needs a path
    // before line.bin can land in the test's folder.
    Project.SetFile(dir.filePath("panel.qndr").toStdString());
    form->SelectPage(TMainForm::pgTerm);
    form->TermPage().Term->SetCaptureFileName("line.bin");
    form->TermPage().CheckBoxCapture->setChecked(true);
    form->Connect();
    ASSERT_TRUE(form->TheTerminal->Connected());
    ASSERT_TRUE(form->TermPage().Term->CaptureOpen());
    std::string sent;
    for (int i = 0; i < 40; ++i) {
        // The tail belongs to no command and holds a control byte and a byte that is not valid
        // UTF-8: the capture has to take the line as it came, not what the terminal makes of it.
        std::string d = "#" + std::to_string(50 + i) + "F" + std::to_string(i) + ";junk\x01\xFF";
        peer.SendTo(udp->Thread->Self, d);
        sent += d;
    }
    const QString path = dir.filePath("line.bin");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(path).size() >= static_cast<qint64>(sent.size()); }, 10000));
    form->Disconnect();
    // The disconnect closes the file, so what is read below is complete.
    EXPECT_FALSE(form->TermPage().Term->CaptureOpen());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Equal to the datagrams strung together in the order sent: the file has no marks or
    // separators between them.
    EXPECT_EQ(f.readAll().toStdString(), sent);
}

TEST_F(TermPageTest, TheCaptureFileIsKeptInTheProject)
{
    // Chosen through the page's file dialog: stored relative to the project folder.
    const QString project = dir.filePath("panel.qndr");
    // Saved first, so that there is a project folder for the chosen path to be made relative to.
    ASSERT_TRUE(form->FileHandling->SaveTo(project));
    form->SelectPage(TMainForm::pgTerm);
    QTest::mouseClick(form->findChild<QWidget*>("ButtonCaptureFile"), Qt::LeftButton);
    QFileDialog* dlg = nullptr;
    // The window keeps its open and save dialogs, hidden, besides this one.
    for (QFileDialog* d : form->findChildren<QFileDialog*>())
        if (d->isVisible())
            dlg = d;
    ASSERT_NE(dlg, nullptr);
    // Stands in for the user's choice. The signal alone does not close the dialog, hence the
    // reject below. The space in the name has to survive saving and loading.
    emit dlg->fileSelected(dir.filePath("run 7.bin"));
    EXPECT_EQ(form->TermPage().Term->CaptureFileName(), "run 7.bin");
    EXPECT_EQ(Session.Settings.TerminalCaptureFile(), "run 7.bin");
    dlg->reject();
    ASSERT_TRUE(form->FileHandling->SaveTo(project));

    // Another name in between; loading the project brings its own back.
    Session.Settings.SetTerminalCaptureFile("other.bin");
    EXPECT_EQ(form->TermPage().Term->CaptureFileName(), "other.bin");
    ASSERT_TRUE(form->FileHandling->LoadProject(project));
    EXPECT_EQ(form->TermPage().Term->CaptureFileName(), "run 7.bin");
    // The stored name is relative; the path used for writing is put together again with the folder
    // of the loaded project.
    EXPECT_EQ(form->TermPage().Term->CapturePath(), dir.filePath("run 7.bin").toStdString());
}

TEST_F(TermPageTest, CaptureShowsWhyItCannotWriteAndWhatItLost)
{
    Project.SetFile(dir.filePath("panel.qndr").toStdString());
    form->SelectPage(TMainForm::pgTerm);
    TTermPage& page = form->TermPage();

    // A folder as capture file: nothing can be opened, and the page says so.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.bin"));
    page.Term->SetCaptureFileName("folder.bin");
    page.CheckBoxCapture->setChecked(true);
    EXPECT_EQ(page.CaptureColor(), 0x0000FFFFu); // on, not connected
    form->Connect();
    ASSERT_TRUE(form->TheTerminal->Connected());
    EXPECT_FALSE(page.Term->CaptureOpen());
    // The error colour comes only with the connection, since the file is not opened before that;
    // until then the page shows "on, not connected" even for a folder.
    EXPECT_EQ(page.CaptureColor(), 0x000000FFu);
    EXPECT_TRUE(page.CaptureProblem().startsWith(dir.filePath("folder.bin") + ": ")) << page.CaptureProblem().toStdString();
    EXPECT_TRUE(page.CaptureProblem().contains("keine gewöhnliche Datei")) << page.CaptureProblem().toStdString();
    EXPECT_EQ(page.CaptureIndicator->toolTip(), page.CaptureProblem());
    form->Disconnect();
    EXPECT_EQ(page.CaptureColor(), 0x0000FFFFu);
    // The problem belongs to the connection and goes with it, so the next attempt starts without
    // an old message.
    EXPECT_TRUE(page.CaptureProblem().isEmpty());

    // A full disk (a file size limit stands in for it): the bytes that did not fit are counted.
    page.Term->SetCaptureFileName("full.bin");
    form->Connect();
    ASSERT_TRUE(page.Term->CaptureOpen());
    EXPECT_EQ(page.CaptureColor(), 0x0000FF00u);
    EXPECT_TRUE(page.CaptureProblem().isEmpty());
    {
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.Set);
        const std::string datagram(60, 'x');
        for (int i = 0; i < 5; ++i)
            peer.SendTo(udp->Thread->Self, datagram);
        // Five datagrams of 60 bytes make 300. The first fits, the second fits with 40 bytes, and
        // the limit of 100 is reached: 20 + 3 * 60 = 200 bytes are lost.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.Term->CaptureLost() == 200; }, 10000)) << page.Term->CaptureLost();
        EXPECT_EQ(page.CaptureColor(), 0x000000FFu);
        EXPECT_EQ(page.CaptureProblem(), dir.filePath("full.bin") + ": 200 Bytes nicht geschrieben (Datenträger voll)");
        EXPECT_EQ(page.CheckBoxCapture->toolTip(), page.CaptureProblem());
        // Disconnected while the limit still holds, so closing the file cannot add bytes that were
        // counted as lost.
        form->Disconnect();
    }
    EXPECT_EQ(QFileInfo(dir.filePath("full.bin")).size(), 100);
}

TEST_F(TermPageTest, ChoosingAnExistingCaptureFileAsksToAppendOrOverwrite)
{
    Project.SetFile(dir.filePath("panel.qndr").toStdString());
    form->SelectPage(TMainForm::pgTerm);
    // The list names both ports of a UDP interface.
    EXPECT_TRUE(form->TermPage().ComboPortChoice->itemText(0).startsWith("1: UDP 127.0.0.1 /0 | 127.0.0.1 /"));
    const QString path = dir.filePath("old.bin");
    struct {
        const char* answer;
        bool appended;
    } cases[] = {{"Anhaengen", true}, {"Ueberschreiben", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        QFile old(path);
        // Written anew for each answer, as the round before has changed the file.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("earlier session");
        old.close();
        form->TermPage().CaptureFileChosen(path);
        auto* question = form->findChild<QMessageBox*>("CaptureQuestion");
        ASSERT_NE(question, nullptr);
        // The answer is also the object name of its button, which is how findChild picks the right
        // one.
        QTest::mouseClick(question->findChild<QPushButton*>(c.answer), Qt::LeftButton);
        QCoreApplication::processEvents();
        // Removed so that the next round cannot find this question instead of its own. Deleting a
        // null pointer does nothing, so it does not matter if the box is already gone.
        delete form->findChild<QMessageBox*>("CaptureQuestion");

        form->TermPage().CheckBoxCapture->setChecked(true);
        form->Connect();
        ASSERT_TRUE(form->TermPage().Term->CaptureOpen());
        peer.SendTo(udp->Thread->Self, "#5F1;");
        // Opens the file afresh at each look and checks only its end, which is the same for both
        // answers.
        auto holds = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) && f.readAll().endsWith("#5F1;");
        };
        ASSERT_TRUE(QTest::qWaitFor(holds, 10000));
        form->Disconnect();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        if (c.appended) {
            // Appending puts a separator line that names the interface between the old bytes and
            // the new ones; after overwriting, the file holds the bytes alone.
            EXPECT_TRUE(text.startsWith("earlier session--- ")) << text.toStdString();
            EXPECT_TRUE(text.contains(" UDP 127.0.0.1 /0 | 127.0.0.1 /")) << text.toStdString();
        } else {
            EXPECT_EQ(text, "#5F1;");
        }
        // Switched off so that the next round's setChecked(true) is a real change; on a box
        // already checked it would send no signal.
        form->TermPage().CheckBoxCapture->setChecked(false);
    }
}
