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
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <fstream>

namespace {

class SessionCaptureWindow : public testing::Test {
protected:
    SessionCaptureWindow()
    {
        form = std::make_unique<TMainForm>(Session);
        form->Init({});
        QCoreApplication::processEvents();
        Session.Ports.Clear();
        group = form->Ribbon().Capture;
    }
    ~SessionCaptureWindow() override
    {
        form->Disconnect();
        form.reset();
        TEEDialogs::PickFile = SavedPickFile;
    }
    double Value(int channel)
    {
        std::lock_guard<std::mutex> g(Session.Terminal.Lock);
        return Session.Terminal.ChannelValue(channel);
    }
    // The toggle as a user works it, the file dialog answered with answer.
    void Toggle(bool on, const QString& answer = {})
    {
        TEEDialogs::PickFile = [answer](QWidget*, const QString&, const QString&, const QString&, bool,
                                        std::function<void(const QString&)> chosen) {
            if (!answer.isEmpty())
                chosen(answer);
        };
        group->Toggle->click();
        EXPECT_EQ(group->Toggle->isChecked(), on);
    }

    QTemporaryDir dir;
    TSession Session;
    std::unique_ptr<TMainForm> form;
    TCaptureGroup* group = nullptr;
    const decltype(TEEDialogs::PickFile) SavedPickFile = TEEDialogs::PickFile;
};

} // namespace

TEST_F(SessionCaptureWindow, TheToggleCapturesWhatArrivesAndTheCaptureReplaysToTheSameValues)
{
    ASSERT_NE(group, nullptr);
    Peer device;
    auto& udp = Session.Ports.Add<TUDPPort>();
    udp.LocalPort = "0";
    udp.ClientPort = device.PortText();
    Toggle(true, dir.filePath("run"));
    EXPECT_TRUE(Session.Ports.Capture().Active());
    EXPECT_TRUE(group->State->text().startsWith("run.qcap: ")) << group->State->text().toStdString();
    form->Connect();
    ASSERT_TRUE(Session.Terminal.Connected());
    for (int i = 1; i <= 50; ++i)
        device.SendTo(udp.Thread->Self, "#70F" + std::to_string(i) + ";#71F" + std::to_string(2 * i) + ";");
    ASSERT_TRUE(WaitFor([&] { return Value(71) == 100; }));
    form->Disconnect();
    Toggle(false);
    EXPECT_FALSE(Session.Ports.Capture().Active());
    EXPECT_TRUE(group->State->text().contains(", 0 verloren")) << group->State->text().toStdString();

    TCaptureReader reader;
    ASSERT_TRUE(reader.Open(dir.filePath("run.qcap").toStdString()));
    EXPECT_EQ(reader.Records(), 50u);
    ASSERT_EQ(reader.Interfaces().size(), 1u);
    EXPECT_EQ(reader.Interfaces()[0].Kind, "QDUDPPORT");

    // The capture in place of the device.
    Session.Ports.Clear();
    {
        std::lock_guard<std::mutex> g(Session.Terminal.Lock);
        Session.Terminal.Channel(70).value = 0;
        Session.Terminal.Channel(71).value = 0;
    }
    auto& replay = Session.Ports.Add<TReplayPort>();
    replay.File = dir.filePath("run.qcap").toStdString();
    replay.Speed = "max";
    form->Connect();
    ASSERT_TRUE(Session.Terminal.Connected());
    ASSERT_TRUE(WaitFor([&] { return replay.Finished(); }));
    EXPECT_EQ(Value(70), 50);
    EXPECT_EQ(Value(71), 100);
}

TEST_F(SessionCaptureWindow, ACancelledOrRefusedStartLeavesTheToggleOffAndSaysWhy)
{
    Toggle(false, QString());
    EXPECT_FALSE(Session.Ports.Capture().Active());
    EXPECT_TRUE(group->State->text().isEmpty());

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.qcap"));
    Toggle(false, dir.filePath("folder.qcap"));
    EXPECT_FALSE(Session.Ports.Capture().Active());
    EXPECT_EQ(group->State->text(), "Nicht aufgezeichnet: " + dir.filePath("folder.qcap") + " ist keine gewöhnliche Datei");

    Toggle(false, dir.filePath("missing/run.qcap"));
    EXPECT_TRUE(group->State->text().startsWith("Nicht aufgezeichnet: " + dir.filePath("missing/run.qcap") + " ("));
}

TEST_F(SessionCaptureWindow, TheReplayBoxPausesChangesSpeedAndSeeks)
{
    // Three seconds of channel 70 counting in tenths.
    std::string bytes = EncodeCaptureHeader(0, 0, {{"QDUDPPORT", "UDP"}});
    for (int i = 0; i <= 30; ++i) {
        const std::string frame = "#70F" + std::to_string(i) + ";";
        QCap::Put(bytes, static_cast<uint64_t>(i) * 100'000, 8);
        QCap::Put(bytes, 0, 2);
        bytes.push_back(1);
        QCap::Put(bytes, frame.size(), 4);
        bytes += frame;
    }
    const QString path = dir.filePath("three.qcap");
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;

    EXPECT_EQ(form->InterfaceView->AddReplayPort(QString()), nullptr);
    TReplayPort* replay = form->InterfaceView->AddReplayPort(path);
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->File, path.toStdString());
    auto* box = dynamic_cast<TPBReplay*>(replay->Box.get());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->InfoLabel->text().startsWith("three.qcap | 1 |"));
    EXPECT_FALSE(box->PauseButton->isEnabled());

    form->Connect();
    ASSERT_TRUE(Session.Terminal.Connected());
    ASSERT_TRUE(WaitFor([&] { return Value(70) >= 1; }));
    box->PauseButton->click();
    EXPECT_TRUE(replay->Paused());
    EXPECT_EQ(box->PauseButton->text(), "Weiter");
    box->Seek(2);
    EXPECT_LE(replay->Position(), 2'000'000u);
    EXPECT_GE(replay->Position(), 2'000'000u - TCaptureReader::IndexStepUs);
    EXPECT_TRUE(box->PositionLabel->text().endsWith(" / 0:03")) << box->PositionLabel->text().toStdString();

    const int max = box->SpeedChoice->findData("max");
    ASSERT_GE(max, 0);
    box->SpeedChoice->setCurrentIndex(max);
    emit box->SpeedChoice->activated(max);
    EXPECT_EQ(replay->Speed, "max");
    EXPECT_EQ(replay->SpeedFactor(), 0);
    box->PauseButton->click();
    EXPECT_FALSE(replay->Paused());
    ASSERT_TRUE(WaitFor([&] { return replay->Finished(); }));
    EXPECT_EQ(Value(70), 30);
    box->ShowPosition();
    EXPECT_EQ(box->PositionLabel->text(), "Ende 0:03");
}
