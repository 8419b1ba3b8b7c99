#include <gtest/gtest.h>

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
    for (char c : std::string("#5F1;"))
        if (p.Feed(c) == TFrameParser::frFrame)
            EXPECT_TRUE(p.Trigger());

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
