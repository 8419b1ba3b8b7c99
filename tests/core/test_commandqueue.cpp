/*
 * Compiles the channel expressions of instruments and feeds frames into a terminal, checking who
 * is reached and with what value. Add puts an element into the directory, CompileAll turns each
 * source into a program and enters the element in the trigger or output list of its channels, and
 * Receive hands over one frame. In these tests Receive returns true just where an instrument was
 * reached. The channel lists hold plain pointers to elements the directory owns, and a changed
 * Source takes effect only with the next CompileAll while disconnected.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/uCommandQueue.h"
#include "core/uElementBase.h"
#include "core/uTerminal.h"
#include "support/fakes.h"

namespace {

class CommandQueue : public ::testing::Test {
protected:
    CommandQueue() { Term.SetDirectory(&Directory); }
    // This body runs before the members go, so the elements are still alive for hiding their
    // states. The directory pointer is cleared last because Directory is destroyed before Term,
    // which would otherwise be left pointing at it.
    ~CommandQueue() override
    {
        Term.Disconnect();
        HideAllCompileStates(Term);
        Term.CompileStateWanted = false;
        Term.SetDirectory(nullptr);
    }

    template <class T = TElementBase>
    T& Add(int ioType, const std::string& source)
    {
        auto e = std::make_unique<T>(ioType);
        e->Source = source;
        // Set for the invalid type 0 as well. Elements with this flag cleared stay out of
        // Term.InputList.
        e->IsInput = ioType != ioOutput;
        // Taken before the move: only the pointer changes hands, so the reference stays valid
        // until the element is erased from the directory.
        T& ref = *e;
        Directory.Elements.push_back(std::move(e));
        return ref;
    }

    bool Receive(std::string_view frame, bool trigger = true) { return Term.ProcessCommand(frame, nullptr, trigger); }

    // The channels whose trigger or output list holds the element, once per entry.
    std::vector<int> TriggerChannels(const TElementBase& e)
    {
        // The numbers come out ascending, and a double entry would repeat one, so comparing with
        // {3, 4} also rules out duplicates.
        std::vector<int> channels;
        for (int ch = 0; ch < ChannelCount; ++ch)
            for (TElementBase* p : Term.Channel(ch).triggerList)
                if (p == &e)
                    channels.push_back(ch);
        return channels;
    }
    std::vector<int> OutputChannels(const TElementBase& e)
    {
        std::vector<int> channels;
        for (int ch = 0; ch < ChannelCount; ++ch)
            for (TElementBase* p : Term.Channel(ch).outputList)
                if (p == &e)
                    channels.push_back(ch);
        return channels;
    }

    // Declared before the directory: instruments leave the channel lists when destroyed.
    TTerminal Term;
    OwningDirectory Directory;
};

TEST_F(CommandQueue, ChannelNamedTwiceIsEnteredOnce)
{
    // Channel 4 has no value yet and reads as 0: 2+2*0 gives 2. After the second frame it is
    // 2+2*2.5, which gives 7.
    auto& e = Add(ioNumericInput, "#3+#3*#4");
    CompileAll(Term);
    EXPECT_TRUE(e.CompiledOk);
    EXPECT_EQ(TriggerChannels(e), (std::vector<int>{3, 4}));
    EXPECT_TRUE(Receive("#3F2;"));
    EXPECT_TRUE(e.Dirty);
    EXPECT_EQ(e.Value(), 2.0);
    EXPECT_TRUE(Receive("#4F2,5;"));
    EXPECT_EQ(e.Value(), 7.0);
}

// Both instruments sit in the same trigger list; the frame's type letter decides which of them
// takes it.
TEST_F(CommandQueue, NumbersReachNumericInputsAndTextsReachTextInputs)
{
    auto& display = Add(ioNumericInput, "#5");
    auto& label = Add(ioTextInput, "#5");
    CompileAll(Term);
    ASSERT_TRUE(display.CompiledOk && label.CompiledOk);
    EXPECT_EQ(Term.Channel(5).triggerList.Count(), 2u);
    EXPECT_EQ(Term.Channel(5).triggerList[0], &display); // registration order

    EXPECT_TRUE(Receive("#5F12,3;"));
    EXPECT_TRUE(display.Dirty);
    EXPECT_EQ(display.Value(), 12.3);
    EXPECT_FALSE(label.Dirty);

    // Dirty stays set until someone clears it, so it is reset here to show that the text frame
    // leaves the number display alone.
    display.Dirty = false;
    EXPECT_TRUE(Receive("#5SHallo Welt;"));
    EXPECT_TRUE(label.Dirty);
    EXPECT_EQ(label.TextValue(), "Hallo Welt");
    EXPECT_FALSE(label.ValueIsNumeric());
    EXPECT_FALSE(display.Dirty);
    EXPECT_EQ(display.Value(), 12.3);
}

// A text can be passed on as it is, but "#7*2" needs a number to calculate with. ComputedForward
// marks that case, and the text "abc" then leaves the element untouched.
TEST_F(CommandQueue, InOutPassesTextsOnlyForAPlainChannel)
{
    auto& plain = Add(ioInOut, "#7");
    auto& computed = Add(ioInOut, "#7*2");
    CompileAll(Term);
    ASSERT_TRUE(plain.CompiledOk && computed.CompiledOk);
    EXPECT_FALSE(plain.ComputedForward);
    EXPECT_TRUE(computed.ComputedForward);

    EXPECT_TRUE(Receive("#7F3;"));
    EXPECT_EQ(plain.Value(), 3.0);
    EXPECT_EQ(computed.Value(), 6.0);

    plain.Dirty = false;
    computed.Dirty = false;
    EXPECT_TRUE(Receive("#7Sabc;"));
    EXPECT_TRUE(plain.Dirty);
    EXPECT_EQ(plain.TextValue(), "abc");
    EXPECT_FALSE(computed.Dirty);
}

// An output needs exactly one target channel. "#20" gives that, while "#20+1" is an expression
// without a target, so it fails and OutChannel stays 0.
TEST_F(CommandQueue, OutputWritesOneChannelAndReadsNone)
{
    auto& good = Add(ioOutput, "#20");
    auto& bad = Add(ioOutput, "#20+1");
    CompileAll(Term);
    EXPECT_TRUE(good.CompiledOk);
    EXPECT_EQ(good.OutChannel, 20);
    EXPECT_EQ(good.Channels.Count(), 0u);
    EXPECT_EQ(OutputChannels(good), (std::vector<int>{20}));
    EXPECT_TRUE(TriggerChannels(good).empty());

    EXPECT_FALSE(bad.CompiledOk);
    EXPECT_EQ(bad.OutChannel, 0);
    EXPECT_EQ(bad.Channels.Count(), 0u);
    EXPECT_TRUE(OutputChannels(bad).empty());

    // The output is in the output list of channel 20 but not in its trigger list, so an incoming
    // frame finds nobody to update.
    EXPECT_FALSE(Receive("#20F1;"));
    EXPECT_FALSE(good.Dirty);
}

TEST_F(CommandQueue, FailedCompileLeavesTheInstrumentOutOfEveryList)
{
    struct {
        int ioType;
        const char* source;
        // True for blank sources only, which separates "nothing entered" from "entered but wrong";
        // both end with CompiledOk false.
        bool sourceEmpty;
    } cases[] = {
        {ioNumericInput, "#5+", false},
        {ioNumericInput, "#5+'x'", false},
        {ioNumericInput, "#5=1", false},
        {ioNumericInput, "   ", true},
        {ioTextInput, "#5+1", false}, // more than one token
        {ioTextInput, "5", false},
        {ioTextInput, "(#5)", false},
        {ioTextInput, "#", false},
        {ioTextInput, "", true},
        {ioInOut, "max(#5)+", false},
        {ioInOut, "#5#6", false},
        {ioOutput, "#5 #6", false},
        {ioOutput, "#5000", false},
        {0, "#5", false}, // no such type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " type " + std::to_string(c.ioType));
        // Destroys the element of the previous case, which leaves the channel lists as it goes, so
        // each case starts with empty ones.
        Directory.Elements.clear();
        auto& e = Add(c.ioType, c.source);
        e.CompiledOk = true; // from an earlier compile
        CompileAll(Term);
        EXPECT_FALSE(e.CompiledOk);
        EXPECT_EQ(e.SourceEmpty, c.sourceEmpty);
        EXPECT_TRUE(e.Program.empty());
        EXPECT_TRUE(TriggerChannels(e).empty());
        EXPECT_TRUE(OutputChannels(e).empty());
        EXPECT_EQ(e.OutChannel, 0);
        // Dispatched directly it still does nothing.
        Calculate(Term, &e);
        UpdateText(Term, &e);
        EXPECT_FALSE(e.Dirty);
    }
}

// Compiling again must take the element out of channel 1 before entering it in channel 2, or
// frames for the old channel would still reach it. The new program turns 6 into 6*10 = 60.
TEST_F(CommandQueue, RecompileFollowsAChangedExpression)
{
    auto& e = Add(ioNumericInput, "#1");
    CompileAll(Term);
    ASSERT_EQ(TriggerChannels(e), (std::vector<int>{1}));
    e.Source = "#2*10";
    CompileAll(Term);
    EXPECT_EQ(TriggerChannels(e), (std::vector<int>{2}));
    EXPECT_FALSE(Receive("#1F5;"));
    EXPECT_FALSE(e.Dirty);
    EXPECT_TRUE(Receive("#2F6;"));
    EXPECT_EQ(e.Value(), 60.0);

    // A change that no longer compiles takes the old program with it.
    e.Source = "#2*";
    CompileAll(Term);
    EXPECT_FALSE(e.CompiledOk);
    EXPECT_TRUE(e.Program.empty());
    EXPECT_TRUE(TriggerChannels(e).empty());
}

TEST_F(CommandQueue, FailedLexOfInOutDropsItsOldProgram)
{
    auto& e = Add(ioInOut, "#1*2");
    CompileAll(Term);
    // Two operands and the multiplication make three entries, so there is a program to drop in the
    // next step.
    ASSERT_EQ(e.Program.size(), 3u);
    e.Source = "#1*x";
    CompileAll(Term);
    EXPECT_FALSE(e.CompiledOk);
    // The tokens it referred to are freed; nothing may point at them any more.
    EXPECT_TRUE(e.Program.empty());
}

// Channel values belong to the terminal, not to the program. The 5 in channel 2 arrives in the
// first connection, and after the recompile the frame for channel 1 gives 1+5 = 6.
TEST_F(CommandQueue, ValuesSurviveDisconnectAndRecompile)
{
    auto& e = Add(ioNumericInput, "#1+#2");
    CompileAll(Term);
    Term.Connect();
    ASSERT_TRUE(Term.Connected());
    EXPECT_TRUE(Receive("#2F5;"));
    Term.Disconnect();
    CompileAll(Term);
    Term.Connect();
    EXPECT_TRUE(Receive("#1F1;"));
    EXPECT_EQ(e.Value(), 6.0);
}

// While connected, CompileAll leaves programs and lists as they are, so the element goes on
// following channel 1 although its source already says "#2". The call after Disconnect picks up
// the change.
TEST_F(CommandQueue, NoCompileWhileConnected)
{
    auto& e = Add(ioNumericInput, "#1");
    CompileAll(Term);
    Term.Connect();
    ASSERT_TRUE(Term.Connected());
    e.Source = "#2";
    CompileAll(Term);
    EXPECT_EQ(TriggerChannels(e), (std::vector<int>{1}));
    EXPECT_TRUE(Receive("#1F4;"));
    EXPECT_EQ(e.Value(), 4.0);
    Term.Disconnect();
    CompileAll(Term);
    EXPECT_EQ(TriggerChannels(e), (std::vector<int>{2}));
}

// With trigger false the channel stores its content but no instrument is updated and the result is
// false. Number and text are kept side by side: the value is still 5 after the text "x" arrived.
TEST_F(CommandQueue, FrameWithoutTriggerOnlyStores)
{
    auto& e = Add(ioNumericInput, "#1+1");
    auto& label = Add(ioTextInput, "#1");
    CompileAll(Term);
    EXPECT_FALSE(Receive("#1F5;", false));
    EXPECT_FALSE(Receive("#1Sx;", false));
    EXPECT_EQ(Term.ChannelValue(1), 5.0);
    EXPECT_EQ(Term.ChannelText(1), "x");
    EXPECT_FALSE(e.Dirty);
    EXPECT_FALSE(label.Dirty);
    EXPECT_FALSE(Receive("#2F1;")); // nobody reads channel 2
    EXPECT_TRUE(Receive("#1F1;"));
    // Calculated from the newest value, 1+1, not from the 5 stored earlier without a trigger.
    EXPECT_EQ(e.Value(), 2.0);
}

// The second CompileAll must leave the same lists as the first; appending would give {1, 1} and an
// InputList of four.
TEST_F(CommandQueue, ListsAreRebuiltNotAppended)
{
    auto& a = Add(ioNumericInput, "#1");
    auto& out = Add(ioOutput, "#1");
    auto& b = Add(ioNumericInput, "#2");
    // Overrides what Add set, so b is left out of InputList even though its type is an input. The
    // remaining entries keep directory order.
    b.IsInput = false;
    auto& c = Add(ioTextInput, "#1");
    CompileAll(Term);
    CompileAll(Term);
    EXPECT_EQ(TriggerChannels(a), (std::vector<int>{1}));
    EXPECT_EQ(OutputChannels(out), (std::vector<int>{1}));
    ASSERT_EQ(Term.InputList.Count(), 2u);
    EXPECT_EQ(Term.InputList[0], &a);
    EXPECT_EQ(Term.InputList[1], &c);
}

// Records what the compile-state display does to it.
class TRecordingElement : public TElementBase {
public:
    using TElementBase::TElementBase;
    // Each entry ends in a blank, so several calls on one element read as a sequence, such as
    // "show visible ".
    void ShowCompileState() override { Log += "show "; }
    void HideCompileState() override { Log += "hide "; }
    void SetShownInRun(bool visible) override { Log += visible ? "visible " : "invisible "; }
    std::string Log;
};

TEST_F(CommandQueue, CompileStatesAndHiddenInstruments)
{
    auto& plain = Add<TRecordingElement>(ioNumericInput, "#1");
    auto& hidden = Add<TRecordingElement>(ioInOut, "#1");
    hidden.HiddenInRun = true;
    auto& hiddenPart = Add<TRecordingElement>(ioOutput, "#1");
    hiddenPart.HiddenInRun = true;
    hiddenPart.IsSubElement = true;
    // Joins the three logs in the order plain, hidden, hiddenPart. An empty log leaves its place
    // blank, so "| | " means that no element was called.
    auto logs = [&] { return plain.Log + "| " + hidden.Log + "| " + hiddenPart.Log; };
    auto clearLogs = [&] { plain.Log = hidden.Log = hiddenPart.Log = ""; };

    Term.CompileStateWanted = false;
    ShowAllCompileStates(Term, false);
    EXPECT_EQ(logs(), "| | ");

    Term.CompileStateWanted = true;
    // With true as the second argument nothing is shown, even though compile states are wanted.
    ShowAllCompileStates(Term, true);
    EXPECT_EQ(logs(), "| | ");

    ShowAllCompileStates(Term, false);
    // A hidden instrument is made visible so its state can be seen. The sub-element is hidden in
    // run too, but gets no visibility call of its own.
    EXPECT_EQ(logs(), "show | show visible | show ");
    clearLogs();
    HideAllCompileStates(Term);
    EXPECT_EQ(logs(), "hide | hide invisible | hide ");
    clearLogs();
    // Nothing is shown any more, so a second hide must not reach the elements again.
    HideAllCompileStates(Term);
    EXPECT_EQ(logs(), "| | ");

    // Connecting hides a shown state, and while connected it is not shown.
    ShowAllCompileStates(Term, false);
    clearLogs();
    Term.Connect();
    EXPECT_EQ(logs(), "hide | hide invisible | hide ");
    clearLogs();
    ShowAllCompileStates(Term, false);
    EXPECT_EQ(logs(), "| | ");
}

} // namespace
