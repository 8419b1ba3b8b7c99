// MQTT interfaces through a real Mosquitto broker that each test starts on its own port:
// frames and values both ways, wildcards, a burst at QoS 1, the broker going away and coming
// back, and the security rules (password file, asking, refusals, topic permissions).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "ports/uMQTTPort.h"
#include "ports/uUDPPort.h"
#include "support/broker.h"
#include "support/portfixture.h"
#include "support/udppeer.h"
#include "support/wait.h"

namespace {

// The broker member is built for each test but runs only once the test calls Start. Tests that
// need a broker with its own configuration leave it stopped and use just its Dir for their files.
class MqttPortTest : public PortTestBase {
protected:
    // Sets only the port number and the mode; Host keeps its default 127.0.0.1. The list owns the
    // new interface, so the reference holds until ports.Remove, and a test changes further
    // settings before term.Connect().
    TMQTTPort& AddMqtt(const TestBroker& b, int32_t mode = TMQTTPort::modeFrames)
    {
        auto& p = ports.Add<TMQTTPort>();
        p.Port = std::to_string(b.Port);
        p.Mode = mode;
        return p;
    }
    // Publishes until the interface has taken something: its subscription is made when the
    // connection starts, so the first messages may come before it.
    template <class Pred>
    bool PublishUntil(TestMqttClient& device, const std::string& topic, const std::string& payload, Pred pred)
    {
        // Each round publishes once at QoS 1 and polls pred for 100 ms, for at most 20 s in all.
        // The payload may therefore arrive more than once, so it must be one that can be repeated
        // without changing the result, such as setting a channel to a fixed value.
        return WaitFor(
            [&] {
                device.Publish(topic, payload, 1);
                return WaitFor([&] { return pred(); }, std::chrono::milliseconds(100));
            },
            std::chrono::milliseconds(20000));
    }
    std::string WriteFile(const std::string& name, const std::string& text, mode_t mode)
    {
        const std::string path = broker.Dir.File(name);
        // The stream is a temporary, closed at the end of this statement, so the text is on file
        // before chmod runs. chmod then sets the exact mode whatever the umask, which the
        // permission cases depend on.
        std::ofstream(path) << text;
        chmod(path.c_str(), mode);
        return path;
    }
    TestBroker broker;
};

// Answers the window's password question as told, counting the questions.
class FakePrompt : public IPasswordPrompt {
public:
    // Fills in the password even when Gives is false, so only the return value tells the caller
    // whether there is an answer. A refused question counts in Asked too.
    bool AskPassword(TQDPort&, const std::string& user, const std::string& place, std::string& password) override
    {
        ++Asked;
        LastUser = user;
        password = Answer;
        return Gives;
    }
    std::string Answer;
    bool Gives = true;
    int Asked = 0;
    std::string LastUser;
};

} // namespace

TEST_F(MqttPortTest, DefaultsStayOnTheLocalMachineAndComeBack)
{
    // Built outside the list and never connected, so these are the plain constructor values and no
    // broker is needed.
    TMQTTPort fresh;
    EXPECT_EQ(fresh.Host, "127.0.0.1");
    EXPECT_EQ(fresh.Port, "1883");
    EXPECT_EQ(fresh.TopicIn, "quendar/in");
    EXPECT_EQ(fresh.TopicOut, "quendar/out");
    EXPECT_EQ(fresh.Mode, TMQTTPort::modeFrames);
    EXPECT_EQ(fresh.Qos, 0);
    EXPECT_TRUE(fresh.AutoReconnect);
    EXPECT_EQ(fresh.ClientId, "");
    EXPECT_EQ(fresh.GetInfo(), "MQTT 127.0.0.1:1883 quendar/in");
}

TEST_F(MqttPortTest, FramesBothWaysEachMessageADatagram)
{
    ASSERT_TRUE(broker.Start());
    TestMqttClient device(broker.Port);
    ASSERT_TRUE(device.Connected());
    // Subscribed before the interface connects: a broker hands a message that is not retained only
    // to subscriptions that exist when it arrives, so a later one could miss the first commands.
    ASSERT_TRUE(device.Subscribe("quendar/out"));
    auto& port = AddMqtt(broker);
    term.Connect();
    ASSERT_TRUE(term.Connected()) << static_cast<int>(port.Failure.Kind);
    // A generated client identity is kept for the next connection (and the file).
    EXPECT_EQ(port.ClientId.rfind("quendar-", 0), 0u);

    // One message carries two commands. The wait is on channel 2, set by the second of them, so
    // channel 1 can be checked straight afterwards.
    ASSERT_TRUE(PublishUntil(device, "quendar/in", "#1F12.5;#2Shallo;", [&] { return Text(2) == "hallo"; }));
    EXPECT_EQ(Value(1), 12.5);
    // A command never spans two messages: the cut one is dropped, the next whole one counts.
    device.Publish("quendar/in", "#3F1", 1);
    // Joined to the message before it, this would read "#3F12;" and set channel 3 to 12. The whole
    // command for channel 4 behind it shows that the message was handled, which gives the 0 on
    // channel 3 its meaning.
    device.Publish("quendar/in", "2;#4F4;", 1);
    ASSERT_TRUE(ValueBecomes(4, 4));
    EXPECT_EQ(Value(3), 0);

    std::vector<std::string> sent;
    for (int i = 0; i < 20; ++i) {
        sent.push_back("#20F" + std::to_string(i) + ";");
        bool ok = false;
        term.SendCommand(20, sent.back(), ok);
        EXPECT_TRUE(ok);
    }
    ASSERT_TRUE(WaitFor([&] { return device.Messages().size() >= sent.size(); }));
    const auto got = device.Messages();
    // Twenty commands must arrive as twenty messages, in the order sent and with the frame text
    // unchanged, from "#20F0;" to "#20F19;".
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(got[i].first, "quendar/out");
        EXPECT_EQ(got[i].second, sent[i]);
    }
    const std::string first = port.ClientId;
    term.Disconnect();
    term.Connect();
    ASSERT_TRUE(term.Connected());
    // An identity made anew for each connection would differ here.
    EXPECT_EQ(port.ClientId, first);
}

TEST_F(MqttPortTest, WildcardTopicsTakeEveryDevice)
{
    ASSERT_TRUE(broker.Start());
    TestMqttClient devices(broker.Port);
    ASSERT_TRUE(devices.Connected());
    auto& port = AddMqtt(broker);
    // The + stands for exactly one topic level, so plant/pump/cmd and plant/valve/cmd match while
    // plant/valve/other does not.
    port.TopicIn = "plant/+/cmd";
    term.Connect();
    ASSERT_TRUE(term.Connected());
    ASSERT_TRUE(PublishUntil(devices, "plant/pump/cmd", "#5F1;", [&] { return Value(5) == 1; }));
    devices.Publish("plant/valve/cmd", "#6F2;", 1);
    ASSERT_TRUE(ValueBecomes(6, 2));
    // Not under the subscription: never reaches the channel table.
    devices.Publish("plant/valve/other", "#7F3;", 1);
    // Sent after the unsubscribed message by the same client, as a marker: once channel 8 holds 4,
    // the earlier message has had its chance, and the 0 on channel 7 is no longer a question of
    // waiting.
    devices.Publish("plant/valve/cmd", "#8F4;", 1);
    ASSERT_TRUE(ValueBecomes(8, 4));
    EXPECT_EQ(Value(7), 0);
}

TEST_F(MqttPortTest, ValuesModeSetsChannelsFromPlainPayloads)
{
    ASSERT_TRUE(broker.Start());
    TestMqttClient device(broker.Port);
    ASSERT_TRUE(device.Connected());
    // The # takes in all levels below quendar/out, because in this mode each channel is published
    // on a topic of its own.
    ASSERT_TRUE(device.Subscribe("quendar/out/#"));
    auto& port = AddMqtt(broker, TMQTTPort::modeValues);
    term.Connect();
    ASSERT_TRUE(term.Connected());
    // The last topic level names the channel and the payload is its bare value, so "1" on
    // quendar/in/1 does what "#1F1;" does in frames mode.
    ASSERT_TRUE(PublishUntil(device, "quendar/in/1", "1", [&] { return Value(1) == 1; }));

    // A payload is a number only if all of it reads as one. A decimal comma, blanks or a newline
    // around it, an exponent and leading zeros in the topic are accepted, so "3,25" gives 3.25,
    // while "12 V" stays text as a whole. The characters # and ; have no meaning here and are
    // stored as they are. 255 characters is the longest text taken.
    struct {
        std::string topic;
        std::string payload;
        int channel;
        double value;     // when numeric
        std::string text; // when not
        bool numeric;
    } cases[] = {
        {"quendar/in/5", "12.5", 5, 12.5, "", true},
        {"quendar/in/6", "3,25", 6, 3.25, "", true},
        {"quendar/in/7", " -7\n", 7, -7, "", true},
        {"quendar/in/999", "1E3", 999, 1000, "", true},
        {"quendar/in/008", "8", 8, 8, "", true},
        {"quendar/in/9", "warm", 9, 0, "warm", false},
        {"quendar/in/10", "12 V", 10, 0, "12 V", false},
        {"quendar/in/11", "a;b#c", 11, 0, "a;b#c", false},
        {"quendar/in/12", std::string(255, 'x'), 12, 0, std::string(255, 'x'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic + " " + c.payload);
        device.Publish(c.topic, c.payload, 1);
        if (c.numeric)
            EXPECT_TRUE(ValueBecomes(c.channel, c.value));
        else
            EXPECT_TRUE(WaitFor([&] { return Text(c.channel) == c.text; }));
    }
    // No channel in the topic, or a text too long: ignored and counted, nothing stored.
    const long long before = port.IgnoredMessages;
    // Channels end at 999, so 1000 falls just outside, and x and -1 are no channels either. The
    // text for channel 13 has 256 characters, one more than the longest accepted above.
    device.Publish("quendar/in/1000", "5", 1);
    device.Publish("quendar/in/x", "5", 1);
    device.Publish("quendar/in/-1", "5", 1);
    device.Publish("quendar/in/13", std::string(256, 'y'), 1);
    // Exactly four more: each refused message counts once.
    EXPECT_TRUE(WaitFor([&] { return port.IgnoredMessages == before + 4; }));
    // The long text is dropped whole, not cut to 255 characters.
    EXPECT_EQ(Text(13), "");

    bool ok = false;
    // The frame is taken apart on the way out: "#70F1.5;" becomes the payload "1.5" on
    // quendar/out/70, and the S of a text command is removed in the same way.
    term.SendCommand(70, "#70F1.5;", ok);
    term.SendCommand(71, "#71Sauf;", ok);
    ASSERT_TRUE(WaitFor([&] { return device.Messages().size() >= 2; }));
    const auto got = device.Messages();
    EXPECT_EQ(got[0], std::make_pair(std::string("quendar/out/70"), std::string("1.5")));
    EXPECT_EQ(got[1], std::make_pair(std::string("quendar/out/71"), std::string("auf")));
}

TEST_F(MqttPortTest, ABurstAtQos1LosesNothing)
{
    ASSERT_TRUE(broker.Start());
    TestMqttClient device(broker.Port);
    ASSERT_TRUE(device.Connected());
    auto& port = AddMqtt(broker);
    // MQTT delivers at the lower of the publisher's and the subscriber's QoS, so publishing at 1
    // is not enough while the interface stays at its default of 0.
    port.Qos = 1;
    term.Connect();
    ASSERT_TRUE(term.Connected());
    ASSERT_TRUE(PublishUntil(device, "quendar/in", "#1F1;", [&] { return Value(1) == 1; }));
    // How many messages PublishUntil needed varies from run to run, so the burst is counted from
    // here and not from zero.
    const long long before = port.ReceivedMessages;
    constexpr int Burst = 10000;
    for (int i = 0; i < Burst; ++i)
        ASSERT_TRUE(device.Publish("quendar/in", "#2F" + std::to_string(i) + ";", 1));
    // If the minute runs out, the failure text shows how many messages of the burst did arrive.
    ASSERT_TRUE(WaitFor([&] { return port.ReceivedMessages == before + Burst; }, std::chrono::seconds(60)))
        << port.ReceivedMessages - before;
    // One publisher at QoS 1: in order, so the last stored is the last sent.
    EXPECT_EQ(Value(2), Burst - 1);
}

TEST_F(MqttPortTest, ABrokerRestartBringsTheInterfaceBackWhileUdpKeepsReceiving)
{
    ASSERT_TRUE(broker.Start());
    auto& port = AddMqtt(broker);
    Peer udpDevice;
    auto& udp = ports.Add<TUDPPort>();
    // Port 0 lets the system pick a free one. The number is known only after Connect, which is why
    // the peer later sends to udp.Thread->Self.
    udp.LocalPort = "0";
    // The UDP interface does not accept any sender by default, so the peer's port has to be
    // entered as the client's.
    udp.ClientPort = udpDevice.PortText();
    term.Connect();
    ASSERT_TRUE(term.Connected());
    {
        // The block ends this client before the broker is killed; a new one is made after the
        // restart.
        TestMqttClient device(broker.Port);
        ASSERT_TRUE(PublishUntil(device, "quendar/in", "#11F1;", [&] { return Value(11) == 1; }));
    }

    broker.Kill();
    ASSERT_TRUE(LoopUntil([&] { return port.Recovering(); }));
    // Box 0 belongs to the MQTT interface, which was added first. A lost broker that is being
    // retried shows attention, not red.
    EXPECT_EQ(portUi.Boxes[0]->Lamp, LampAttention);
    EXPECT_EQ(port.Failure.Kind, TPortFailureKind::BrokerUnreachable);
    // Three datagrams, each awaited before the next, show that the UDP interface keeps working
    // while the other one is retrying.
    for (int v = 1; v <= 3; ++v) {
        udpDevice.SendTo(udp.Thread->Self, "#12F" + std::to_string(v) + ";");
        ASSERT_TRUE(LoopUntil([&] { return Value(12) == v; }));
    }
    EXPECT_TRUE(term.Connected());

    // Back on the same port: the interface reconnects (its retries are at most 5 s apart) and
    // subscribes again by itself.
    ASSERT_TRUE(broker.Restart());
    TestMqttClient device(broker.Port);
    ASSERT_TRUE(device.Connected());
    // Publishes again on every pass, since nothing tells the test when the subscription is back.
    // The value 2 differs from the 1 set before the outage, so a leftover cannot pass for a new
    // message.
    ASSERT_TRUE(LoopUntil([&] {
        device.Publish("quendar/in", "#11F2;", 1);
        return Value(11) == 2;
    }));
    ASSERT_TRUE(LoopUntil([&] { return !port.Recovering(); }));
    EXPECT_EQ(portUi.Boxes[0]->Lamp, LampGreen);
    EXPECT_TRUE(term.Connected());
}

TEST_F(MqttPortTest, WithoutAutoReconnectALostBrokerEndsTheConnection)
{
    ASSERT_TRUE(broker.Start());
    auto& port = AddMqtt(broker);
    // On by default for MQTT. Without it the same failure kind ends the whole terminal connection
    // and turns the lamp red, where the test above ends up recovering.
    port.AutoReconnect = false;
    term.Connect();
    ASSERT_TRUE(term.Connected());
    broker.Kill();
    ASSERT_TRUE(LoopUntil([&] { return !term.Connected(); }));
    EXPECT_EQ(port.Failure.Kind, TPortFailureKind::BrokerUnreachable);
    EXPECT_EQ(portUi.Boxes[0]->Lamp, LampRed);
}

TEST_F(MqttPortTest, ConnectFailuresSayWhy)
{
    // A port on which nothing listens, so the connection attempt itself fails. The last two cases
    // are about the port text: 70000 is above the highest port number, 65535, and an empty text is
    // no number.
    const uint16_t nobody = FreeLoopbackPort();
    struct {
        std::string host;
        std::string port;
        TPortFailureKind kind;
    } cases[] = {
        {"127.0.0.1", std::to_string(nobody), TPortFailureKind::BrokerUnreachable},
        {"no host", "1883", TPortFailureKind::HostNotFound},
        {"127.0.0.1", "70000", TPortFailureKind::BadClientPort},
        {"127.0.0.1", "", TPortFailureKind::BadClientPort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host + ":" + c.port);
        auto& port = ports.Add<TMQTTPort>();
        port.Host = c.host;
        port.Port = c.port;
        term.Connect();
        EXPECT_FALSE(term.Connected());
        EXPECT_EQ(port.Failure.Kind, c.kind);
        EXPECT_EQ(portUi.Boxes.back()->Lamp, LampRed);
        // Removed so that the next Connect tries only the next case's interface.
        ports.Remove(port);
    }
}

TEST_F(MqttPortTest, PasswordsComeFromAnOwnerOnlyFileOrAreAsked)
{
    // This second broker reads its password file from the first one's directory. The path may go
    // into the configuration before the file exists, but the file must be written before Start.
    TestBroker secured("password_file " + broker.Dir.File("passwd") + "\nallow_anonymous false\n");
    ASSERT_TRUE(WriteBrokerPasswords(broker.Dir.File("passwd"), "anna", "geheim"));
    ASSERT_TRUE(secured.Start());
    // The file ends in a newline and still has to log in, so the line end is not taken as part of
    // the password.
    const std::string good = WriteFile("good", "geheim\n", 0600);
    const std::string wrong = WriteFile("wrong", "falsch", 0600);
    // This file and the group-readable one hold the right password, so only their permission bits
    // can be the reason for the refusal.
    const std::string exposed = WriteFile("exposed", "geheim", 0644);
    const std::string groupRead = WriteFile("group", "geheim", 0640);
    const std::string empty = WriteFile("empty", "", 0600);
    struct {
        std::string file;
        TPortFailureKind kind;
    } cases[] = {
        {good, TPortFailureKind::None},
        {wrong, TPortFailureKind::NotAuthorised},
        {exposed, TPortFailureKind::PasswordFileExposed},
        {groupRead, TPortFailureKind::PasswordFileExposed},
        {broker.Dir.File("missing"), TPortFailureKind::PasswordFileMissing},
        {broker.Dir.Path, TPortFailureKind::PasswordFileNotRegular},
        {empty, TPortFailureKind::PasswordFileUnreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto& port = AddMqtt(secured);
        port.User = "anna";
        port.PasswordFile = c.file;
        term.Connect();
        EXPECT_EQ(term.Connected(), c.kind == TPortFailureKind::None);
        EXPECT_EQ(port.Failure.Kind, c.kind);
        // A file that cannot be used is named in the failure. NotAuthorised is left out because
        // there the file was read and it was the broker that refused.
        if (c.kind != TPortFailureKind::NotAuthorised && c.kind != TPortFailureKind::None) {
            EXPECT_EQ(port.Failure.Subject, c.file);
        }
        term.Disconnect();
        ports.Remove(port);
    }

    // No file and nobody to ask (headless): refused, naming the user.
    auto& port = AddMqtt(secured);
    port.User = "anna";
    term.Connect();
    EXPECT_FALSE(term.Connected());
    EXPECT_EQ(port.Failure.Kind, TPortFailureKind::PasswordNeeded);
    EXPECT_EQ(port.Failure.Subject, "anna");

    // The window asks once per session; a refused password is asked for again.
    FakePrompt prompt;
    // The prompt is registered with the list, and the interface already in it uses it from the
    // next Connect on.
    ports.SetPasswordPrompt(&prompt);
    prompt.Answer = "falsch";
    term.Connect();
    EXPECT_FALSE(term.Connected());
    EXPECT_EQ(port.Failure.Kind, TPortFailureKind::NotAuthorised);
    // The refused answer is not kept, so this second Connect asks again and brings Asked to 2.
    // After that a successful password is remembered, and the reconnect below leaves the count at
    // 2.
    prompt.Answer = "geheim";
    term.Connect();
    EXPECT_TRUE(term.Connected());
    EXPECT_EQ(prompt.Asked, 2);
    EXPECT_EQ(prompt.LastUser, "anna");
    term.Disconnect();
    term.Connect();
    EXPECT_TRUE(term.Connected());
    EXPECT_EQ(prompt.Asked, 2);
    term.Disconnect();
    prompt.Gives = false;
    // Without this the remembered password would log in and the refusing prompt would not be
    // reached.
    port.ForgetPassword();
    term.Connect();
    EXPECT_FALSE(term.Connected());
    EXPECT_EQ(port.Failure.Kind, TPortFailureKind::PasswordNeeded);
    // The prompt is a local of this test while the list lives on in the fixture, so the pointer
    // must be taken back before the test returns.
    ports.SetPasswordPrompt(nullptr);
}

TEST_F(MqttPortTest, ATopicTheBrokerForbidsGivesItsReason)
{
    // The user may read and write only below allowed/. The subscription to allowed/in is therefore
    // fine, and only publishing to forbidden/out is refused.
    const std::string acl = WriteFile("acl", "user anna\ntopic readwrite allowed/#\n", 0600);
    TestBroker secured("password_file " + broker.Dir.File("passwd") + "\nacl_file " + acl + "\n");
    ASSERT_TRUE(WriteBrokerPasswords(broker.Dir.File("passwd"), "anna", "geheim"));
    ASSERT_TRUE(secured.Start());
    auto& port = AddMqtt(secured);
    port.User = "anna";
    port.PasswordFile = WriteFile("pw", "geheim", 0600);
    port.TopicIn = "allowed/in";
    port.TopicOut = "forbidden/out";
    // A message at QoS 0 is not acknowledged, so there would be no reply in which the broker could
    // give its reason.
    port.Qos = 1;
    term.Connect();
    ASSERT_TRUE(term.Connected());
    // A broker takes a subscription it will never serve without a word; what it refuses to
    // take from this client (at QoS 1) it names.
    bool sent = false;
    term.SendCommand(60, "#60F1;", sent);
    // True says only that the command went out; the refusal comes back later and shows up as a
    // failure of the interface.
    EXPECT_TRUE(sent);
    ASSERT_TRUE(LoopUntil([&] { return port.Recovering(); }));
    EXPECT_EQ(port.Failure.Kind, TPortFailureKind::TopicForbidden);
    EXPECT_EQ(port.Failure.Subject, "forbidden/out");
    EXPECT_EQ(portUi.Boxes[0]->Lamp, LampAttention);
    EXPECT_TRUE(term.Connected());
}

TEST_F(MqttPortTest, WithACaFileTheBrokersCertificateIsChecked)
{
    // The certificate files must exist before the broker starts, as its configuration names them.
    ASSERT_TRUE(WriteTlsFiles(broker.Dir));
    TestBroker tls("cafile " + broker.Dir.File("ca.crt") + "\ncertfile " + broker.Dir.File("server.crt") +
                   "\nkeyfile " + broker.Dir.File("server.key") + "\n");
    ASSERT_TRUE(tls.Start());
    struct {
        std::string caFile;
        TPortFailureKind kind;
    } cases[] = {
        {broker.Dir.File("ca.crt"), TPortFailureKind::None},
        // Signed by someone else: refused, there is no way to skip the check.
        {broker.Dir.File("other.crt"), TPortFailureKind::TlsFailure},
        {broker.Dir.File("missing.crt"), TPortFailureKind::TlsFailure},
        // No TLS at all against a TLS listener: the broker never answers in MQTT.
        {"", TPortFailureKind::BrokerUnreachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caFile);
        auto& port = AddMqtt(tls);
        port.CaFile = c.caFile;
        // What the interface publishes comes back to it: the secured line works both ways.
        port.TopicIn = port.TopicOut = "tls/loop";
        term.Connect();
        EXPECT_EQ(term.Connected(), c.kind == TPortFailureKind::None);
        EXPECT_EQ(port.Failure.Kind, c.kind);
        if (c.kind == TPortFailureKind::None) {
            // Sends again on every pass, because the subscription may not be in place yet when
            // Connect returns.
            EXPECT_TRUE(LoopUntil([&] {
                bool sent = false;
                term.SendCommand(5, "#5F3;", sent);
                return Value(5) == 3;
            }));
        }
        term.Disconnect();
        ports.Remove(port);
    }
}
