#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "core/uTerm.h"
#include "ports/uUDPPort.h"
#include "project/uFileHandling.h"
#include "support/fakes.h"
#include "support/udppeer.h"
#include "support/wait.h"

namespace {

// Datagrams of frames, junk and every byte value, some with over-long frames that make the
// framing abandon the rest of the datagram (which the capture must still hold).
std::vector<std::string> MakeDatagrams(int count)
{
    std::mt19937 rng(7);
    std::vector<std::string> out;
    for (int d = 0; d < count; ++d) {
        std::string dg;
        const int parts = 1 + static_cast<int>(rng() % 30);
        for (int p = 0; p < parts; ++p) {
            switch (rng() % 4) {
            case 0:
                dg += "#" + std::to_string(50 + rng() % 900) + "F" + std::to_string(rng() % 10000) + ";";
                break;
            case 1:
                dg += "#7S" + std::string(300, 'y') + ";";
                break;
            default:
                for (int i = 0; i < 20; ++i)
                    dg += static_cast<char>(rng() % 256);
            }
        }
        out.push_back(dg);
    }
    return out;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

TEST(TermCapture, AFloodOverRealUdpIsCapturedByteForByte)
{
    const std::string dir = testing::TempDir() + "quendar-capture-" + std::to_string(::getpid()) + "/";
    std::system(("mkdir -p " + dir).c_str());
    FakeTerminalUi ui;
    TTerminal term;
    TPortList ports{term};
    FakePortUi portUi{ports};
    term.SetUi(&ui);
    Peer peer;
    auto* port = &ports.Add<TUDPPort>();
    port->LocalPort = "0";
    port->ClientPort = peer.PortText();
    TTerm tv(term);
    tv.ProjectFolder = &dir;
    tv.SetActive(true);
    tv.SetCaptureFileName("flood.bin");
    tv.SetCapturing(true);

    term.Connect();
    ASSERT_TRUE(term.Connected());
    tv.Connected = true;
    tv.StartCapture();
    ASSERT_TRUE(tv.CaptureOpen());

    const auto datagrams = MakeDatagrams(4000);
    std::string sent;
    for (const auto& d : datagrams)
        sent += d;
    // The sender keeps at most 1 MB ahead of the capture, so the socket's own buffer never
    // overflows on a loaded machine: every datagram is delivered, and every delivered byte
    // must reach the file although the screen buffers drop most of them.
    std::atomic<std::size_t> captured{0};
    std::thread sender([&] {
        std::size_t offset = 0;
        for (const auto& d : datagrams) {
            WaitFor([&] { return offset < captured.load() + (1u << 20); }, std::chrono::milliseconds(60000));
            peer.SendTo(port->Thread->Self, d);
            offset += d.size();
        }
    });
    const std::string path = dir + "flood.bin";
    // The window's connection loop: drain, about every 10 ms.
    const bool complete = WaitFor(
        [&] {
            tv.Update();
            std::error_code e;
            const auto size = std::filesystem::file_size(path, e);
            captured = e ? 0 : static_cast<std::size_t>(size);
            return captured.load() >= sent.size();
        },
        std::chrono::milliseconds(60000));
    sender.join();
    term.Disconnect();
    tv.StopCapture();
    EXPECT_TRUE(complete);
    const std::string file = ReadFile(path);
    EXPECT_EQ(file.size(), sent.size());
    EXPECT_TRUE(file == sent) << "capture differs from the bytes sent";
    EXPECT_EQ(term.Feed.CaptureLost(), 0);
    ports.Clear();
}
