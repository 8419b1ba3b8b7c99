#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include "app/uMain.h"
#include "app/uRibbon.h"
#include "core/uCaptureReader.h"
#include "ports/uReplayPort.h"
#include "ports/uUDPPort.h"
#include "support/udppeer.h"
#include "support/wait.h"
#include "views/uCaptureGroup.h"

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
    }
    double Value(int channel)
    {
        std::lock_guard<std::mutex> g(Session.Terminal.Lock);
        return Session.Terminal.ChannelValue(channel);
    }
    // The toggle as a user works it, the file dialog answered with answer.
    void Toggle(bool on, const QString& answer = {})
    {
        group->AskFile = [answer] { return answer; };
        group->Toggle->click();
        EXPECT_EQ(group->Toggle->isChecked(), on);
    }

    QTemporaryDir dir;
    TSession Session;
    std::unique_ptr<TMainForm> form;
    TCaptureGroup* group = nullptr;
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
