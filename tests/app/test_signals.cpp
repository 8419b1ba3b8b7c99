// A signal that arrives while a project loads ends the load and is acted on at once; a named
// pipe as project file never holds the window.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <csignal>
#include <sys/stat.h>

#include "app/uCmdArgs.h"
#include "app/uMain.h"
#include "sheets/uSheetBook.h"
#include "app/uConnectionStatus.h"
#include "app/uSignals.h"
#include "ports/uPorts.h"
#include "project/uFileLoader.h"
#include "sheets/uSheet.h"
#include "support/wait.h"

namespace {

class SignalsAndFiles : public testing::Test {
protected:
    SignalsAndFiles()
    {
        form = std::make_unique<TMainForm>(Session);
        form->Init({});
        Book = Session.Book;
        QCoreApplication::processEvents();
    }
    ~SignalsAndFiles() override { form.reset(); }

    QMessageBox* ErrorBox() const { return form->findChild<QMessageBox*>("ErrorMessage"); }

    QTemporaryDir dir;
    // Declared first: it outlives the window that drives it.
    TSession Session;
    std::unique_ptr<TMainForm> form;
    TSheetBook* Book = nullptr;
    TProject& Project = Session.Project;
};

} // namespace

TEST_F(SignalsAndFiles, ASignalDuringALoadAbandonsItAndEndsTheProgramAsClosingDoes)
{
    const QString path = dir.filePath("big.qndr");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("QDUDPPORT\nip \"127.0.0.1\"\nport \"0\"\nclientIp \"127.0.0.1\"\nclientPort \"9\"\n");
        for (int i = 0; i < 200; ++i)
            f.write("QDSHEET\nname \"S\"\n");
    }
    std::vector<int> handled;
    TSignalBridge bridge([&](int signo) { handled.push_back(signo); });
    // As the program wires them: the open project asks the bridge between lines.
    Project.AbandonRequested = &TSignalBridge::Pending;

    // The handler only takes note; the load sees the note and stops.
    std::raise(SIGTERM);
    EXPECT_TRUE(TSignalBridge::Pending());
    TCmdArgs::Process(*form, {path, "-connect"});
    EXPECT_TRUE(Project.Abandoned());
    EXPECT_LT(Book->Sheets.size(), 200u);
    // Nothing is connected and no message waits for an answer: the program is ending.
    EXPECT_EQ(form->Status().StatusText(), "Getrennt");
    EXPECT_EQ(ErrorBox(), nullptr);
    // Back in the event loop the signal is acted on.
    EXPECT_TRUE(WaitFor([&] {
        QCoreApplication::processEvents();
        return !handled.empty();
    }));
    EXPECT_EQ(handled, std::vector<int>{SIGTERM});
    EXPECT_FALSE(TSignalBridge::Pending());

    // Without a signal the same file loads whole.
    TCmdArgs::Process(*form, {path});
    EXPECT_FALSE(Project.Abandoned());
    EXPECT_EQ(Book->Sheets.size(), 200u);
}

TEST_F(SignalsAndFiles, ANamedPipeAsProjectShowsTheOpenErrorAtOnce)
{
    const QString pipe = dir.filePath("pipe.qndr");
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    const std::size_t before = Session.Ports.Count();
    TCmdArgs::Process(*form, {pipe});
    QCoreApplication::processEvents();
    EXPECT_EQ(Session.Ports.Count(), before);
    QMessageBox* box = ErrorBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Fehler beim Öffnen der Datei \"" + pipe + "\": keine gewöhnliche Datei (Pipe, Gerät oder Ordner)");
}
