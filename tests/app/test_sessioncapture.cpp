/*
 * Takes what a session's interfaces receive into a capture file and plays such files back, worked
 * through the main window's ribbon, interface page and replay box. Tests start from a new session
 * with an empty port list and add only the ports they need. Input is either live datagrams from a
 * local peer or a capture file that the fixture writes itself. Datagrams and playback arrive while
 * the test waits, so results are polled with WaitFor, and channel values are read under the
 * terminal's lock.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include "app/uMain.h"
#include "app/uRibbon.h"
#include "core/uCaptureReader.h"
#include "propedit/uEEDialogs.h"
#include "ports/uReplayPort.h"
#include "ports/uUDPPort.h"
#include "support/udppeer.h"
#include "support/wait.h"
#include "views/uCaptureGroup.h"
#include "views/uInterfaceSheet.h"
#include "views/uReplayBox.h"
#include "views/uReplayControls.h"
#include "views/uReplayGroup.h"
#include "project/uFileHandling.h"
#include <QLineEdit>
#include <QStackedWidget>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <fstream>

namespace {

// Members are destroyed in reverse order of declaration: the window goes before the session it
// drives, and the folder goes last, after everything that may have a file in it. Project binds to
// a member of Session and so has to stay below it.
class SessionCaptureWindow : public testing::Test {
protected:
    SessionCaptureWindow()
    {
        form = std::make_unique<TMainForm>(Session);
        form->Init({});
        QCoreApplication::processEvents();
        // Init may leave ports in the list. They go before a test adds its own, since the capture
        // test expects exactly one interface in the file's header.
        Session.Ports.Clear();
        group = form->Ribbon().Capture;
    }
    ~SessionCaptureWindow() override
    {
        // Ends a connection that a failed ASSERT may have left open, while the window and the
        // ports still exist.
        form->Disconnect();
        form.reset();
        // The dialog seam is shared by the whole process. Left replaced, it would answer the file
        // dialogs of later tests with this test's path.
        TEEDialogs::Seam().PickFile = SavedPickFile;
    }
    // Takes the terminal's lock itself, so it must not be called with that lock held: a std::mutex
    // cannot be locked twice by one thread.
    double Value(int channel)
    {
        std::lock_guard<std::mutex> g(Session.Terminal.Lock);
        return Session.Terminal.ChannelValue(channel);
    }
    // The toggle as a user works it, the file dialog answered with answer.
    void Toggle(bool on, const QString& answer = {})
    {
        TEEDialogs::Seam().PickFile = [answer](QWidget*, const QString&, const QString&, const QString&, bool,
                                        std::function<void(const QString&)> chosen) {
            if (!answer.isEmpty())
                chosen(answer);
        };
        group->Toggle->click();
        // on is the state expected after the click, not the one asked for: a start that is
        // cancelled or refused is tested with false.
        EXPECT_EQ(group->Toggle->isChecked(), on);
    }

    // Three seconds of channel 70 counting from 0 to 30 in tenths, as one UDP interface's
    // datagrams; returns the file's path.
    QString WriteCounting(const QString& name)
    {
        std::string bytes = EncodeCaptureHeader(0, 0, {{"QDUDPPORT", "UDP"}});
        for (int i = 0; i <= 30; ++i) {
            const std::string frame = "#70F" + std::to_string(i) + ";";
            // Stamps are in microseconds: frame 30 gets 30 * 100,000 = 3,000,000, the three
            // seconds shown as 0:03. The head carries the frame's length, 6 bytes for "#70F0;" and
            // 7 from "#70F10;" on, and the frame must follow it directly.
            QCap::PutHead(bytes, {static_cast<uint64_t>(i) * 100'000, 0, 1, frame.size()});
            bytes += frame;
        }
        const QString path = dir.filePath(name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a caller opens the path.
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }

    QTemporaryDir dir;
    TSession Session;
    std::unique_ptr<TMainForm> form;
    TProject& Project = Session.Project;
    TCaptureGroup* group = nullptr;
    // Initialised before the constructor's body and before any Toggle, so it holds the dialog that
    // was installed before the test.
    const decltype(TEEDialogs::Seam().PickFile) SavedPickFile = TEEDialogs::Seam().PickFile;
};

} // namespace

TEST_F(SessionCaptureWindow, TheToggleCapturesWhatArrivesAndTheCaptureReplaysToTheSameValues)
{
    ASSERT_NE(group, nullptr);
    Peer device;
    auto& udp = Session.Ports.Add<TUDPPort>();
    udp.LocalPort = "0";
    udp.ClientPort = device.PortText();
    // The name is given without an extension; the state line and the reader below find the file as
    // run.qcap.
    Toggle(true, dir.filePath("run"));
    EXPECT_TRUE(Session.Ports.Capture().Active());
    EXPECT_TRUE(group->State->text().startsWith("run.qcap: ")) << group->State->text().toStdString();
    form->Connect();
    ASSERT_TRUE(Session.Terminal.Connected());
    for (int i = 1; i <= 50; ++i)
        device.SendTo(udp.Thread->Self, "#70F" + std::to_string(i) + ";#71F" + std::to_string(2 * i) + ";");
    // Channel 71 is set by the second command of each datagram, so 100 = 2 * 50 means that the
    // last datagram has been worked through, channel 70 included.
    ASSERT_TRUE(WaitFor([&] { return Value(71) == 100; }));
    form->Disconnect();
    Toggle(false);
    EXPECT_FALSE(Session.Ports.Capture().Active());
    EXPECT_TRUE(group->State->text().contains(", 0 verloren")) << group->State->text().toStdString();

    TCaptureReader reader;
    ASSERT_TRUE(reader.Open(dir.filePath("run.qcap").toStdString()));
    // One record per datagram, not per command: 50 datagrams carried 100 commands.
    EXPECT_EQ(reader.Records(), 50u);
    ASSERT_EQ(reader.Interfaces().size(), 1u);
    EXPECT_EQ(reader.Interfaces()[0].Kind, "QDUDPPORT");

    // The capture in place of the device.
    Session.Ports.Clear();
    {
        // Zeroed so that the values checked at the end can only come from the replay. The block
        // gives the lock back before Connect and Value need it.
        std::lock_guard<std::mutex> g(Session.Terminal.Lock);
        Session.Terminal.Channel(70).value = 0;
        Session.Terminal.Channel(71).value = 0;
    }
    auto& replay = Session.Ports.Add<TReplayPort>();
    replay.File = dir.filePath("run.qcap").toStdString();
    replay.Speed = "max";
    form->Connect();
    ASSERT_TRUE(Session.Terminal.Connected());
    // The values are read right after this without another wait, so Finished() has to turn true
    // only once the last record has reached the channels.
    ASSERT_TRUE(WaitFor([&] { return replay.Finished(); }));
    EXPECT_EQ(Value(70), 50);
    EXPECT_EQ(Value(71), 100);
}

TEST_F(SessionCaptureWindow, ACancelledOrRefusedStartLeavesTheToggleOffAndSaysWhy)
{
    // Cancelling is no error: the toggle springs back and the state line stays empty, unlike the
    // two refusals below, which give their reason.
    Toggle(false, QString());
    EXPECT_FALSE(Session.Ports.Capture().Active());
    EXPECT_TRUE(group->State->text().isEmpty());

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.qcap"));
    Toggle(false, dir.filePath("folder.qcap"));
    EXPECT_FALSE(Session.Ports.Capture().Active());
    EXPECT_EQ(group->State->text(), "Nicht aufgezeichnet: " + dir.filePath("folder.qcap") + " ist keine gewöhnliche Datei");

    // Only the text up to the bracket is compared; the reason inside it is left open.
    Toggle(false, dir.filePath("missing/run.qcap"));
    EXPECT_TRUE(group->State->text().startsWith("Nicht aufgezeichnet: " + dir.filePath("missing/run.qcap") + " ("));
}

TEST_F(SessionCaptureWindow, TheReplayBoxPausesChangesSpeedAndSeeks)
{
    const QString path = WriteCounting("three.qcap");
    EXPECT_EQ(form->InterfaceView->AddReplayPort(QString()), nullptr);
    TReplayPort* replay = form->InterfaceView->AddReplayPort(path);
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->File, path.toStdString());
    auto* box = dynamic_cast<TPBReplay*>(replay->Box.get());
    ASSERT_NE(box, nullptr);
    TReplayControls* controls = box->Controls;
    EXPECT_TRUE(box->InfoLabel->text().startsWith("three.qcap | 1 |"));
    EXPECT_FALSE(controls->PauseButton->isEnabled());

    form->Connect();
    ASSERT_TRUE(Session.Terminal.Connected());
    // The value 1 comes 0.1 s into the recording, so at normal speed nearly all of the three
    // seconds is still ahead when the pause is clicked.
    ASSERT_TRUE(WaitFor([&] { return Value(70) >= 1; }));
    controls->PauseButton->click();
    EXPECT_TRUE(replay->Paused());
    EXPECT_EQ(controls->PauseButton->text(), "Weiter");
    controls->Seek(2);
    EXPECT_LE(replay->Position(), 2'000'000u);
    // A seek may land early by up to one index step, but not past the two seconds asked for. The
    // replay is paused, so the position holds still between the two checks.
    EXPECT_GE(replay->Position(), 2'000'000u - TCaptureReader::IndexStepUs);
    EXPECT_TRUE(controls->PositionLabel->text().endsWith(" / 0:03")) << controls->PositionLabel->text().toStdString();

    const int max = controls->SpeedChoice->findData("max");
    ASSERT_GE(max, 0);
    controls->SpeedChoice->setCurrentIndex(max);
    // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the test
    // sends it itself.
    emit controls->SpeedChoice->activated(max);
    EXPECT_EQ(replay->Speed, "max");
    // The factor 0 stands for "max", not for a standstill.
    EXPECT_EQ(replay->SpeedFactor(), 0);
    controls->PauseButton->click();
    EXPECT_FALSE(replay->Paused());
    ASSERT_TRUE(WaitFor([&] { return replay->Finished(); }));
    EXPECT_EQ(Value(70), 30);
    controls->ShowPosition();
    EXPECT_EQ(controls->PositionLabel->text(), "Ende 0:03");

    // The loop switched on at the end plays it again, without a new connect.
    controls->LoopCheck->click();
    EXPECT_TRUE(replay->Loop);
    EXPECT_TRUE(box->InfoLabel->text().contains("Schleife"));
    ASSERT_TRUE(WaitFor([&] { return replay->Rounds() >= 2; }));
}

TEST_F(SessionCaptureWindow, WhileAReplayPlaysTheRunPageHoldsItsControlsInPlaceOfTheManualCommands)
{
    // Hides the fixture's group of the same name: here it is the replay's group, not the
    // capture's.
    TReplayGroup* group = form->Ribbon().Replay;
    ASSERT_NE(group, nullptr);
    QWidget* manual = form->Ribbon().EditSimulateRecv->parentWidget();
    // isVisibleTo tells whether the widget would show if its parent did, so the answer does not
    // depend on the window being on screen.
    auto shown = [](QWidget* w) { return w->isVisibleTo(w->parentWidget()); };
    EXPECT_FALSE(shown(group->Group));
    EXPECT_TRUE(shown(manual));
    // In the manual commands' place, not over the next group.
    EXPECT_EQ(group->Group->geometry(), manual->geometry());

    // No replay: the manual commands stay.
    Peer device;
    auto& udp = Session.Ports.Add<TUDPPort>();
    udp.LocalPort = "0";
    udp.ClientPort = device.PortText();
    form->Connect();
    ASSERT_TRUE(Session.Terminal.Connected());
    EXPECT_FALSE(shown(group->Group));
    EXPECT_TRUE(shown(manual));
    form->Disconnect();

    // The UDP interface stays in the list, so the replay's controls have to appear for a session
    // that mixes both kinds of port.
    TReplayPort* replay = form->InterfaceView->AddReplayPort(WriteCounting("run.qcap"));
    ASSERT_NE(replay, nullptr);
    form->Connect();
    ASSERT_TRUE(Session.Terminal.Connected());
    EXPECT_TRUE(shown(group->Group));
    EXPECT_FALSE(shown(manual));
    EXPECT_EQ(group->Controls->Bound(), replay);
    EXPECT_TRUE(group->Controls->PauseButton->isEnabled());

    // Paused here, the box's own controls follow on their next look.
    group->Controls->PauseButton->click();
    EXPECT_TRUE(replay->Paused());
    auto* box = dynamic_cast<TPBReplay*>(replay->Box.get());
    ASSERT_NE(box, nullptr);
    // Called by hand instead of waiting for the box to look again by itself.
    box->Controls->ShowPosition();
    EXPECT_TRUE(box->Controls->PauseButton->isChecked());
    EXPECT_EQ(box->Controls->PauseButton->text(), "Weiter");
    // A speed chosen here is the replay's setting, shown in its box's line.
    const int ten = group->Controls->SpeedChoice->findData("10");
    ASSERT_GE(ten, 0);
    group->Controls->SpeedChoice->setCurrentIndex(ten);
    emit group->Controls->SpeedChoice->activated(ten);
    EXPECT_EQ(replay->Speed, "10");
    EXPECT_TRUE(box->InfoLabel->text().startsWith("run.qcap | 10 |")) << box->InfoLabel->text().toStdString();
    EXPECT_TRUE(Project.Modified());

    form->Disconnect();
    EXPECT_FALSE(shown(group->Group));
    EXPECT_TRUE(shown(manual));
    EXPECT_EQ(group->Controls->Bound(), nullptr);
}

TEST_F(SessionCaptureWindow, TheReplaysSettingsPageFiltersChannelsAndChoosesAnotherFile)
{
    const QString first = WriteCounting("first.qcap");
    const QString second = WriteCounting("second.qcap");
    TReplayPort* replay = form->InterfaceView->AddReplayPort(first);
    ASSERT_NE(replay, nullptr);
    auto* box = dynamic_cast<TPBReplay*>(replay->Box.get());
    TInterfaceSheet& page = *form->InterfaceView;
    page.BoxClick(box);
    ASSERT_FALSE(page.Notebook1->isHidden());
    EXPECT_EQ(page.Notebook1->currentIndex(), 4);
    EXPECT_EQ(page.EditReplayFile->text(), first);

    page.CheckBoxReplayFilter->click();
    EXPECT_TRUE(replay->FilterActive);
    page.EditReplayA->setText("100");
    emit page.EditReplayA->returnPressed();
    page.EditReplayB->setText("200");
    // setText sends no returnPressed, and the limits are checked as taken over after that signal.
    emit page.EditReplayB->returnPressed();
    EXPECT_EQ(replay->FilterLow, 100);
    EXPECT_EQ(replay->FilterHigh, 200);
    EXPECT_EQ(box->FilterLabel->text(), "100 - 200");

    TEEDialogs::Seam().PickFile = [second](QWidget*, const QString&, const QString&, const QString&, bool,
                                    std::function<void(const QString&)> chosen) { chosen(second); };
    page.ButtonReplayFile->click();
    EXPECT_EQ(replay->File, second.toStdString());
    EXPECT_EQ(page.EditReplayFile->text(), second);
    EXPECT_TRUE(box->InfoLabel->text().startsWith("second.qcap | 1 |"));

    // Channel 70 is outside the filter's ranges: the replay plays, and the value stays.
    replay->Speed = "max";
    form->Connect();
    ASSERT_TRUE(Session.Terminal.Connected());
    ASSERT_TRUE(WaitFor([&] { return replay->Finished(); }));
    // The recording would have left 30 here; 70 lies below the filter's 100 to 200, so the channel
    // keeps its initial 0.
    EXPECT_EQ(Value(70), 0);
}
