#pragma once
// Shared pieces of the ingestion drivers: an instrument on every channel that counts what
// reaches it, and frame texts.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/uCommandQueue.h"
#include "core/uElementBase.h"
#include "core/uTerminal.h"
#include "expr/uValueText.h"
#include "tests/support/fakes.h"

// One plain "#n" numeric input per channel, as the compile pass leaves it; counts deliveries.
class CountingInstrument : public TElementBase {
public:
    explicit CountingInstrument(std::atomic<long>& counter) : TElementBase(ioNumericInput), Counter(counter) {}
    void SetValue(double v) override
    {
        TElementBase::SetValue(v);
        Counter.fetch_add(1, std::memory_order_relaxed);
    }
    std::atomic<long>& Counter;
};

// A panel of 999 such instruments, compiled as the run page compiles them.
struct CountingPanel : OwningDirectory {
    explicit CountingPanel(TTerminal& terminal) : Terminal(terminal)
    {
        for (int ch = 1; ch < ChannelCount; ++ch) {
            auto e = std::make_unique<CountingInstrument>(Delivered);
            e->Source = "#" + std::to_string(ch);
            Elements.push_back(std::move(e));
        }
        terminal.SetDirectory(this);
        CompileAll(terminal);
    }
    ~CountingPanel() override { Terminal.SetDirectory(nullptr); }
    TTerminal& Terminal;
    std::atomic<long> Delivered{0};
};

// Frame i of a run: channels 1..999 in turn, varied numbers.
inline std::string FrameText(long i)
{
    bool valid;
    return "#" + std::to_string(1 + i % 999) + "F" + FloatToTextCheck(static_cast<double>(i % 100000) * 0.125 - 17.5, valid) + ";";
}

// count chunks of perChunk consecutive frames each (datagrams, stream writes).
inline std::vector<std::string> MakeChunks(long count, int perChunk)
{
    std::vector<std::string> out;
    long frame = 0;
    for (long c = 0; c < count; ++c) {
        std::string chunk;
        for (int i = 0; i < perChunk; ++i)
            chunk += FrameText(frame++);
        out.push_back(std::move(chunk));
    }
    return out;
}

inline double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Frames handled per second between the first and the last arrival.
struct Rate {
    long frames = 0;
    double seconds = 0;
    double PerSecond() const { return seconds > 0 ? frames / seconds : 0; }
};

// Waits until total frames reached the panel, or nothing more came for quietMs (the rest was
// lost); the rate between the first and the last arrival.
inline Rate Collect(CountingPanel& panel, long total, int quietMs = 500)
{
    Rate r;
    auto first = std::chrono::steady_clock::now(), last = first, lastChange = first;
    long seen = 0;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto now = std::chrono::steady_clock::now();
        const long delivered = panel.Delivered.load();
        if (delivered != seen) {
            if (seen == 0)
                first = now;
            seen = delivered;
            last = lastChange = now;
        }
        if (seen >= total || now - lastChange > std::chrono::milliseconds(quietMs))
            break;
    }
    r.frames = panel.Delivered.load();
    r.seconds = Seconds(last - first);
    return r;
}
