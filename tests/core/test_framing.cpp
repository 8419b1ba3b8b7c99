#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/uFraming.h"

namespace {

struct Framed {
    std::string frame;
    bool trigger;
    bool operator==(const Framed&) const = default;
};

std::vector<Framed> FrameStream(const std::string& bytes)
{
    TFrameParser p;
    std::vector<Framed> out;
    for (char c : bytes)
        if (p.Feed(c) == TFrameParser::frFrame)
            out.push_back({std::string(p.Frame()), p.Trigger()});
    return out;
}

} // namespace

TEST(Framing, StreamRules)
{
    const std::string long255 = "#5S" + std::string(251, 'x') + ";";
    const std::string long256 = "#5S" + std::string(252, 'x') + ";";
    struct {
        const char* name;
        std::string bytes;
        std::vector<Framed> expected;
    } cases[] = {
        {"garbage around", "ab#5F1;cd", {{"#5F1;", true}}},
        {"hash restarts", "#5F1#6F2;", {{"#6F2;", true}}},
        {"slash suppresses trigger", "/#5F7;", {{"#5F7;", false}}},
        {"other byte triggers", "x#5F7;", {{"#5F7;", true}}},
        {"restart recomputes trigger", "#5F/#6F2;", {{"#6F2;", false}}},
        {"CR LF becomes CR", "#5SZeile\r\n;", {{"#5SZeile\r;", true}}},
        {"lone LF kept", "#5Sa\nb;", {{"#5Sa\nb;", true}}},
        {"tab dropped", "#5Sa\tb;", {{"#5Sab;", true}}},
        {"DEL and high bytes kept", "#5Sa\x7f\xe4;", {{"#5Sa\x7f\xe4;", true}}},
        {"two frames", "#1F1;#2F2;", {{"#1F1;", true}, {"#2F2;", true}}},
        {"second frame after slash-free previous", "#1F1;/#2F2;", {{"#1F1;", true}, {"#2F2;", false}}},
        {"255 characters processed", long255, {{long255, true}}},
        {"256 characters dropped", long256, {}},
        {"overflow then next frame", long256 + "#7F1;", {{"#7F1;", true}}},
        {"semicolon outside frame ignored", ";;#1F1;", {{"#1F1;", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FrameStream(c.bytes), c.expected);
    }
}

TEST(Framing, ControlCharactersDoNotCountTowardsLength)
{
    // 255 stored characters plus dropped tabs still make a valid frame.
    std::string bytes = "#5S" + std::string(251, 'x');
    bytes.insert(10, "\t\t\t\t");
    bytes += ";";
    auto frames = FrameStream(bytes);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].frame.size(), 255u);
}

TEST(Framing, DatagramRules)
{
    TFrameParser p;
    // A frame cut by the end of a datagram is dropped; the next datagram starts afresh.
    p.BeginDatagram();
    std::vector<std::string> frames;
    for (char c : std::string("#5F1;#6F"))
        if (p.Feed(c) == TFrameParser::frFrame)
            frames.emplace_back(p.Frame());
    p.BeginDatagram();
    for (char c : std::string("2;"))
        if (p.Feed(c) == TFrameParser::frFrame)
            frames.emplace_back(p.Frame());
    EXPECT_EQ(frames, std::vector<std::string>{"#5F1;"});

    // The previous datagram's last byte does not suppress the trigger of the next one.
    p.BeginDatagram();
    for (char c : std::string("/"))
        p.Feed(c);
    p.BeginDatagram();
    for (char c : std::string("#5F1;")) {
        if (p.Feed(c) == TFrameParser::frFrame) {
            EXPECT_TRUE(p.Trigger());
        }
    }

    // Growing past 255 characters reports the overflow to the datagram reader.
    p.BeginDatagram();
    bool overflow = false;
    for (char c : "#5S" + std::string(300, 'y') + ";")
        overflow = overflow || p.Feed(c) == TFrameParser::frOverflow;
    EXPECT_TRUE(overflow);
}

TEST(Framing, DroppedControlRule)
{
    EXPECT_FALSE(IsDroppedControlChar('\r', 'a'));
    EXPECT_FALSE(IsDroppedControlChar('\n', 'a'));
    EXPECT_TRUE(IsDroppedControlChar('\n', '\r'));
    EXPECT_TRUE(IsDroppedControlChar('\t', 'a'));
    EXPECT_TRUE(IsDroppedControlChar(0, 'a'));
}

TEST(Framing, RunFeedingMatchesByteFeeding)
{
    // The run feeder is the fast path of the receive threads; it must cut exactly the frames
    // the byte feeder cuts, whatever the chunking.
    const char alphabet[] = {'#', ';', '/', '\r', '\n', '\t', 'a', '5', 'F', 'S', '1', ',', '\x7f', '\xe4'};
    std::srand(12345);
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int len = std::rand() % 2000;
        for (int i = 0; i < len; ++i)
            bytes += std::rand() % 10 == 0 ? alphabet[std::rand() % sizeof alphabet] : (std::rand() % 50 == 0 ? '#' : 'x');
        if (round % 7 == 0)
            bytes += "#5S" + std::string(300, 'y') + ";#6F1;";

        std::vector<Framed> expected = FrameStream(bytes);
        TFrameParser run;
        std::vector<Framed> got;
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            const std::size_t n = std::min<std::size_t>(bytes.size() - pos, 1 + std::rand() % 300);
            EXPECT_EQ(run.FeedRun(bytes.data() + pos, n, false, [&] { got.push_back({std::string(run.Frame()), run.Trigger()}); }), n);
            pos += n;
        }
        SCOPED_TRACE(round);
        ASSERT_EQ(got, expected);

        // As one datagram: frames up to the first over-long one, and the bytes read end there.
        TFrameParser byByte, byRun;
        byByte.BeginDatagram();
        byRun.BeginDatagram();
        std::vector<std::string> a, b;
        std::size_t readByByte = bytes.size();
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto r = byByte.Feed(bytes[i]);
            if (r == TFrameParser::frFrame)
                a.emplace_back(byByte.Frame());
            if (r == TFrameParser::frOverflow) {
                readByByte = i + 1;
                break;
            }
        }
        EXPECT_EQ(byRun.FeedRun(bytes.data(), bytes.size(), true, [&] { b.emplace_back(byRun.Frame()); }), readByByte);
        EXPECT_EQ(a, b);
    }
}

TEST(Framing, ParseReadsWhatAFrameSays)
{
    using K = TFrameKind;
    const struct {
        const char* frame;
        TFrameKind kind;
        int channel;
        double number;
        const char* text;
    } cases[] = {
        // Numbers: either decimal separator, sign, exponent, blanks around the number.
        {"#5F12,3;", K::Number, 5, 12.3, ""},
        {"#5F12.3;", K::Number, 5, 12.3, ""},
        {"#5F-2,5e-1;", K::Number, 5, -0.25, ""},
        {"#5F+4;", K::Number, 5, 4, ""},
        {"#5F1E3;", K::Number, 5, 1000, ""},
        {"#5F1e-3;", K::Number, 5, 0.001, ""},
        {"#5F,5;", K::Number, 5, 0.5, ""},
        {"#5F 7,5 ;", K::Number, 5, 7.5, ""},
        {"#5F1e400;", K::Number, 5, INFINITY, ""},
        {"#5F-1e400;", K::Number, 5, -INFINITY, ""},
        {"#5F1e-400;", K::Number, 5, 0, ""},
        {"#5F0;", K::Number, 5, 0, ""},
        // Channels of one to three digits, leading zeros allowed.
        {"#1F1;", K::Number, 1, 1, ""},
        {"#007F4;", K::Number, 7, 4, ""},
        {"#999F1;", K::Number, 999, 1, ""},
        // Texts: everything between the type letter and the end, blanks and letters included.
        {"#5STest;", K::Text, 5, 0, "Test"},
        {"#5S;", K::Text, 5, 0, ""},
        {"#12S a;b ;", K::Text, 12, 0, " a;b "},
        {"#5SF1;", K::Text, 5, 0, "F1"},
        {"#5Sx\r;", K::Text, 5, 0, "x\r"},
        // Channel 0 is the console's: type letter and payload, a number left unread.
        {"#0F12,3;", K::Console, 0, 0, "F12,3"},
        {"#0Fgarbled;", K::Console, 0, 0, "Fgarbled"},
        {"#00F1;", K::Console, 0, 0, "F1"},
        {"#000SHallo;", K::Console, 0, 0, "SHallo"},
        {"#0S;", K::Console, 0, 0, "S"},
        // Empty or garbled numbers.
        {"#5F;", K::Refused, 0, 0, ""},
        {"#5F ;", K::Refused, 0, 0, ""},
        {"#5F1,2.3;", K::Refused, 0, 0, ""},
        {"#5F1.000,5;", K::Refused, 0, 0, ""},
        {"#5F12a;", K::Refused, 0, 0, ""},
        {"#5F1 000;", K::Refused, 0, 0, ""},
        {"#5Fe3;", K::Refused, 0, 0, ""},
        {"#5F1e;", K::Refused, 0, 0, ""},
        {"#5F-;", K::Refused, 0, 0, ""},
        {"#5Fnan;", K::Refused, 0, 0, ""},
        {"#5Finf;", K::Refused, 0, 0, ""},
        {"#5F0x10;", K::Refused, 0, 0, ""},
        // Channels out of range or not plain digits.
        {"#1000F1;", K::Refused, 0, 0, ""},
        {"#0000SHallo;", K::Refused, 0, 0, ""},
        {"#-5F1;", K::Refused, 0, 0, ""},
        {"#+5F1;", K::Refused, 0, 0, ""},
        {"# 5F1;", K::Refused, 0, 0, ""},
        {"#F1;", K::Refused, 0, 0, ""},
        {"#FF1;", K::Refused, 0, 0, ""},
        // Unknown kinds: only upper-case "F" and "S" close a channel.
        {"#5f1;", K::Refused, 0, 0, ""},
        {"#5s1;", K::Refused, 0, 0, ""},
        {"#5X1;", K::Refused, 0, 0, ""},
        {"#5;", K::Refused, 0, 0, ""},
        // Not a whole frame.
        {"", K::Refused, 0, 0, ""},
        {"#", K::Refused, 0, 0, ""},
        {";", K::Refused, 0, 0, ""},
        {"#;", K::Refused, 0, 0, ""},
        {"#5F1", K::Refused, 0, 0, ""},
        {"5F1;", K::Refused, 0, 0, ""},
        {" #5F1;", K::Refused, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const TParsedFrame p = ParseFrame(c.frame);
        ASSERT_EQ(p.Kind, c.kind);
        if (c.kind == K::Refused)
            continue;
        EXPECT_EQ(p.Channel, c.channel);
        if (c.kind == K::Number)
            EXPECT_EQ(p.Number, c.number);
        else
            EXPECT_EQ(p.Text, c.text);
    }
}

TEST(Framing, ParsedTextsPointIntoTheFrame)
{
    // No copy per frame: the texts are views of the bytes the framing holds.
    const std::string frame = "#5STest;";
    EXPECT_EQ(ParseFrame(frame).Text.data(), frame.data() + 3);
    EXPECT_EQ(ParseFrame("#0STest;").Text, "STest");
}
