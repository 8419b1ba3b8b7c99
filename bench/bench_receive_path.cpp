// Frames per second through the whole receive path (framing, ProcessCommand, Calculate,
// SetValue) for 1000 channels with one instrument "#n*2+1" each, against a bare loop that
// only frames the same bytes and parses their numbers. Prints both rates and their ratio.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/uCommandQueue.h"
#include "core/uElementBase.h"
#include "tests/support/fakes.h"
#include "core/uFraming.h"
#include "core/uTerminal.h"
#include "expr/uValueText.h"

namespace {

constexpr int FramesInStream = 10000;

// Channels 1-999 in turn (channel 0 is the console), numbers with either decimal separator.
std::string MakeStream()
{
    // The fixed seed makes the generator start alike on each run, so rates from two runs of the
    // same build are measured on the same bytes.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> whole(-9999, 99999);
    std::uniform_int_distribution<int> fraction(0, 999);
    std::string s;
    char frame[64];
    for (int i = 0; i < FramesInStream; ++i) {
        // With 1000 channels the remainder runs over 0 to 998, so frame 0 goes to channel 1, frame
        // 998 to channel 999 and frame 999 back to channel 1.
        const int channel = 1 + i % (ChannelCount - 1);
        // Even frames get a point and odd ones a comma, which makes both parsers meet both
        // separators. The fraction is not zero-padded, so 5 is sent as ".5" and frame lengths
        // vary.
        std::snprintf(frame, sizeof frame, "#%dF%d%c%d;", channel, whole(rng), i % 2 ? ',' : '.', fraction(rng));
        s += frame;
    }
    return s;
}

struct TSetup {
    TSetup()
    {
        Term.SetDirectory(&Instruments);
        for (int ch = 0; ch < ChannelCount; ++ch) {
            auto e = std::make_unique<TElementBase>(ioNumericInput);
            char source[16];
            // Channel 5 gets the source "#5*2+1", so a received 3 should evaluate to 7. Channel 0
            // gets an instrument too, although the stream never addresses it.
            std::snprintf(source, sizeof source, "#%d*2+1", ch);
            e->Source = source;
            e->IsInput = true;
            Instruments.Elements.push_back(std::move(e));
        }
        // Compiling waits until the directory is set and the last element is in it, so one pass
        // covers the full set.
        CompileAll(Term);
        for (auto& e : Instruments.Elements)
            if (!e->CompiledOk)
                std::fprintf(stderr, "instrument \"%s\" did not compile\n", e->Source.c_str());
    }
    TTerminal Term;
    OwningDirectory Instruments;
    const std::string Stream = MakeStream();
};

TSetup& Setup()
{
    // Built on the first call and shared by both benchmarks. Each calls Setup() ahead of its timed
    // loop, which keeps compiling and stream building out of the rates.
    static TSetup setup;
    return setup;
}

void BareFramingAndNumberParse(benchmark::State& state)
{
    const std::string& stream = Setup().Stream;
    TFrameParser framing;
    double sum = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        // The same run feeder the receive threads use.
        framing.FeedRun(stream.data(), stream.size(), false, [&] {
            const std::string_view frame = framing.Frame();
            // The channel has one to three digits, so the type letter sits at index 2, 3 or 4. For
            // "#12F3.5;" the search stops at 3, and the substring below starts at 4 with length 8
            // - 3 - 2 = 3, giving "3.5" without the closing semicolon.
            std::size_t typePos = 2;
            while (typePos < 5 && frame[typePos] != 'F')
                ++typePos;
            bool valid = false;
            sum += StrToFloatCheck(frame.substr(typePos + 1, frame.size() - typePos - 2), valid);
            ++frames;
        });
        // Without this use of the sum the compiler could drop the number parsing, and the baseline
        // would measure framing alone.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(frames);
}

void ReceivePath(benchmark::State& state)
{
    TSetup& setup = Setup();
    TFrameParser framing;
    int64_t frames = 0;
    int64_t forwarded = 0;
    for (auto _ : state) {
        framing.FeedRun(setup.Stream.data(), setup.Stream.size(), false, [&] {
            // The results are added up and compared with the frame count after the timed loop, so
            // the check costs one addition per frame instead of a branch and a message inside the
            // measurement.
            forwarded += setup.Term.ProcessCommand(framing.Frame(), nullptr, framing.Trigger());
            ++frames;
        });
    }
    if (forwarded != frames)
        state.SkipWithError("a frame reached no instrument");
    state.SetItemsProcessed(frames);
}

// Several repetitions are needed for the library to form a median, which is the aggregate that the
// reporter below picks out.
BENCHMARK(BareFramingAndNumberParse)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(ReceivePath)->Repetitions(5)->DisplayAggregatesOnly(true);

// Keeps the median frame rate of each benchmark.
class TRateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto it = run.counters.find("items_per_second");
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && it != run.counters.end())
                Rates[run.run_name.function_name] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Rates;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TRateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Indexing the map yields 0.0 for a benchmark that left no median, for example one excluded by
    // a command-line filter. The test below then ends with status 1 before the ratio could divide
    // by zero.
    const double bare = reporter.Rates["BareFramingAndNumberParse"];
    const double full = reporter.Rates["ReceivePath"];
    if (bare <= 0.0 || full <= 0.0)
        return 1;
    std::printf("\nbare framing + number parse: %12.0f frames/s\n", bare);
    std::printf("receive path (1000 instruments): %8.0f frames/s\n", full);
    std::printf("ratio receive path / bare: %.3f (target >= 0.333; >= 5000000 frames/s)\n", full / bare);
    return 0;
}
