/*
 * Drives a complete TMainForm through its ribbon, pages, dialogs and command line, then checks
 * what the window shows against what the session holds. The fixture owns a TSession and a window
 * working on it, so a test starts from a fresh program state. A typical test acts on the form,
 * lets the event loop run where the result is delivered later, and reads ports, title, status text
 * or files. The order of page changes and connects matters: going to the run page compiles
 * expressions, and entering the editor disconnects. A second fixture adds a saved project and
 * helpers that answer the save question.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/uCmdArgs.h"
#include "app/uFileHandlingUi.h"
#include "app/uMain.h"
#include "sheets/uSheetBook.h"
#include "views/uConsolePage.h"
#include "app/uRibbon.h"
#include "app/uConnectionStatus.h"
#include "app/uViewMode.h"
#include "core/uCommandQueue.h"
#include "instruments/uInstruments.h"
#include "instruments/uQDNumericDisp.h"
#include "ports/uComPort.h"
#include "views/uInterfaceSheet.h"
#include "ports/uSerialLine.h"
#include "ports/uUDPPort.h"
#include "project/uFileHandling.h"
#include "propedit/uPropertyEditor.h"
#include "sheets/uChannelTable.h"
#include "sheets/uCopyPaste.h"
#include "sheets/uEditMode.h"
#include "sheets/uRibbonButton.h"
#include "sheets/uRunSheet.h"
#include "sheets/uSheet.h"
#include "sheets/uSheetBckgnd.h"
#include "sheets/uTabBar.h"
#include "sheets/uTabLeiste.h"
#include "views/uConsoleSheet.h"
#include "support/fakes.h"
#include "support/udppeer.h"

namespace {

// Base for the window tests. GoogleTest builds a new object for each test, so session, window and
// temporary folder are not shared between tests. Members are destroyed in reverse order of
// declaration, which is why their order here must be kept when a field is added.
class MainFormTest : public testing::Test {
protected:
    MainFormTest()
    {
        // The window gets the session by name and the tests look at the same object, so a change
        // made through the form can be checked in Session directly.
        form = std::make_unique<TMainForm>(Session);
        form->Init({});
        // Read after Init, and kept as a plain pointer for the tests; the fixture does not delete
        // it.
        Book = Session.Book;
        QCoreApplication::processEvents();
    }
    ~MainFormTest() override
    {
        // The window goes first, while session and folder still exist. The working directory is
        // then moved out of the temporary folder, because some systems refuse to delete a folder
        // that is a process's current one, and dir is removed only after this body has run.
        form.reset();
        QDir::setCurrent(savedDir);
    }

    // A project with one UDP interface on a free loopback port.
    QString WriteProject(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // Port "0" asks the system for a free port at bind time, so parallel test runs do not
        // collide on a fixed number.
        f.write("QDGENERAL\nshowCompileState false\nQDUDPPORT\nip \"127.0.0.1\"\nport \"0\"\nclientIp \"127.0.0.1\"\nclientPort \"9\"\n");
        return path;
    }

    // Looks the box up by object name and returns null when there is none. With several boxes
    // present it would give just one of them, so a test that provokes several errors deletes the
    // old box before the next try.
    QMessageBox* ErrorBox() const { return form->findChild<QMessageBox*>("ErrorMessage"); }

    QString savedDir = QDir::currentPath();
    QTemporaryDir dir;
    // Declared first: it outlives the window that drives it.
    TSession Session;
    std::unique_ptr<TMainForm> form;
    TSheetBook* Book = nullptr;
    // A reference into Session, so it must stay declared after it.
    TProject& Project = Session.Project;
};

} // namespace

// Pins down the state that the other tests build on: the edit page, one serial interface,
// disconnected, compile state wanted.
TEST_F(MainFormTest, FreshStart)
{
    EXPECT_EQ(form->windowTitle(), "Quendar");
    EXPECT_EQ(form->CurrentPage(), TMainForm::pgEdit);
    EXPECT_TRUE(Book->EditModeOn());
    ASSERT_EQ(Session.Ports.Count(), 1u);
    auto* com = dynamic_cast<TComPort*>((&Session.Ports[0]));
    // ASSERT instead of EXPECT, because com is dereferenced below and a null would end the whole
    // test program instead of this one test.
    ASSERT_NE(com, nullptr);
    // A device that can exist here: the first the system lists, else the first USB adapter.
    EXPECT_EQ(com->PortName, DefaultSerialDevice(TSerialLine::ListDevices()));
    EXPECT_NE(com->PortName, "COM5");
    ASSERT_NE(com->Box, nullptr);
    // isVisibleTo asks whether the widget would be visible if the given ancestor were shown. It
    // therefore gives an answer even when the window itself was never put on screen, where
    // isVisible would be false.
    EXPECT_TRUE(form->TabBar->TabElements[TMainForm::pgInterface]->isVisibleTo(form->TabBar));
    EXPECT_EQ(form->Status().StatusText(), "Getrennt");
    EXPECT_TRUE(form->Ribbon().CheckBoxCompileState->isChecked());
    EXPECT_TRUE(Session.Terminal.CompileStateWanted);
}

TEST_F(MainFormTest, ANetworkInterfaceTakesThePlaceOfTheUntouchedStartInterface)
{
    struct {
        const char* name;
        bool edited;
        bool second;
        bool replaced;
    } cases[] = {
        {"untouched", false, false, true},
        // One the user edited is theirs.
        {"edited", true, false, false},
        // So is the project once it has a second interface.
        {"beside another", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round begins with an empty project, so the port counts below do not depend on the
        // case before.
        form->FileHandling->NewProject();
        // As a fresh start has it.
        TComPort* com = form->InterfaceView->AddComPort();
        // NewProject leaves no start interface, so the test builds one and registers it by hand as
        // the one that may be replaced.
        form->InterfaceView->StartDefault = com;
        if (c.edited) {
            // The box is selected first so that the combo box edits this port. setEditText does
            // not emit editingFinished, so the signal is sent by hand to stand for the user
            // leaving the field.
            form->InterfaceView->BoxClick(static_cast<TPortBox*>(com->Box.get()));
            form->InterfaceView->ComboBoxPort->setEditText("/dev/quendar-typed");
            emit form->InterfaceView->ComboBoxPort->lineEdit()->editingFinished();
        }
        if (c.second)
            form->InterfaceView->AddComPort();
        // Worked through: "untouched" has 1 port, stays at 1 after the first UDP port and has 2
        // after the second. "edited" goes 1, 2, 3, and "beside another" goes 2, 3, 4.
        const std::size_t before = Session.Ports.Count();
        form->InterfaceView->AddUDPPort();
        EXPECT_EQ(Session.Ports.Count(), c.replaced ? 1u : before + 1);
        EXPECT_NE(dynamic_cast<TUDPPort*>(&Session.Ports[Session.Ports.Count() - 1]), nullptr);
        // Only ever the first addition.
        form->InterfaceView->AddUDPPort();
        EXPECT_EQ(Session.Ports.Count(), c.replaced ? 2u : before + 2);
    }
}

TEST_F(MainFormTest, CommandLine)
{
    // The cases name the file without a path, so it must be found through the working directory.
    // The fixture's destructor restores the old one.
    QDir::setCurrent(dir.path());
    WriteProject("tank.qndr");
    // The file counts only as the first argument: with "-connect" in front, neither the load nor
    // the connect happens. Options ignore case, as "-RUNMODE" shows, but the file extension does
    // not, as "tank.QNDR" shows. The field connected says that a connect is attempted; it can
    // succeed only when the project was loaded too.
    struct {
        QStringList args;
        bool loaded;
        bool connected;
        int page;
    } cases[] = {
        {{"tank.qndr", "-connect"}, true, true, TMainForm::pgRun},
        {{"tank.qndr", "-RUNMODE"}, true, false, TMainForm::pgRun},
        {{"-connect", "tank.qndr"}, false, false, TMainForm::pgEdit},
        // Not loaded: the connect fails on the serial line and shows the interface page.
        {{"tank.QNDR", "-connect"}, false, true, TMainForm::pgInterface},
        {{"tank.qndr"}, true, false, TMainForm::pgEdit},
        {{"-unknown"}, false, false, TMainForm::pgEdit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        form->FileHandling->NewProject();
        Session.Ports.Add<TComPort>(); // what a fresh start has; a loaded project replaces it
        TCmdArgs::Process(*form, c.args);
        // The written project holds exactly one UDP interface, while the state before the call
        // holds one serial interface. The type of the single port therefore tells whether the load
        // took place.
        const bool loaded = Session.Ports.Count() == 1 && dynamic_cast<TUDPPort*>((&Session.Ports[0]));
        EXPECT_EQ(loaded, c.loaded);
        // Without the project the only interface is a serial line that does not exist here.
        EXPECT_EQ(form->TheTerminal->Connected(), c.connected && c.loaded);
        EXPECT_EQ(form->CurrentPage(), c.page);
        if (c.loaded)
            EXPECT_EQ(form->windowTitle(), "tank - Quendar");
        // Ends the connection of a case that made one, so the next case starts disconnected.
        form->Disconnect();
    }
}

TEST_F(MainFormTest, ViewModeOptionsArePrefixes)
{
    // "-fullscreenX" is accepted although it has an extra letter, since only the start of the
    // option is compared. It is handled first, so "-fullwindow" then meets a window that has
    // already left the normal view and has no effect.
    TCmdArgs::Process(*form, {"-fullscreenX", "-fullwindow"});
    // Only one mode can be entered from the normal view.
    EXPECT_EQ(form->ViewMode->Mode(), TViewMode::vmFullScreen);
    EXPECT_FALSE(form->Menue->isVisibleTo(form.get()));
    form->ViewMode->StopFullScreen();
    EXPECT_EQ(form->ViewMode->Mode(), TViewMode::vmNormal);
    EXPECT_TRUE(form->Menue->isVisibleTo(form.get()));
    form->ViewMode->FullWindow();
    EXPECT_TRUE(form->ViewMode->FullWindowMenu->isVisibleTo(form.get()));
    form->ViewMode->StopFullWindow();
    EXPECT_FALSE(form->ViewMode->FullWindowMenu->isVisibleTo(form.get()));
}

TEST_F(MainFormTest, AFailedOpenLeavesTheOpenProjectAndSaysWhichFileAndWhy)
{
    // The open project: saved under its name, then changed.
    const QString mine = dir.filePath("mine.qndr");
    // Saving gives the project its name and clears the mark. The added port makes two with the one
    // from the fresh start, and the title gains its asterisk through MarkModified. These are the
    // values that every failed open below must leave alone.
    ASSERT_TRUE(form->FileHandling->SaveTo(mine));
    Session.Ports.Add<TUDPPort>();
    Project.MarkModified();
    const QString title = form->windowTitle();
    ASSERT_EQ(title, "mine* - Quendar");

    // Writes a file into the temporary folder and returns its full path. The QFile is closed when
    // the lambda ends, so the content is on disk before the program opens it.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return dir.filePath(name);
    };
    // A folder with the project extension: the name looks right, so the refusal has to come from
    // the kind of file.
    QDir(dir.path()).mkdir("folder.qndr");
    struct {
        QString name;
        QString reason;
    } cases[] = {
        {dir.filePath("missing.qndr"), "Datei nicht gefunden"},
        {dir.filePath("folder.qndr"), "keine gewöhnliche Datei (Pipe, Gerät oder Ordner)"},
        {write("empty.qndr", ""), "die Datei ist leer"},
        {write("garbage.qndr", "\x01\x02 not a project \xff\xfe\n#5F1;\n"),
         "keine Projektdatei (Zeile 1 beginnt keinen Abschnitt)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Removes the box of the previous case, or does nothing when there is none, since deleting
        // null is allowed. Without it ErrorBox could return the old message and the test would
        // compare the wrong text.
        delete ErrorBox();
        TCmdArgs::Process(*form, {c.name});
        QCoreApplication::processEvents();
        QMessageBox* box = ErrorBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Fehler beim Öffnen der Datei \"" + c.name + "\": " + c.reason);
        // Untouched: its interfaces, its name, its unsaved changes and the file a save writes.
        EXPECT_EQ(Session.Ports.Count(), 2u);
        EXPECT_EQ(form->windowTitle(), title);
        EXPECT_EQ(QString::fromStdString(Project.FileName()), mine);
        EXPECT_TRUE(Project.Modified());
    }
    delete ErrorBox();

    // A file cut short loads what it holds and says that lines were skipped.
    const QString cut = write("cut.qndr", "QDGENERAL\nshowCompileState false\nQDUDPPORT\nip \"127.0.0.1\"\nport\nclientPo");
    ASSERT_TRUE(form->FileHandling->LoadProject(cut));
    QCoreApplication::processEvents();
    // A partial load is reported in the status line and not in a box. This check relies on the
    // last box having been deleted above.
    EXPECT_EQ(ErrorBox(), nullptr);
    EXPECT_EQ(Session.Ports.Count(), 1u);
    EXPECT_EQ(form->Status().StatusText(), "»cut« geladen, 2 beschädigte Zeilen übersprungen");
    EXPECT_EQ(form->windowTitle(), "cut - Quendar");
}

TEST_F(MainFormTest, NewInstrumentsLandFreeAndVisibleOrWhereTheUserPointed)
{
    form->resize(1000, 700);
    form->show();
    form->SelectPage(TMainForm::pgEdit);
    QCoreApplication::processEvents();
    std::vector<TQDElement*> added;
    // Adding takes two steps: ElemCreate makes the element on the sheet, then InstrumentAdded
    // gives it its place. The position is meaningful only after the second call.
    for (int i = 0; i < 3; ++i) {
        added.push_back(TQDNumericDisp::ElemCreate(Book->Current));
        Book->Edit.InstrumentAdded(added.back());
    }
    // The first on the empty sheet: its corner, a little in, not beside where it was made.
    EXPECT_EQ(added[0]->pos(), QPoint(10, 10));
    // The visible part of the sheet, starting at its origin. An instrument must lie in it
    // completely; a partly covered one fails the check.
    const QRect seen(QPoint(0, 0), Book->Current->viewport()->size());
    for (std::size_t i = 0; i < added.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(seen.contains(added[i]->geometry())) << "not wholly in sight";
        // Compares each new instrument with the ones before it, so every pair is tested once: the
        // third, with index 2, against 0 and 1.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(added[i]->geometry().intersects(added[j]->geometry())) << "on top of " << j;
    }
    // A right-click on the sheet's background: the next one goes there, once.
    QTest::mouseRelease(Book->Current->EditPanel, Qt::RightButton, Qt::NoModifier, QPoint(420, 260));
    for (QMenu* menu : form->findChildren<QMenu*>())
        menu->hide();
    auto* pointed = TQDNumericDisp::ElemCreate(Book->Current);
    Book->Edit.InstrumentAdded(pointed);
    EXPECT_EQ(pointed->pos(), QPoint(420, 260));
    // The second instrument after the click must land elsewhere. This shows that the clicked point
    // is used up by the first one and does not pile later ones on top of it.
    auto* next = TQDNumericDisp::ElemCreate(Book->Current);
    Book->Edit.InstrumentAdded(next);
    EXPECT_NE(next->pos(), QPoint(420, 260));
    EXPECT_FALSE(next->geometry().intersects(pointed->geometry()));
}

TEST_F(MainFormTest, QuickStartMakesADisplayPerReceivedChannelAndRunsThem)
{
    form->FileHandling->NewProject(); // no interfaces: connecting always succeeds
    form->resize(1000, 700);
    form->show();
    // Connected from the interface page, as a new user does.
    form->SelectPage(TMainForm::pgInterface);
    form->Connect();
    ASSERT_TRUE(form->TheTerminal->Connected());
    // Channel 12 arrives before channel 5, yet the list below is expected in ascending order.
    // Channel 7 carries text instead of a number and is not offered for a numeric display.
    for (const char* frame : {"#12F2,5;", "#5F1;", "#7SText;"})
        form->TheTerminal->ProcessCommand(frame, nullptr, true);

    // The interface page's channel list: the received channels, marked.
    form->Ribbon().OpenChannelList();
    EXPECT_EQ(form->CurrentPage(), TMainForm::pgEdit);
    TChannelTable& list = *form->Channels;
    ASSERT_TRUE(list.Shown());
    std::vector<int> listed;
    for (const TChannelSet* s : list.RecvSets.Items) {
        listed.push_back(s->Channel);
        EXPECT_TRUE(s->Mark->isVisibleTo(list.ScrollBox1->widget()));
    }
    EXPECT_EQ(listed, (std::vector<int>{5, 12}));
    // Must hold before the click, because Qt ignores a mouse click on a disabled button and the
    // failure would only appear later as missing displays.
    ASSERT_TRUE(list.ButtonCreate->isEnabled());

    QTest::mouseClick(list.ButtonCreate, Qt::LeftButton);
    std::vector<TQDNumericDisp*> made;
    // The sheet may hold other kinds of element, so the numeric displays are picked out by type.
    // Their order on the sheet follows the channel list, which puts channel 5 at index 0.
    for (TQDElement* e : Book->Current->Elements)
        if (auto* d = dynamic_cast<TQDNumericDisp*>(e))
            made.push_back(d);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->GetDenom(), "Kanal 5");
    EXPECT_EQ(made[0]->GetSource(), "#5");
    EXPECT_EQ(made[1]->GetDenom(), "Kanal 12");
    EXPECT_FALSE(made[0]->geometry().intersects(made[1]->geometry()));
    EXPECT_TRUE(Project.Modified());
    // Running at once: a value that arrives now is shown.
    EXPECT_EQ(form->CurrentPage(), TMainForm::pgRun);
    // Opening the list led to the edit page and the button on to the run page. After both changes
    // the terminal has to be connected, without another call to Connect.
    ASSERT_TRUE(form->TheTerminal->Connected());
    form->TheTerminal->ProcessCommand("#5F42;", nullptr, true);
    // Receiving a value and showing it are separate steps. The refresh is called directly here, so
    // the test need not wait for it.
    form->TheTerminal->RefreshDisplays();
    EXPECT_TRUE(made[0]->ValueText().contains("42")) << made[0]->ValueText().toStdString();
    form->Disconnect();

    // On request a time chart beside each display.
    form->Connect();
    form->TheTerminal->ProcessCommand("#9F1;", nullptr, true);
    form->Ribbon().OpenChannelList();
    list.CheckChart->setChecked(true);
    // Exactly two elements come back, the display for channel 9 and its chart, in this order.
    // Channels 5 and 12 already have displays from the first round and get no second ones.
    const std::vector<TQDElement*> withChart = list.CreateDisplays();
    ASSERT_EQ(withChart.size(), 2u);
    EXPECT_NE(dynamic_cast<TQDNumericDisp*>(withChart[0]), nullptr);
    EXPECT_EQ(withChart[1]->GetSource(), "#9");
    EXPECT_FALSE(withChart[1]->geometry().intersects(withChart[0]->geometry()));
}

TEST_F(MainFormTest, SaveAndLoadBack)
{
    const QString path = dir.filePath("panel.qndr");
    ASSERT_TRUE(form->FileHandling->SaveTo(path));
    EXPECT_EQ(form->windowTitle(), "panel - Quendar");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Kept as raw bytes so that the round trip below can be compared exactly, including order,
    // quotes and line ends. A setting that is written but not read back would show up as a
    // difference.
    const QByteArray saved = f.readAll();
    EXPECT_TRUE(saved.startsWith("QDGENERAL\nshowCompileState true\n"));
    // The fresh start's serial interface, with the device it took.
    const QByteArray port = QByteArray::fromStdString(DefaultSerialDevice(TSerialLine::ListDevices()));
    EXPECT_TRUE(saved.contains("QDCOMPORT\nport \"" + port + "\"\n"));

    ASSERT_TRUE(form->FileHandling->LoadProject(path));
    // Saved under a second name, "panel.qndr2", so the first file stays as the reference.
    ASSERT_TRUE(form->FileHandling->SaveTo(path + "2"));
    QFile again(path + "2");
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), saved);

    // A folder that cannot be written gives the message and no file.
    EXPECT_FALSE(form->FileHandling->SaveTo(dir.filePath("no/such/folder/x.qndr")));
    QCoreApplication::processEvents();
    ASSERT_NE(ErrorBox(), nullptr);
    EXPECT_EQ(ErrorBox()->text(), TFileHandling::SaveError);
}

TEST_F(MainFormTest, SimulatedReceive)
{
    ListDirectory directory{Session.Terminal};
    FakeElement reader;
    reader.Source = "#1";
    reader.IsInput = true;
    form->Ribbon().EditSimulateRecv->setText("#1F10;");
    // The return value tells whether something on the receiving side reads the channel, not
    // whether the frame was valid: the value 10 is stored although the call gives false.
    EXPECT_FALSE(form->Ribbon().SimulateReceive()); // no instrument reads channel 1
    EXPECT_EQ(form->TheTerminal->ChannelValue(1), 10);

    // The reader joins only now, so the first call above ran without it. It must be compiled
    // before it can react, hence the page change before the next frame.
    directory.Elements.push_back(&reader);
    form->SelectPage(TMainForm::pgRun); // compiles
    ASSERT_TRUE(reader.CompiledOk);
    form->Ribbon().EditSimulateRecv->setText("#1F11;");
    EXPECT_TRUE(form->Ribbon().SimulateReceive());
    // std::to_string writes a double with six decimals, so the expected text is "11.000000". One
    // entry means that a single frame caused a single refresh.
    EXPECT_EQ(reader.Shown, std::vector<std::string>{std::to_string(11.0)}); // refreshed at once

    // "/" before "#": stored, nothing recalculated.
    form->Ribbon().EditSimulateRecv->setText("x/#1F12;");
    EXPECT_FALSE(form->Ribbon().SimulateReceive());
    EXPECT_EQ(form->TheTerminal->ChannelValue(1), 12);
    // Still one entry: the frame with the slash changed the channel to 12 but did not reach the
    // reader.
    EXPECT_EQ(reader.Shown.size(), 1u);

    // Enter in the field does the same and inserts nothing.
    form->Ribbon().EditSimulateRecv->setText("#1F13;");
    QTest::keyClick(form->Ribbon().EditSimulateRecv, Qt::Key_Return);
    EXPECT_EQ(form->TheTerminal->ChannelValue(1), 13);
    EXPECT_EQ(form->Ribbon().EditSimulateRecv->text(), "#1F13;");
    EXPECT_EQ(reader.Shown.size(), 2u);
}

TEST_F(MainFormTest, PageSwitchConnectsAndCompilesAsExpected)
{
    form->FileHandling->NewProject();
    auto* udp = &Session.Ports.Add<TUDPPort>();
    // With "0" the system chooses a free port, so the connect cannot fail because another program
    // holds a fixed one.
    udp->LocalPort = "0";
    ListDirectory directory{Session.Terminal};
    FakeElement display;
    // A complete expression that compiles. Further down it becomes "#2+", which lacks its right
    // operand, so CompiledOk turning false proves that the changed text was compiled again.
    display.Source = "#2+1";
    directory.Elements.push_back(&display);

    form->SelectPage(TMainForm::pgRun);
    EXPECT_FALSE(Book->EditModeOn());
    EXPECT_TRUE(display.CompiledOk);
    form->Connect();
    ASSERT_TRUE(form->TheTerminal->Connected());
    EXPECT_EQ(form->Status().StatusText(), "Verbunden");
    EXPECT_EQ(form->Status().LampColor(), 0x008000u);

    // Entering the editor disconnects; a changed expression is compiled on leaving it.
    form->SelectPage(TMainForm::pgEdit);
    EXPECT_FALSE(form->TheTerminal->Connected());
    EXPECT_EQ(form->Status().StatusText(), "Getrennt");
    display.Source = "#2+";
    form->SelectPage(TMainForm::pgRun);
    EXPECT_FALSE(display.CompiledOk);

    // Closing the window disconnects first.
    form->Connect();
    ASSERT_TRUE(form->TheTerminal->Connected());
    // The connection is still open at this point, so the check below shows that closing ends it
    // without a separate Disconnect.
    form->close();
    EXPECT_FALSE(form->TheTerminal->Connected());
}

TEST_F(MainFormTest, FailedConnectShowsWhichInterfaceFailedAndWhy)
{
    // The cast relies on the fresh start having a serial interface at index 0, which FreshStart
    // checks. The device name is one that does not exist, so opening it fails in a predictable
    // way.
    auto* com = static_cast<TComPort*>((&Session.Ports[0]));
    com->PortName = "/nonexistent/quendar-tty";
    form->SelectPage(TMainForm::pgRun);
    form->Connect();
    EXPECT_FALSE(form->TheTerminal->Connected());
    EXPECT_EQ(form->Status().StatusText(), "Verbindung fehlgeschlagen: /nonexistent/quendar-tty – Gerät nicht gefunden");
    EXPECT_EQ(form->Status().LampColor(), 0xC0C0C0u);
    // The interface page, with the failing interface's lamp red.
    EXPECT_EQ(form->CurrentPage(), TMainForm::pgInterface);
    EXPECT_TRUE(form->InterfaceView->isVisibleTo(form.get()));
    EXPECT_FALSE(form->RunSheetHost->isVisibleTo(form.get()));
    // The failure appears in two places with different wording: the status line puts "Verbindung
    // fehlgeschlagen" in front, while the label beside the box gives only device and reason.
    auto* box = static_cast<TPortBox*>(com->Box.get());
    EXPECT_TRUE(box->LampShown());
    EXPECT_EQ(box->LampColor(), LampRed);
    EXPECT_EQ(box->FailureLabel->text(), "/nonexistent/quendar-tty: Gerät nicht gefunden");
}

TEST_F(MainFormTest, InterfacePageRibbonAndAPortAlreadyBound)
{
    // Holds a UDP port for the whole test, so that a second bind to the same number is sure to
    // fail.
    Peer holder;
    form->SelectPage(TMainForm::pgInterface);
    EXPECT_TRUE(form->InterfaceView->isVisibleTo(form.get()));
    // Finds a ribbon button by object name and reports a missing one by that name. EXPECT is used
    // because the ASSERT macros return without a value and do not compile in a function that
    // returns a pointer.
    auto button = [this](const char* name) {
        auto* b = form->findChild<TRibbonButton*>(name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    };
    // Sending clicked directly runs the connected handlers even if the button is hidden or
    // disabled. The later check that nothing is added while connected thus tests the handler
    // itself and not the button's state.
    emit button("BitBtnUDP")->clicked();
    // The start's serial interface, untouched, gave way to it.
    ASSERT_EQ(Session.Ports.Count(), 1u);
    emit button("BitBtnCom")->clicked();
    ASSERT_EQ(Session.Ports.Count(), 2u);
    auto* udp = dynamic_cast<TUDPPort*>((&Session.Ports[0]));
    ASSERT_NE(udp, nullptr);
    // "Entfernen" frees the marked interface, the serial line here.
    form->InterfaceView->BoxClick(static_cast<TPortBox*>((&Session.Ports[1])->Box.get()));
    emit button("BitBtnEntf")->clicked();
    ASSERT_EQ(Session.Ports.Count(), 1u);
    EXPECT_EQ((&Session.Ports[0]), udp);
    EXPECT_EQ(udp->Box.get(), static_cast<IPortBox*>(form->InterfaceView->BoxList.at(0)));

    // The connection test tries without connecting and leaves the lamps.
    udp->LocalPort = holder.PortText();
    udp->ClientPort = "9";
    emit button("ButtonTest")->clicked();
    EXPECT_FALSE(form->TheTerminal->Connected());
    EXPECT_EQ(form->InterfaceView->BoxList[0]->LampColor(), LampRed);

    form->SelectPage(TMainForm::pgRun);
    form->Connect();
    EXPECT_FALSE(form->TheTerminal->Connected());
    EXPECT_EQ(form->CurrentPage(), TMainForm::pgInterface);
    EXPECT_EQ(form->Status().StatusText(), "Verbindung fehlgeschlagen: UDP 127.0.0.1/" + QString::fromStdString(holder.PortText()) +
                                      " – Port bereits belegt");
    EXPECT_TRUE(form->InterfaceView->BoxList[0]->LampShown());

    // Switching to a free port repairs the same interface, which shows that an earlier failure
    // does not block a later connect.
    udp->LocalPort = "0";
    form->SelectPage(TMainForm::pgRun);
    form->Connect();
    EXPECT_TRUE(form->TheTerminal->Connected());
    EXPECT_EQ(form->Status().StatusText(), "Verbunden");
    // While connected nothing is added.
    emit button("BitBtnUDP")->clicked();
    EXPECT_EQ(Session.Ports.Count(), 1u);
    form->Disconnect();
    EXPECT_EQ(form->Status().StatusText(), "Getrennt");
}

TEST_F(MainFormTest, ChannelListTakesThePlaceOfThePropertyPanel)
{
    form->SelectPage(TMainForm::pgEdit);
    auto* display = TQDNumericDisp::ElemCreate(Book->Current);
    // A source that reads channel 7, so that the list of read channels has exactly one entry to
    // check.
    display->SetSource("#7");
    // Opens the property panel first; otherwise the test could not show that the channel list
    // takes its place.
    Book->Current->Background->ShowListing();
    ASSERT_TRUE(form->Editor().Visible());
    auto* b = form->findChild<TRibbonButton*>("ButtonKanalliste");
    ASSERT_NE(b, nullptr);
    emit b->clicked();
    EXPECT_FALSE(form->Editor().Visible());
    EXPECT_TRUE(form->PanelChannelArea->isVisibleTo(form.get()));
    ASSERT_EQ(form->Channels->InSets.Items.size(), 1u);
    EXPECT_EQ(form->Channels->InSets.Items[0]->Channel, 7);
    // Every page but the editor hides it.
    form->SelectPage(TMainForm::pgInterface);
    EXPECT_FALSE(form->PanelChannelArea->isVisibleTo(form.get()));
    form->SelectPage(TMainForm::pgEdit);
    emit b->clicked();
    EXPECT_TRUE(form->PanelChannelArea->isVisibleTo(form.get()));
    // The way back: asking for the background's properties hides the channel list again, so the
    // two panels are not visible together.
    emit form->findChild<TRibbonButton*>("ButtonHintergrund")->clicked();
    EXPECT_FALSE(form->PanelChannelArea->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Editor().Visible());
}

TEST_F(MainFormTest, ConsoleFollowsSettingsAndShowsWhileTheLoopRuns)
{
    form->FileHandling->NewProject(); // no interfaces: connecting always succeeds
    // The link is tested in both directions: here the setting changes the check box and the
    // console, and at the end the check box changes the setting.
    Session.Settings.SetConsoleActive(true);
    EXPECT_TRUE(form->ConsolePage().CheckBoxConsActive->isChecked());
    EXPECT_TRUE(form->ConsolePage().Cons.Shown());

    form->Ribbon().EditSimulateRecv->setText("#0SHallo\\n;");
    EXPECT_TRUE(form->Ribbon().SimulateReceive());
    // Shown only once a connection loop drains the console.
    EXPECT_FALSE(form->ConsolePage().Sheet->Lines().contains("Hallo"));
    form->Connect();
    ASSERT_TRUE(form->TheTerminal->Connected());
    // One step of the loop is enough to move the waiting text to the sheet. Calling it directly
    // keeps the test independent of timers.
    form->TheTerminal->ConnectionLoopStep();
    // The title line ends before the first message.
    EXPECT_EQ(form->ConsolePage().Sheet->Lines().mid(0, 2), (QStringList{"Konsole", "Hallo"}));
    form->Disconnect();

    form->ConsolePage().CheckBoxConsActive->setChecked(false);
    EXPECT_FALSE(Session.Settings.ConsoleActive());
    EXPECT_FALSE(form->ConsolePage().Cons.Shown());
}

// ---- unsaved changes ----

namespace {

// Starts from a visible window with a named, unchanged project, so a test needs only one edit to
// have unsaved work. The base constructor has already run, so form and dir can be used here. The
// window must be shown because the tests check whether it closes.
class UnsavedChanges : public MainFormTest {
protected:
    UnsavedChanges()
    {
        form->show();
        path = dir.filePath("tank.qndr");
        // EXPECT, since the ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(form->FileHandling->SaveTo(path));
    }
    // The question on screen (one that was answered may still wait for its deletion).
    QMessageBox* Question() const
    {
        // Only a visible box counts, and null means that no question is open. Looking up the first
        // box by name alone could return one that was already answered.
        for (QMessageBox* box : form->findChildren<QMessageBox*>("SaveQuestion"))
            if (box->isVisible())
                return box;
        return nullptr;
    }
    // Answers the open question with the named button; the answer acts from the event loop.
    void Answer(const char* button)
    {
        // A failed ASSERT leaves only this helper, and the test goes on. The checks that follow a
        // call must therefore be able to stand without the answer having been given.
        QMessageBox* box = Question();
        ASSERT_NE(box, nullptr);
        auto* b = box->findChild<QAbstractButton*>(button);
        ASSERT_NE(b, nullptr);
        b->click();
        // The second pass takes up work that was posted while the first one ran, such as a close
        // that follows the save.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    QByteArray Saved() const
    {
        QFile f(path);
        // Reads the file anew on every call. A file that cannot be opened gives an empty array,
        // the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString path;
};

} // namespace

TEST_F(UnsavedChanges, EveryEditMarksTheProjectAndTheTitleShowsIt)
{
    TSheet* sheet = Book->Current;
    auto* d = TQDNumericDisp::ElemCreate(Book->Current);
    ASSERT_TRUE(form->FileHandling->SaveTo(path));
    // The order of the rows matters, since each works on what the earlier ones left. The pointer d
    // is used only before "deleting", and sheet only before "deleting a sheet". "new sheet"
    // supplies the second sheet that moving needs. With two sheets the move exchanges them, so
    // deleting index 0 removes the one that was second and leaves the one with instruments for the
    // property edit.
    struct {
        const char* edit;
        std::function<void()> apply;
    } edits[] = {
        {"adding", [this] { Book->Edit.InstrumentAdded(TQDNumericDisp::ElemCreate(Book->Current)); }},
        {"moving", [this, d] {
             // The arrow key acts on marked instruments, so d is marked first.
             Book->Edit.MarkElement(d);
             QTest::keyClick(Book->Current, Qt::Key_Right);
         }},
        {"to front", [this, d] { Book->Edit.BringImageToFront(d->EditImage); }},
        {"copy and paste", [this, d] {
             TCopyPaste::Copy(d);
             Book->Edit.Paste();
         }},
        {"deleting", [this] {
             Book->Edit.ClearMarks();
             Book->Edit.MarkElement(Book->Current->Elements.back());
             Book->Edit.DeleteMarkedInstruments();
         }},
        {"new sheet", [this] { form->RunSheetHost->TabLeiste->AddTab(); }},
        {"renaming a sheet", [sheet] { sheet->SetCaption("Kessel"); }},
        {"moving sheets", [this] { Book->SheetMove(0, 1); }},
        {"deleting a sheet", [this] { Book->SheetDelete(0); }},
        {"a property", [this] {
             auto* e = Book->Current->Elements.front();
             ASSERT_TRUE(form->Editor().Show(e));
             // The entry is reached by its index, and the cast checks that the expected kind of
             // editor sits there. If entries are added or reordered, this index has to follow.
             auto* name = dynamic_cast<TEEEZeichenUAuswahl*>(form->Editor().Page(typeid(*e))->Entries[2]);
             ASSERT_NE(name, nullptr);
             name->Edit->setText("Kessel");
             // QLineEdit::setText clears the modified flag, as it does not count as typing. It is
             // set again by hand so that Return is taken as the end of a real edit.
             name->Edit->setModified(true);
             QTest::keyClick(name->Edit, Qt::Key_Return);
         }},
        {"background", [this] {
             Book->Current->Background->ShowListing();
             auto* edit = dynamic_cast<TEEEFarbe*>(form->Editor().Page(typeid(TSheetBckgnd))->Entries[3]);
             ASSERT_NE(edit, nullptr);
             edit->Edit->setText("$00000000");
             edit->Edit->setModified(true);
             QTest::keyClick(edit->Edit, Qt::Key_Return);
         }},
        {"general settings", [this] { form->Ribbon().CheckBoxCompileState->click(); }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.edit);
        // Saving before each edit clears the mark, so every row has to set it by itself and cannot
        // profit from the one before.
        ASSERT_TRUE(form->FileHandling->SaveTo(path));
        EXPECT_FALSE(Project.Modified());
        EXPECT_EQ(form->windowTitle(), "tank - Quendar");
        e.apply();
        EXPECT_TRUE(Project.Modified());
        EXPECT_EQ(form->windowTitle(), "tank* - Quendar");
    }
    // Switching pages or sheets changes nothing that is saved.
    ASSERT_TRUE(form->FileHandling->SaveTo(path));
    form->SelectPage(TMainForm::pgRun);
    form->SelectPage(TMainForm::pgEdit);
    form->RunSheetHost->TabLeiste->SelectTab(0);
    EXPECT_FALSE(Project.Modified());

    // Loading clears the mark; so does a new project, whose title has no name.
    Book->Edit.InstrumentAdded(TQDNumericDisp::ElemCreate(Book->Current));
    ASSERT_TRUE(form->FileHandling->LoadProject(path));
    EXPECT_FALSE(Project.Modified());
    EXPECT_EQ(form->windowTitle(), "tank - Quendar");
    Book->Edit.InstrumentAdded(TQDNumericDisp::ElemCreate(Book->Current));
    form->FileHandling->NewProject();
    EXPECT_FALSE(Project.Modified());
    EXPECT_EQ(form->windowTitle(), "Quendar");
    Book->Edit.InstrumentAdded(TQDNumericDisp::ElemCreate(Book->Current));
    EXPECT_EQ(form->windowTitle(), "Unbenannt* - Quendar");
}

TEST_F(UnsavedChanges, ClosingAsksAndCancelKeepsTheWindowWithItsWork)
{
    const QByteArray before = Saved();
    Book->Edit.InstrumentAdded(TQDNumericDisp::ElemCreate(Book->Current));
    // close returns false because the question is open and the window waits for the answer; the
    // call itself does not block.
    EXPECT_FALSE(form->close());
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->text(), "Änderungen an »tank« speichern?");
    EXPECT_EQ(Question()->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(form->isVisible());
    // A second request while the question is open asks nothing more.
    form->close();
    int open = 0;
    for (QMessageBox* box : form->findChildren<QMessageBox*>("SaveQuestion"))
        open += box->isVisible();
    EXPECT_EQ(open, 1);

    Answer("Abbrechen");
    EXPECT_EQ(Question(), nullptr);
    EXPECT_TRUE(form->isVisible());
    // The project was saved with an empty sheet, so the one element is the unsaved instrument,
    // still there after the cancel.
    EXPECT_EQ(Book->Current->Elements.size(), 1u);
    EXPECT_TRUE(Project.Modified());

    // Discarding closes and leaves the file as it was.
    form->close();
    Answer("Verwerfen");
    EXPECT_FALSE(form->isVisible());
    // Compared with the bytes read before the edit: discarding must not write the instrument to
    // the file.
    EXPECT_EQ(Saved(), before);
}

TEST_F(UnsavedChanges, SaveFromTheQuestionSavesThenCloses)
{
    Book->Edit.InstrumentAdded(TQDNumericDisp::ElemCreate(Book->Current));
    form->close();
    Answer("Speichern");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(Saved().contains("QDNUMERICDISP"));
    EXPECT_FALSE(Project.Modified());
}

TEST_F(UnsavedChanges, NewAndOpenAskFirst)
{
    Book->Edit.InstrumentAdded(TQDNumericDisp::ElemCreate(Book->Current));
    form->FileHandling->AskNewProject();
    Answer("Abbrechen");
    EXPECT_EQ(Book->Current->Elements.size(), 1u);

    form->FileHandling->AskNewProject();
    Answer("Verwerfen");
    EXPECT_TRUE(Book->Current->Elements.empty());
    EXPECT_EQ(form->windowTitle(), "Quendar");

    // An unnamed project is saved through the save dialog; what was asked for follows only
    // once the file is written.
    Book->Edit.InstrumentAdded(TQDNumericDisp::ElemCreate(Book->Current));
    // The project has had no name since the discard above, so the answer "Speichern" cannot write
    // at once and has to go through the save dialog.
    form->FileHandling->AskOpenProject();
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->text(), "Änderungen an »Unbenannt« speichern?");
    Answer("Speichern");
    QFileDialog* saveAs = nullptr;
    QFileDialog* open = nullptr;
    for (QFileDialog* d : form->findChildren<QFileDialog*>())
        (d->acceptMode() == QFileDialog::AcceptSave ? saveAs : open) = d;
    ASSERT_NE(saveAs, nullptr);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(saveAs->isVisible());
    EXPECT_FALSE(open->isVisible());
    // The user chooses a file name.
    const QString other = dir.filePath("other.qndr");
    // Stands for the user's choice. Emitting the signal does not close the dialog as a real choice
    // would, so it is hidden by hand.
    emit saveAs->fileSelected(other);
    saveAs->hide();
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_EQ(form->windowTitle(), "other - Quendar");
    // Now the open dialog.
    EXPECT_TRUE(open->isVisible());
    // Closes the dialog without a choice, so no file is loaded at the end of the test.
    open->reject();
}

TEST_F(UnsavedChanges, SignalsAndUnattendedRunsNeverAsk)
{
    Book->Edit.InstrumentAdded(TQDNumericDisp::ElemCreate(Book->Current));
    // The project has an unsaved instrument, so an attended close would ask. Here close returns
    // true straight away.
    form->Unattended = true;
    EXPECT_TRUE(form->close());
    EXPECT_EQ(Question(), nullptr);

    form->show();
    // Attended again, so the missing question in the second half is due to CloseUnasked alone.
    form->Unattended = false;
    form->CloseUnasked();
    EXPECT_EQ(Question(), nullptr);
    EXPECT_FALSE(form->isVisible());
}

// ---- the top row ----

TEST_F(MainFormTest, PageTabsStayWholeAndReachableBesideTheLamp)
{
    // The window has to be on screen: layouts are applied and childAt finds widgets only among
    // visible ones.
    form->show();
    QWidget* lamp = form->findChild<QWidget*>("ConnectStatus3");
    QWidget* extras = form->findChild<QWidget*>("IconButtonExtras");
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(extras, nullptr);
    auto check = [&] {
        for (int width : {200, 450, 560, 700, 954}) {
            SCOPED_TRACE(width);
            form->resize(width, 509);
            QCoreApplication::processEvents();
            // Read after the resize, because Qt does not go below the window's minimum size. The
            // checks thus use the size it really took, which may be larger than the 200 asked for.
            const QRect window = form->rect();
            // Lamp, button and tabs have different parents, so all rectangles are mapped to window
            // coordinates before they are compared.
            const QRect lampRect(lamp->mapTo(form.get(), QPoint(0, 0)), lamp->size());
            const QRect extrasRect(extras->mapTo(form.get(), QPoint(0, 0)), extras->size());
            EXPECT_TRUE(window.contains(lampRect));
            EXPECT_TRUE(window.contains(extrasRect));
            for (TTabElement* tab : form->TabBar->TabElements) {
                if (!tab->isVisibleTo(form->TabBar))
                    continue;
                SCOPED_TRACE(tab->Caption().toStdString());
                const QRect r(tab->mapTo(form.get(), QPoint(0, 0)), tab->size());
                // The tab must also lie inside the tab bar, as a parent clips whatever extends
                // beyond it.
                EXPECT_TRUE(QRect(form->TabBar->mapTo(form.get(), QPoint(0, 0)), form->TabBar->size()).contains(r));
                EXPECT_FALSE(r.intersects(lampRect));
                EXPECT_FALSE(r.intersects(extrasRect));
                EXPECT_TRUE(window.contains(r));
                // The topmost widget at the tab's centre must be the tab itself. This catches a
                // widget lying over it, which would take the mouse clicks.
                EXPECT_EQ(form->childAt(r.center()), tab);
            }
        }
    };
    check();
    // With every page shown the row is wider, and still whole.
    for (int page = 0; page < TMainForm::PageCount; ++page)
        form->TabBar->SetTabShown(page, true);
    QCoreApplication::processEvents();
    check();
}

// The edit page's add-instrument buttons and their menus come from the kind registry: one
// button per group that has kinds, named as the ribbon names it, each item making its kind on
// the current sheet.
TEST_F(MainFormTest, AddInstrumentMenusComeFromTheKindRegistry)
{
    for (const TMenuGroupInfo& group : MenuGroups()) {
        SCOPED_TRACE(group.ObjectName);
        auto* button = form->findChild<TRibbonButton*>(group.ObjectName);
        const auto kinds = KindsOfMenu(group.Group);
        // Tests both directions: a group with kinds must have a button, and a group without kinds
        // must have none. The latter has nothing more to check and is skipped.
        ASSERT_EQ(button != nullptr, !kinds.empty());
        if (!button)
            continue;
        emit button->clicked();
        // QPointer becomes null by itself when the menu is deleted, so the wait at the end of the
        // round can ask for it without touching freed memory.
        QPointer<QMenu> menu;
        // The menu need not be open when the signal returns, so the event loop runs until one is
        // visible or the wait times out.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QMenu* m : form->findChildren<QMenu*>())
                if (m->isVisible())
                    menu = m;
            return menu != nullptr;
        }));
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(kinds.size()));
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            EXPECT_EQ(items[i]->text(), KindCaption(*kinds[i]));
            // The old size is the index of the first new element: with 3 elements before, the new
            // one is at index 3. The size may grow by more than one, and only the first new
            // element must have the requested type.
            const std::size_t before = Book->Current->Elements.size();
            items[i]->trigger();
            ASSERT_GT(Book->Current->Elements.size(), before);
            EXPECT_EQ(typeid(*Book->Current->Elements[before]), *kinds[i]->Type);
        }
        menu->close();
        // Waits until the menu is hidden or gone; otherwise the next group's search could pick up
        // this one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !menu || !menu->isVisible(); }));
    }
}
