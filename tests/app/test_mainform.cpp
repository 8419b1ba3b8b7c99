#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/uCmdArgs.h"
#include "app/uFileHandlingUi.h"
#include "app/uMain.h"
#include "app/uViewMode.h"
#include "core/uCommandQueue.h"
#include "instruments/uQDNumericDisp.h"
#include "ports/uComPort.h"
#include "ports/uInterfaceSheet.h"
#include "ports/uSerialLine.h"
#include "ports/uUDPPort.h"
#include "propedit/uPropertyEditor.h"
#include "sheets/uChannelTable.h"
#include "sheets/uRibbonButton.h"
#include "sheets/uRunSheet.h"
#include "sheets/uSheetBckgnd.h"
#include "sheets/uTabBar.h"
#include "views/uConsoleSheet.h"
#include "support/fakes.h"
#include "support/udppeer.h"

namespace {

class MainFormTest : public testing::Test {
protected:
    MainFormTest()
    {
        form = std::make_unique<TMainForm>();
        form->Init({});
        QCoreApplication::processEvents();
    }
    ~MainFormTest() override
    {
        form.reset();
        QDir::setCurrent(savedDir);
    }

    // A project with one UDP interface on a free loopback port.
    QString WriteProject(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("QDGENERAL\nshowCompileState false\nQDUDPPORT\nip \"127.0.0.1\"\nport \"0\"\nclientIp \"127.0.0.1\"\nclientPort \"9\"\n");
        return path;
    }

    QMessageBox* ErrorBox() const { return form->findChild<QMessageBox*>("ErrorMessage"); }

    QString savedDir = QDir::currentPath();
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(MainFormTest, FreshStart)
{
    EXPECT_EQ(form->windowTitle(), "Quendar");
    EXPECT_EQ(form->CurrentPage(), TMainForm::pgEdit);
    EXPECT_TRUE(EditMode);
    ASSERT_EQ(TQDPort::PortList.size(), 1u);
    auto* com = dynamic_cast<TComPort*>(TQDPort::PortList[0]);
    ASSERT_NE(com, nullptr);
    // A device that can exist here: the first the system lists, else the first USB adapter.
    EXPECT_EQ(com->PortName, DefaultSerialDevice(TSerialLine::ListDevices()));
    EXPECT_NE(com->PortName, "COM5");
    ASSERT_NE(com->Box, nullptr);
    EXPECT_TRUE(form->TabBar->TabElements[TMainForm::pgInterface]->isVisibleTo(form->TabBar));
    EXPECT_EQ(form->StatusText(), "Getrennt");
    EXPECT_TRUE(form->CheckBoxCompileState->isChecked());
    EXPECT_TRUE(CompileStateWanted);
}

TEST_F(MainFormTest, CommandLine)
{
    QDir::setCurrent(dir.path());
    WriteProject("tank.qndr");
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
        new TComPort; // what a fresh start has; a loaded project replaces it
        TCmdArgs::Process(*form, c.args);
        const bool loaded = TQDPort::PortList.size() == 1 && dynamic_cast<TUDPPort*>(TQDPort::PortList[0]);
        EXPECT_EQ(loaded, c.loaded);
        // Without the project the only interface is a serial line that does not exist here.
        EXPECT_EQ(form->TheTerminal->Connected(), c.connected && c.loaded);
        EXPECT_EQ(form->CurrentPage(), c.page);
        if (c.loaded)
            EXPECT_EQ(form->windowTitle(), "tank - Quendar");
        form->Disconnect();
    }
}

TEST_F(MainFormTest, ViewModeOptionsArePrefixes)
{
    TCmdArgs::Process(*form, {"-fullscreenX", "-fullwindow"});
    // Only one mode can be entered from the normal view.
    EXPECT_EQ(form->ViewMode->Mode(), TViewMode::vmFullScreen);
    EXPECT_FALSE(form->Menue->isVisibleTo(form.get()));
    form->ViewMode->StopFullScreen();
    EXPECT_EQ(form->ViewMode->Mode(), TViewMode::vmNormal);
    EXPECT_TRUE(form->Menue->isVisibleTo(form.get()));
    form->ViewMode->FullWindow();
    EXPECT_TRUE(form->FullWindowMenu->isVisibleTo(form.get()));
    form->ViewMode->StopFullWindow();
    EXPECT_FALSE(form->FullWindowMenu->isVisibleTo(form.get()));
}

TEST_F(MainFormTest, MissingUnreadableOrGarbageProjectShowsTheMessage)
{
    const QString garbage = dir.filePath("garbage.qndr");
    QFile f(garbage);
    f.open(QIODevice::WriteOnly);
    f.write("\x01\x02 not a project \xff\xfe\n#5F1;\n");
    f.close();
    struct {
        QString name;
        bool error;
    } cases[] = {{dir.filePath("missing.qndr"), true}, {dir.filePath("folder.qndr"), true}, {garbage, true}};
    QDir(dir.path()).mkdir("folder.qndr");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        delete ErrorBox();
        TCmdArgs::Process(*form, {c.name});
        QCoreApplication::processEvents();
        EXPECT_TRUE(TQDPort::PortList.empty());
        QMessageBox* box = ErrorBox();
        ASSERT_EQ(box != nullptr, c.error);
        if (box)
            EXPECT_EQ(box->text(), "Fehler beim Öffnen der Datei \"" + c.name + "\"");
    }
}

TEST_F(MainFormTest, SaveAndLoadBack)
{
    const QString path = dir.filePath("panel.qndr");
    ASSERT_TRUE(form->FileHandling->SaveTo(path));
    EXPECT_EQ(form->windowTitle(), "panel - Quendar");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    EXPECT_TRUE(saved.startsWith("QDGENERAL\nshowCompileState true\n"));
    // The fresh start's serial interface, with the device it took.
    const QByteArray port = QByteArray::fromStdString(DefaultSerialDevice(TSerialLine::ListDevices()));
    EXPECT_TRUE(saved.contains("QDCOMPORT\nport \"" + port + "\"\n"));

    ASSERT_TRUE(form->FileHandling->LoadProject(path, false));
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
    ListDirectory directory;
    FakeElement reader;
    reader.Source = "#1";
    reader.IsInput = true;
    form->EditSimulateRecv->setText("#1F10;");
    EXPECT_FALSE(form->SimulateReceive()); // no instrument reads channel 1
    EXPECT_EQ(form->TheTerminal->ChannelValue(1), 10);

    directory.Elements.push_back(&reader);
    form->SelectPage(TMainForm::pgRun); // compiles
    ASSERT_TRUE(reader.CompiledOk);
    form->EditSimulateRecv->setText("#1F11;");
    EXPECT_TRUE(form->SimulateReceive());
    EXPECT_EQ(reader.Shown, std::vector<std::string>{std::to_string(11.0)}); // refreshed at once

    // "/" before "#": stored, nothing recalculated.
    form->EditSimulateRecv->setText("x/#1F12;");
    EXPECT_FALSE(form->SimulateReceive());
    EXPECT_EQ(form->TheTerminal->ChannelValue(1), 12);
    EXPECT_EQ(reader.Shown.size(), 1u);

    // Enter in the field does the same and inserts nothing.
    form->EditSimulateRecv->setText("#1F13;");
    QTest::keyClick(form->EditSimulateRecv, Qt::Key_Return);
    EXPECT_EQ(form->TheTerminal->ChannelValue(1), 13);
    EXPECT_EQ(form->EditSimulateRecv->text(), "#1F13;");
    EXPECT_EQ(reader.Shown.size(), 2u);
}

TEST_F(MainFormTest, PageSwitchConnectsAndCompilesAsExpected)
{
    form->FileHandling->NewProject();
    auto* udp = new TUDPPort;
    udp->LocalPort = "0";
    ListDirectory directory;
    FakeElement display;
    display.Source = "#2+1";
    directory.Elements.push_back(&display);

    form->SelectPage(TMainForm::pgRun);
    EXPECT_FALSE(EditMode);
    EXPECT_TRUE(display.CompiledOk);
    form->Connect();
    ASSERT_TRUE(form->TheTerminal->Connected());
    EXPECT_EQ(form->StatusText(), "Verbunden");
    EXPECT_EQ(form->LampColor(), 0x008000u);

    // Entering the editor disconnects; a changed expression is compiled on leaving it.
    form->SelectPage(TMainForm::pgEdit);
    EXPECT_FALSE(form->TheTerminal->Connected());
    EXPECT_EQ(form->StatusText(), "Getrennt");
    display.Source = "#2+";
    form->SelectPage(TMainForm::pgRun);
    EXPECT_FALSE(display.CompiledOk);

    // Closing the window disconnects first.
    form->Connect();
    ASSERT_TRUE(form->TheTerminal->Connected());
    form->close();
    EXPECT_FALSE(form->TheTerminal->Connected());
}

TEST_F(MainFormTest, FailedConnectShowsWhichInterfaceFailedAndWhy)
{
    auto* com = static_cast<TComPort*>(TQDPort::PortList[0]);
    com->PortName = "/nonexistent/quendar-tty";
    form->SelectPage(TMainForm::pgRun);
    form->Connect();
    EXPECT_FALSE(form->TheTerminal->Connected());
    EXPECT_EQ(form->StatusText(), "Verbindung fehlgeschlagen: /nonexistent/quendar-tty – Gerät nicht gefunden");
    EXPECT_EQ(form->LampColor(), 0xC0C0C0u);
    // The interface page, with the failing interface's lamp red.
    EXPECT_EQ(form->CurrentPage(), TMainForm::pgInterface);
    EXPECT_TRUE(form->InterfaceView->isVisibleTo(form.get()));
    EXPECT_FALSE(form->RunSheetHost->isVisibleTo(form.get()));
    auto* box = static_cast<TPortBox*>(com->Box.get());
    EXPECT_TRUE(box->LampShown());
    EXPECT_EQ(box->LampColor(), LampRed);
    EXPECT_EQ(box->FailureLabel->text(), "/nonexistent/quendar-tty: Gerät nicht gefunden");
}

TEST_F(MainFormTest, InterfacePageRibbonAndAPortAlreadyBound)
{
    Peer holder;
    form->SelectPage(TMainForm::pgInterface);
    EXPECT_TRUE(form->InterfaceView->isVisibleTo(form.get()));
    auto button = [this](const char* name) {
        auto* b = form->findChild<TRibbonButton*>(name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    };
    emit button("BitBtnUDP")->clicked();
    emit button("BitBtnCom")->clicked();
    ASSERT_EQ(TQDPort::PortList.size(), 3u);
    auto* udp = dynamic_cast<TUDPPort*>(TQDPort::PortList[1]);
    ASSERT_NE(udp, nullptr);
    // "Entfernen" frees the marked interfaces, the serial lines here.
    for (int i : {2, 0}) {
        form->InterfaceView->BoxClick(static_cast<TPortBox*>(TQDPort::PortList[i]->Box.get()));
        emit button("BitBtnEntf")->clicked();
    }
    ASSERT_EQ(TQDPort::PortList.size(), 1u);
    EXPECT_EQ(TQDPort::PortList[0], udp);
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
    EXPECT_EQ(form->StatusText(), "Verbindung fehlgeschlagen: UDP 127.0.0.1/" + QString::fromStdString(holder.PortText()) +
                                      " – Port bereits belegt");
    EXPECT_TRUE(form->InterfaceView->BoxList[0]->LampShown());

    udp->LocalPort = "0";
    form->SelectPage(TMainForm::pgRun);
    form->Connect();
    EXPECT_TRUE(form->TheTerminal->Connected());
    EXPECT_EQ(form->StatusText(), "Verbunden");
    // While connected nothing is added.
    emit button("BitBtnUDP")->clicked();
    EXPECT_EQ(TQDPort::PortList.size(), 1u);
    form->Disconnect();
    EXPECT_EQ(form->StatusText(), "Getrennt");
}

TEST_F(MainFormTest, ChannelListTakesThePlaceOfThePropertyPanel)
{
    form->SelectPage(TMainForm::pgEdit);
    auto* display = TQDNumericDisp::ElemCreate();
    display->SetSource("#7");
    TSheetBckgnd::ShowListing();
    ASSERT_TRUE(TPropertyEditor::PanelVisible());
    auto* b = form->findChild<TRibbonButton*>("ButtonKanalliste");
    ASSERT_NE(b, nullptr);
    emit b->clicked();
    EXPECT_FALSE(TPropertyEditor::PanelVisible());
    EXPECT_TRUE(form->PanelChannelArea->isVisibleTo(form.get()));
    ASSERT_EQ(form->Channels->InSets.Items.size(), 1u);
    EXPECT_EQ(form->Channels->InSets.Items[0]->Channel, 7);
    // Every page but the editor hides it.
    form->SelectPage(TMainForm::pgInterface);
    EXPECT_FALSE(form->PanelChannelArea->isVisibleTo(form.get()));
    form->SelectPage(TMainForm::pgEdit);
    emit b->clicked();
    EXPECT_TRUE(form->PanelChannelArea->isVisibleTo(form.get()));
    emit form->findChild<TRibbonButton*>("ButtonHintergrund")->clicked();
    EXPECT_FALSE(form->PanelChannelArea->isVisibleTo(form.get()));
    EXPECT_TRUE(TPropertyEditor::PanelVisible());
}

TEST_F(MainFormTest, ConsoleFollowsSettingsAndShowsWhileTheLoopRuns)
{
    form->FileHandling->NewProject(); // no interfaces: connecting always succeeds
    Settings.SetConsoleActive(true);
    EXPECT_TRUE(form->CheckBoxConsActive->isChecked());
    EXPECT_TRUE(form->Cons->Shown());

    form->EditSimulateRecv->setText("#0SHallo\\n;");
    EXPECT_TRUE(form->SimulateReceive());
    // Shown only once a connection loop drains the console.
    EXPECT_FALSE(form->ConsoleSheet->Lines().contains("Hallo"));
    form->Connect();
    ASSERT_TRUE(form->TheTerminal->Connected());
    form->TheTerminal->ConnectionLoopStep();
    EXPECT_TRUE(form->ConsoleSheet->Lines().contains("KonsoleHallo"));
    form->Disconnect();

    form->CheckBoxConsActive->setChecked(false);
    EXPECT_FALSE(Settings.ConsoleActive());
    EXPECT_FALSE(form->Cons->Shown());
}
