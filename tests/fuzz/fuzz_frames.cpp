// Random and mutated byte streams through the framing and ProcessCommand, as a serial line
// (byte by byte and in runs) and as datagrams deliver them, with compiled instruments on the
// channels so that numbers reach the interpreter and texts the text instruments.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/uCommandQueue.h"
#include "core/uFraming.h"
#include "core/uTerminal.h"
#include "fuzz/fuzzsupport.h"
#include "support/fakes.h"

namespace {

// Valid traffic the mutator starts from.
const char* const Streams[] = {
    "#5F12,3;#6F-2.5e-1;#5SHallo;",
    "/#7F1E3;x#0SKonsole\\n;#999F0.001;",
    "#5F1;#5F2;#5F3;#6F1,5;#7SText mit Leerzeichen;",
    "#0F12;#0SA;#001F4;#12F99999999999999999;",
    "#5S;#5F;#;##5F1;;#7F-0;",
};

// Bytes the framing and the command parser treat specially, weighted towards them.
const char Alphabet[] = "#;#;/F S 0123456789.,eE+-\r\n\t\x01\x7f\xe4\xff";

class FuzzFrames : public ::testing::Test {
protected:
    FuzzFrames()
    {
        Term.SetDirectory(&Directory);
        Term.SetConsole(&Console);
        Sum = &Add(ioNumericInput, "#5*2+#6");
        Add(ioNumericInput, "if(#5>1;1/#6;sqrt(#7))");
        Add(ioNumericInput, "max(#5;#6;#999)^#6");
        Label = &Add(ioTextInput, "#7");
        Add(ioInOut, "#5");
        Add(ioInOut, "#6*3");
        CompileAll(Term);
    }
    ~FuzzFrames() override
    {
        Term.Disconnect();
        Term.SetDirectory(nullptr);
    }

    TElementBase& Add(int ioType, const std::string& source)
    {
        auto e = std::make_unique<TElementBase>(ioType);
        e->Source = source;
        e->IsInput = true;
        Directory.Elements.push_back(std::move(e));
        return *Directory.Elements.back();
    }

    std::string Random(TFuzzRun& run)
    {
        std::string s(run.Pick(600), ' ');
        for (char& c : s)
            c = run.Pick(4) == 0 ? static_cast<char>(run.Pick(256)) : Alphabet[run.Pick(sizeof Alphabet - 1)];
        return s;
    }

    // The frames and trigger flags of a stream fed byte by byte, then fed in runs: both must
    // cut out the same frames, and every frame goes to ProcessCommand.
    void Stream(const std::string& bytes, TFuzzRun& run)
    {
        std::vector<std::pair<std::string, bool>> single, runs;
        TFrameParser byByte;
        for (char c : bytes)
            if (byByte.Feed(c) == TFrameParser::frFrame) {
                single.emplace_back(byByte.Frame(), byByte.Trigger());
                Term.ProcessCommand(byByte.Frame(), nullptr, byByte.Trigger());
            }
        TFrameParser inRuns;
        std::size_t i = 0;
        while (i < bytes.size()) {
            const std::size_t n = std::min(bytes.size() - i, 1 + run.Pick(64));
            i += inRuns.FeedRun(bytes.data() + i, n, false, [&] { runs.emplace_back(inRuns.Frame(), inRuns.Trigger()); });
        }
        ASSERT_EQ(single, runs) << run.Describe();
    }

    // The same bytes as datagrams of random sizes.
    void Datagrams(const std::string& bytes, TFuzzRun& run)
    {
        TFrameParser p;
        std::size_t i = 0;
        while (i < bytes.size()) {
            const std::size_t n = std::min(bytes.size() - i, 1 + run.Pick(300));
            p.BeginDatagram();
            p.FeedRun(bytes.data() + i, n, true, [&] { Term.ProcessCommand(p.Frame(), nullptr, p.Trigger()); });
            i += n;
        }
    }

    // After anything, a valid frame is read and computed as always.
    void ValidFrameStillWorks(TFuzzRun& run)
    {
        TFrameParser p;
        const std::string frames = "garbage#6F1;#5F12.5;#7SOK;";
        p.FeedRun(frames.data(), frames.size(), false, [&] { Term.ProcessCommand(p.Frame(), nullptr, p.Trigger()); });
        ASSERT_EQ(Term.ChannelValue(5), 12.5) << run.Describe();
        ASSERT_EQ(Sum->Value(), 26.0) << run.Describe();
        ASSERT_EQ(Label->TextValue(), "OK") << run.Describe();
    }

    TTerminal Term;
    FakeConsole Console;
    OwningDirectory Directory;
    TElementBase* Sum = nullptr;
    TElementBase* Label = nullptr;
};

} // namespace

TEST_F(FuzzFrames, RandomAndMutatedStreams)
{
    const std::vector<uint32_t> seeds = FuzzSeeds("frames", {20261215});
    for (const uint32_t seed : seeds) {
        TFuzzRun run("frames", seed, 20000 / static_cast<int>(seeds.size()));
        TMutator mutator(run);
        for (int i = 0; i < run.Count; ++i) {
            std::string bytes = i % 2 ? Random(run) : mutator.Mutate(Streams[run.Pick(std::size(Streams))]);
            run.Begin(i, bytes);
            Stream(bytes, run);
            Datagrams(bytes, run);
            if (i % 64 == 0)
                ValidFrameStillWorks(run);
            run.End();
            if (HasFatalFailure())
                return;
        }
        ValidFrameStillWorks(run);
    }
}
