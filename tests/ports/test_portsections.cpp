/*
 * Checks how interfaces are written to a project file and read back. The fixture declares the
 * settings and interface sections on a project; loading text then creates one interface per
 * section, in file order, and saving writes them out in list order. Most tests compare whole
 * texts, so the order of keys, the quoting and the number format all count. The Fresh texts serve
 * both as the expected defaults and as building blocks for larger projects. The last test stands
 * apart and checks how a replay speed text becomes a factor.
 */
#include <gtest/gtest.h>

#include <string>

#include "ports/uComPort.h"
#include "ports/uMQTTPort.h"
#include "ports/uTCPPort.h"
#include "ports/uUDPPort.h"
#include "ports/uPortKinds.h"
#include "ports/uReplayPort.h"
#include "project/project_support.h"

namespace {

// The full section of an untouched serial interface, with its keys in the order in which they are
// saved. A new setting, a changed default or a moved key has to be carried over here.
const std::string FreshCom = "QDCOMPORT\n"
                             "port \"COM5\"\n"
                             "baudrate 115200\n"
                             "databit 8\n"
                             "parity \"N\"\n"
                             "stopbit 0\n"
                             "autoReconnect false\n"
                             "filterActive false\n"
                             "filterBounds x=50 y=999\n";

const std::string FreshUdp = "QDUDPPORT\n"
                             "ip \"127.0.0.1\"\n"
                             "port \"15005\"\n"
                             "clientIp \"127.0.0.1\"\n"
                             "clientPort \"15006\"\n"
                             "acceptAnySender false\n"
                             "autoReconnect false\n"
                             "filterActive false\n"
                             "filterBounds x=50 y=999\n";

// Here autoReconnect follows the filter lines, while the serial and UDP sections have it ahead of
// them.
const std::string FreshTcp = "QDTCPPORT\n"
                             "role client\n"
                             "host \"127.0.0.1\"\n"
                             "port \"15007\"\n"
                             "maxClients 8\n"
                             "acceptFrom \"\"\n"
                             "filterActive false\n"
                             "filterBounds x=50 y=999\n"
                             "autoReconnect false\n";

class PortSectionsTest : public ProjectTest {
protected:
    void SetUp() override
    {
        // The base sets up first; the declarations then work on its project and list.
        ProjectTest::SetUp();
        // In the order of start-up.
        DeclareSettingsSection(Settings, Project);
        // Comes after the settings section, and saved text shows the same order: QDGENERAL stands
        // ahead of the interfaces.
        DeclarePortSections(ports, Project);
    }
};

TEST_F(PortSectionsTest, NewInterfacesWriteTheirDefaults)
{
    ports.Add<TComPort>();
    ports.Add<TUDPPort>();
    std::string text = SaveText(Project);
    // Cuts off the general settings and compares everything up to the end of the text, so nothing
    // may follow the UDP section either.
    EXPECT_EQ(text.substr(text.find("QDCOMPORT")), FreshCom + FreshUdp);
}

TEST_F(PortSectionsTest, EachSectionCreatesItsInterface)
{
    // The kinds are mixed and UDP appears twice, which shows that file order is kept across kinds
    // and that a repeated section makes a second interface, not a change to the first.
    ASSERT_TRUE(LoadText(Project, FreshUdp + FreshCom + FreshUdp));
    ASSERT_EQ(ports.Count(), 3u);
    EXPECT_NE(dynamic_cast<TUDPPort*>((&ports[0])), nullptr);
    EXPECT_NE(dynamic_cast<TComPort*>((&ports[1])), nullptr);
    EXPECT_NE(dynamic_cast<TUDPPort*>((&ports[2])), nullptr);
    // Each interface knows the section of its own kind, by which it is found again when saving.
    ASSERT_TRUE(ports[0].FileSection && ports[1].FileSection);
    EXPECT_EQ(ports[0].FileSection->Name, "QDUDPPORT");
    EXPECT_EQ(ports[1].FileSection->Name, "QDCOMPORT");
}

TEST_F(PortSectionsTest, AProjectReadsAndSavesBackByteForByte)
{
    // Holds each kind once with its defaults and once with other values. A key that was ignored on
    // reading would be saved with its default again and break the comparison at the end.
    const std::string project = "QDGENERAL\n"
                                "showCompileState true\n"
                                "consoleActive false\n"
                                "consoleRecActive false\n"
                                "consoleRecFile \"ConsoleLog.txt\"\n"
                                "consoleFont name=\"Lucida Console\" size=13 color=$00ECFFFF\n"
                                "consoleBackColor $00474747\n"
                                "terminalCaptureFile \"TerminalCapture.bin\"\n" +
                                FreshCom +
                                "QDCOMPORT\n"
                                "port \"/dev/ttyUSB0\"\n"
                                "baudrate 9600\n"
                                "databit 7\n"
                                "parity \"E\"\n"
                                "stopbit 2\n"
                                "autoReconnect true\n"
                                "filterActive true\n"
                                "filterBounds x=100 y=199\n" +
                                FreshUdp +
                                "QDUDPPORT\n"
                                "ip \"0.0.0.0\"\n"
                                "port \"16000\"\n"
                                "clientIp \"127.0.10.20\"\n"
                                "clientPort \"16001\"\n"
                                "acceptAnySender true\n"
                                "autoReconnect true\n"
                                "filterActive true\n"
                                "filterBounds x=-5 y=2000\n";
    ASSERT_TRUE(LoadText(Project, project));
    ASSERT_EQ(ports.Count(), 4u);
    // Index 1 is the second serial section, the one with the changed values.
    auto* com = dynamic_cast<TComPort*>((&ports[1]));
    ASSERT_NE(com, nullptr);
    EXPECT_EQ(com->PortName, "/dev/ttyUSB0");
    EXPECT_EQ(com->Parity, 'E');
    EXPECT_EQ(com->BaudRate, 9600);
    EXPECT_TRUE(com->AutoReconnect);
    auto* udp = dynamic_cast<TUDPPort*>((&ports[3]));
    ASSERT_NE(udp, nullptr);
    EXPECT_TRUE(udp->AcceptAnySender);
    EXPECT_TRUE(udp->AutoReconnect);
    // The first serial interface keeps its own false although the section after it says true.
    EXPECT_FALSE(static_cast<TComPort*>((&ports[0]))->AutoReconnect);
    // Bounds outside 0 to 999 are kept as written and not clamped, so -5 and 2000 come back
    // unchanged.
    EXPECT_EQ(udp->FilterLow, -5);
    EXPECT_EQ(udp->FilterHigh, 2000);
    EXPECT_EQ(SaveText(Project), project);
}

TEST_F(PortSectionsTest, ParityTakesTheFirstLetterAndKeepsItForAnEmptyText)
{
    // An empty text has no first letter and leaves the default N. A letter without quotes does not
    // count as a text, so S leaves N as well, and in both cases loading still succeeds.
    struct {
        const char* line;
        char parity;
    } cases[] = {
        {"parity \"O\"", 'O'},
        {"parity \"Mark\"", 'M'},
        {"parity \"\"", 'N'},
        {"parity S", 'N'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Starts each round with an empty list, so that index 0 is the interface this round's text
        // creates.
        ports.Clear();
        // One key is enough for a section; settings that are not named keep their defaults.
        ASSERT_TRUE(LoadText(Project, std::string("QDCOMPORT\n") + c.line + "\n"));
        ASSERT_EQ(ports.Count(), 1u);
        EXPECT_EQ(static_cast<TComPort*>((&ports[0]))->Parity, c.parity);
    }
}

TEST_F(PortSectionsTest, OlderFilesWithoutTheSenderRuleKeepItOff)
{
    // Lacks the acceptAnySender and autoReconnect lines. Missing keys are no error and both
    // settings stay false, while the values that are present are taken over.
    ASSERT_TRUE(LoadText(Project, "QDUDPPORT\nip \"127.0.0.11\"\nport \"15005\"\nclientIp \"127.0.0.12\"\n"
                         "clientPort \"15005\"\nfilterActive true\nfilterBounds x=50 y=999\n"));
    ASSERT_EQ(ports.Count(), 1u);
    auto* udp = static_cast<TUDPPort*>((&ports[0]));
    EXPECT_FALSE(udp->AcceptAnySender);
    EXPECT_FALSE(udp->AutoReconnect);
    EXPECT_TRUE(udp->FilterActive);
    EXPECT_EQ(udp->ClientIp, "127.0.0.12");
}

TEST_F(PortSectionsTest, CopyingAnInterfaceTakesAllItsSettings)
{
    TUDPPort source;
    source.LocalPort = "1";
    source.AcceptAnySender = true;
    source.FilterLow = 60;
    TUDPPort target;
    // This interface is added only to get hold of the UDP section. Source and target stay outside
    // the list, as the copy works on the two objects it is given.
    TFLSet* UDPPortSection = ports.Add<TUDPPort>().FileSection;
    ASSERT_NE(UDPPortSection, nullptr);
    ASSERT_TRUE(UDPPortSection->ValueCopy(&target, static_cast<TQDPort*>(&source)));
    EXPECT_EQ(target.LocalPort, "1");
    EXPECT_TRUE(target.AcceptAnySender);
    // The filter bounds are settings that all interface kinds share, and they are copied along
    // with the UDP ones.
    EXPECT_EQ(target.FilterLow, 60);
    TComPort com;
    // A source of another kind is refused with false, although it is passed as the same base type
    // as a fitting one.
    EXPECT_FALSE(UDPPortSection->ValueCopy(&target, static_cast<TQDPort*>(&com)));
}

} // namespace

TEST_F(PortSectionsTest, TcpInterfacesReadAndSaveBackByteForByte)
{
    ports.Add<TTCPPort>();
    std::string fresh = SaveText(Project);
    EXPECT_EQ(fresh.substr(fresh.find("QDTCPPORT")), FreshTcp);

    ports.Clear();
    // Every key differs from FreshTcp, so one that is lost in reading or saving cannot hide behind
    // its default.
    const std::string server = "QDTCPPORT\n"
                               "role server\n"
                               "host \"127.0.0.3\"\n"
                               "port \"16007\"\n"
                               "maxClients 3\n"
                               "acceptFrom \"127.0.0.4\"\n"
                               "filterActive true\n"
                               "filterBounds x=10 y=20\n"
                               "autoReconnect true\n";
    // The part before the first interface is taken from the text just saved, so the whole project
    // can be compared without spelling out the general settings here. The changed section stands
    // between a UDP and a fresh TCP one, which puts it at index 1.
    const std::string project = fresh.substr(0, fresh.find("QDTCPPORT")) + FreshUdp + server + FreshTcp;
    ASSERT_TRUE(LoadText(Project, project));
    ASSERT_EQ(ports.Count(), 3u);
    auto* tcp = dynamic_cast<TTCPPort*>(&ports[1]);
    ASSERT_NE(tcp, nullptr);
    EXPECT_EQ(tcp->Role, TTCPPort::roleServer);
    EXPECT_EQ(tcp->Host, "127.0.0.3");
    EXPECT_EQ(tcp->MaxClients, 3);
    EXPECT_EQ(tcp->AcceptFrom, "127.0.0.4");
    EXPECT_TRUE(tcp->AutoReconnect);
    EXPECT_EQ(tcp->FilterHigh, 20);
    EXPECT_EQ(SaveText(Project), project);
}

TEST_F(PortSectionsTest, MqttInterfacesReadAndSaveBackByteForByte)
{
    ports.Add<TMQTTPort>();
    std::string fresh = SaveText(Project);
    // Unlike the serial, UDP and TCP kinds, this one reconnects by default. The clientId is empty
    // because an identity is generated only on connecting.
    const std::string freshMqtt = "QDMQTTPORT\n"
                                  "host \"127.0.0.1\"\n"
                                  "port \"1883\"\n"
                                  "clientId \"\"\n"
                                  "user \"\"\n"
                                  "passwordFile \"\"\n"
                                  "caFile \"\"\n"
                                  "mode frames\n"
                                  "topicIn \"quendar/in\"\n"
                                  "topicOut \"quendar/out\"\n"
                                  "qos 0\n"
                                  "filterActive false\n"
                                  "filterBounds x=50 y=999\n"
                                  "autoReconnect true\n";
    EXPECT_EQ(fresh.substr(fresh.find("QDMQTTPORT")), freshMqtt);

    ports.Clear();
    // Again no key has its default value. The password itself has no key: the project holds only
    // the path of its file. The two file paths are merely stored, as loading a project does not
    // connect.
    const std::string fleet = "QDMQTTPORT\n"
                              "host \"127.0.0.2\"\n"
                              "port \"8883\"\n"
                              "clientId \"panel-7\"\n"
                              "user \"anna\"\n"
                              "passwordFile \"/home/anna/.quendar-broker\"\n"
                              "caFile \"/etc/ssl/plant-ca.pem\"\n"
                              "mode values\n"
                              "topicIn \"plant/+/values\"\n"
                              "topicOut \"plant/panel7/set\"\n"
                              "qos 1\n"
                              "filterActive true\n"
                              "filterBounds x=100 y=199\n"
                              "autoReconnect false\n";
    const std::string project = fresh.substr(0, fresh.find("QDMQTTPORT")) + FreshUdp + fleet + freshMqtt;
    ASSERT_TRUE(LoadText(Project, project));
    ASSERT_EQ(ports.Count(), 3u);
    auto* mqtt = dynamic_cast<TMQTTPort*>(&ports[1]);
    ASSERT_NE(mqtt, nullptr);
    EXPECT_EQ(mqtt->Port, "8883");
    EXPECT_EQ(mqtt->ClientId, "panel-7");
    EXPECT_EQ(mqtt->PasswordFile, "/home/anna/.quendar-broker");
    // The mode is a word in the file and a constant in the interface.
    EXPECT_EQ(mqtt->Mode, TMQTTPort::modeValues);
    EXPECT_EQ(mqtt->TopicIn, "plant/+/values");
    EXPECT_EQ(mqtt->Qos, 1);
    EXPECT_FALSE(mqtt->AutoReconnect);
    EXPECT_EQ(mqtt->FilterLow, 100);
    // Compared with the input and not with a second save, so a value changed on reading is noticed
    // even if it is stable afterwards.
    EXPECT_EQ(SaveText(Project), project);
}

TEST_F(PortSectionsTest, ReplayInterfacesReadAndSaveBackByteForByte)
{
    ports.Add<TReplayPort>();
    std::string fresh = SaveText(Project);
    // The speed is a quoted text and not a number, so that a word such as "max" can be kept. This
    // kind has no autoReconnect line.
    const std::string freshReplay = "QDREPLAYPORT\n"
                                    "file \"\"\n"
                                    "speed \"1\"\n"
                                    "loop false\n"
                                    "filterActive false\n"
                                    "filterBounds x=50 y=999\n";
    EXPECT_EQ(fresh.substr(fresh.find("QDREPLAYPORT")), freshReplay);

    ports.Clear();
    // The blank in the file name shows that a quoted text is read up to its closing quote.
    const std::string replay = "QDREPLAYPORT\n"
                               "file \"/tmp/bench run.qcap\"\n"
                               "speed \"max\"\n"
                               "loop true\n"
                               "filterActive true\n"
                               "filterBounds x=60 y=70\n";
    const std::string project = fresh.substr(0, fresh.find("QDREPLAYPORT")) + replay + FreshUdp + freshReplay;
    ASSERT_TRUE(LoadText(Project, project));
    ASSERT_EQ(ports.Count(), 3u);
    auto* r = dynamic_cast<TReplayPort*>(&ports[0]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->File, "/tmp/bench run.qcap");
    // Stored just as written; turning it into a factor is left to ParseSpeed, tested below.
    EXPECT_EQ(r->Speed, "max");
    EXPECT_TRUE(r->Loop);
    EXPECT_TRUE(r->FilterActive);
    EXPECT_EQ(r->FilterHigh, 70);
    EXPECT_EQ(SaveText(Project), project);
}

TEST(ReplaySpeed, FactorsAreClampedAndAnythingElsePlaysAtOne)
{
    // Numbers are held between 0.1 and 100, so "0.01" gives 0.1, "1000" gives 100 and "-3" also
    // ends at 0.1. The 0 comes only from "max", since the limits keep a number from reaching it. A
    // text that is not a number as a whole, such as "2x", gives 1, and so do an empty text and
    // "nan", which no limit could catch by comparison.
    const struct {
        const char* Text;
        double Factor;
    } cases[] = {{"1", 1}, {"10", 10}, {"0.5", 0.5}, {"max", 0}, {"0.01", 0.1}, {"1000", 100},
                 {"", 1},  {"fast", 1}, {"2x", 1}, {"nan", 1}, {"-3", 0.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // An exact comparison of doubles is enough, as the limits and the values used here need no
        // rounding arithmetic.
        EXPECT_EQ(TReplayPort::ParseSpeed(c.Text), c.Factor);
    }
}
