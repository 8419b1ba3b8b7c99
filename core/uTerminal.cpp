/*
 * Routes instrument traffic between interfaces, a channel table and the instruments on the sheets.
 * A received frame is parsed, then stored in its channel under Lock, and the instruments on that
 * channel's trigger list are calculated or given the text. Outgoing frames pass through the same
 * Lock. Raw bytes take a separate path through the feed, which has its own mutex, into display
 * buffers and a capture queue. Connect and Disconnect bring interfaces, instruments, clock and
 * window up and down in a fixed order, and in between the window's timer drives
 * ConnectionLoopStep.
 */
#include "core/uTerminal.h"

#include <algorithm>
#include <utility>

#include "core/uElementBase.h"
#include "expr/uValueText.h"

namespace {
// Per thread by nature: whether this thread is inside ProcessCommand and so holds the lock.
thread_local bool InDispatch = false;

// Marks the calling thread as dispatching for the life of one ProcessCommand.
struct TDispatchMark {
    TDispatchMark() { InDispatch = true; }
    // Runs on every way out of the dispatch, an exception included, so the flag cannot outlast the
    // lock.
    ~TDispatchMark() { InDispatch = false; }
};
} // namespace

// Needs no lock, because each thread sees only its own flag. The flag is shared by all terminals,
// so the answer is not tied to one of them.
bool TTerminal::InsideProcessCommand()
{
    return InDispatch;
}

void TTerminalFeed::WriteRead(const TFrameSource* from, const TFeedFrames& frames, const char* bytes, std::size_t shown,
                              std::size_t received, char mark)
{
    std::lock_guard<std::mutex> guard(Exclusion);
    if (!Accepts(from))
        return;
    if (Shown) {
        // One exclusion for the read's frames; under a flood most of them would only pass
        // through the unread last slot.
        Frames.Write(frames.Size(), [&](std::size_t i) { return std::pair(frames.Frame(i), frames.WasForwarded(i)); });
        Chars.Write(bytes, shown);
        if (mark)
            Chars.Write(mark);
    }
    if (Capturing) {
        // Captured never grows past CaptureBound, so this subtraction cannot wrap. With 10 bytes
        // of room and 64 received, the first 10 are queued and Lost grows by 54.
        const std::size_t room = CaptureBound - Captured.size();
        const std::size_t n = received < room ? received : room;
        Captured.insert(Captured.end(), bytes, bytes + n);
        Lost += static_cast<long long>(received - n);
    }
}

void TTerminalFeed::SetSource(const TFrameSource* port)
{
    std::lock_guard<std::mutex> guard(Exclusion);
    FeedSource = port;
    // A null source leaves the buffers and BufferedFrom alone. Going from A to none and back to A
    // keeps the waiting bytes, while going from A to none to B empties them.
    if (port && port != BufferedFrom) {
        Chars.Discard();
        Frames.Discard();
        BufferedFrom = port;
    }
}

void TTerminalFeed::Forget(const TFrameSource* port)
{
    std::lock_guard<std::mutex> guard(Exclusion);
    if (FeedSource == port)
        FeedSource = nullptr;
    // Interfaces are told apart by address only. Without this reset, a new interface created at
    // the old address would pass for the previous one and inherit its bytes. The next real source
    // now differs from null and empties the buffers.
    if (BufferedFrom == port)
        BufferedFrom = nullptr;
}

const TFrameSource* TTerminalFeed::Source() const
{
    std::lock_guard<std::mutex> guard(Exclusion);
    return FeedSource;
}

// Stops or allows later writes only; what is already buffered stays until it is read or discarded.
void TTerminalFeed::SetShown(bool shown)
{
    std::lock_guard<std::mutex> guard(Exclusion);
    Shown = shown;
}

void TTerminalFeed::SetCapturing(bool capturing)
{
    std::lock_guard<std::mutex> guard(Exclusion);
    Capturing = capturing;
}

void TTerminalFeed::DiscardShown()
{
    std::lock_guard<std::mutex> guard(Exclusion);
    Chars.Discard();
    Frames.Discard();
}

void TTerminalFeed::TakeCaptured(std::vector<char>& out)
{
    // Cleared before the lock is taken, and the swap only exchanges pointers, so receive threads
    // are held up briefly however much was captured.
    out.clear();
    std::lock_guard<std::mutex> guard(Exclusion);
    out.swap(Captured);
}

// A running total over the feed's life: neither taking the queue nor restarting the capture resets
// it.
long long TTerminalFeed::CaptureLost() const
{
    std::lock_guard<std::mutex> guard(Exclusion);
    return Lost;
}

namespace {
// The interfaces of a terminal that has none: connecting succeeds, sending reaches nobody.
class TNoInterfaces final : public IInterfaces {
public:
    bool ConnectAll() override { return true; }
    void DisconnectAll() override {}
    void StartAll() override {}
    void HideLamps() override {}
    void TendLines() override {}
    // Answering true would make ConnectionLoopStep disconnect on its first pass.
    bool AnyFailed() override { return false; }
    bool SendAll(int, std::string_view) override { return false; }
    void SelectTerminalPort(int) override {}
};
} // namespace

// NoInterfaces is declared before Interfaces and so initialised first; swapping the two members
// would read the pointer too early.
TTerminal::TTerminal() : NoInterfaces(std::make_unique<TNoInterfaces>()), Interfaces(NoInterfaces.get())
{
    Interpreter.Channels = this;
}

void TTerminal::AttachInterfaces(IInterfaces* interfaces) { Interfaces = interfaces ? interfaces : NoInterfaces.get(); }

TTerminal::~TTerminal()
{
    for (TElementBase* e : Adopted)
        e->Orphan();
}

void TTerminal::ForEachElement(const std::function<void(TElementBase&)>& visit)
{
    if (Directory)
        Directory->ForEachElement(visit);
}

void TTerminal::Adopt(TElementBase* element)
{
    // Compiling the same instrument again must not list it twice, or the destructor would orphan
    // it twice.
    Adopted.AddUnique(element);
    element->Adopted(*this, *this);
}

void TTerminal::RebuildInputList()
{
    // Emptied first, so an instrument whose IsInput was cleared since the last compile drops out.
    InputList.Clear();
    ForEachElement([this](TElementBase& e) {
        if (e.IsInput)
            InputList.Add(&e);
    });
}

void TTerminal::SelectTerminalPort(int k) { Interfaces->SelectTerminalPort(k); }

void TTerminal::StartStopInstruments(bool start)
{
    ForEachElement([start](TElementBase& e) {
        if (!e.WantsStartStop())
            return;
        if (start)
            e.Start();
        else
            e.Stop();
    });
}

void TTerminal::Connect()
{
    if (Connected())
        return;
    HideAllCompileStates(*this);
    if (Ui) {
        Ui->ShowConnectionState(TConnectionState::Connecting);
        // Lets the connecting state be painted before ConnectAll runs.
        Ui->ProcessEvents();
    }
    {
        // Nothing receives yet: a new connection starts a new record of what arrived.
        std::lock_guard<std::mutex> guard(Lock);
        // Only the marks are reset; values and texts of the last connection stay readable. The
        // block ends before ConnectAll, so Lock is not held while interfaces open.
        for (TKanal& k : Channels)
            k.received = false;
    }
    const bool ok = Interfaces->ConnectAll();
    // Set before the instruments start, because SendCommand drops whatever is sent while this is
    // false.
    IsConnected.store(ok, std::memory_order_release);
    if (ok) {
        Interfaces->HideLamps();
        if (Ui) {
            Ui->UpdateTerminalIndicator();
            Ui->StartConsoleRecording();
        }
        // Recorders open their files before the first value can arrive.
        StartStopInstruments(true);
        Interfaces->StartAll();
        if (Clock)
            Clock->Start(RefreshMs);
        if (Ui) {
            Ui->RunTimers(true);
            Ui->ShowConnectionState(TConnectionState::Connected);
            Ui->ShowAlive(true, AlivePhase);
        }
    } else {
        if (Ui) {
            Ui->UpdateTerminalIndicator();
            Ui->StopConsoleRecording();
            Ui->RunTimers(false);
        }
        if (Clock)
            Clock->Stop();
        // Instruments get Stop here without a Start from this attempt, so Stop has to cope with
        // that.
        StartStopInstruments(false);
        if (Ui) {
            Ui->ShowConnectionState(TConnectionState::Disconnected);
            Ui->ShowAlive(false, false);
            Ui->ShowInterfacePage();
        }
    }
}

bool TTerminal::ConnectionLoopStep()
{
    if (!Connected())
        return false;
    if (Ui)
        Ui->DrainViews();
    // Interfaces set to reconnect close and reopen on their own; stalled lines show it.
    Interfaces->TendLines();
    // One failed interface ends the connection for all of them.
    if (Interfaces->AnyFailed()) {
        Disconnect();
        return false;
    }
    return true;
}

void TTerminal::Disconnect()
{
    if (!Connected())
        return;
    Interfaces->DisconnectAll();
    IsConnected.store(false, std::memory_order_release);
    if (Ui)
        Ui->RunTimers(false);
    if (Clock)
        Clock->Stop();
    StartStopInstruments(false);
    // The clock has stopped, so this last pass shows values that arrived since its final tick.
    // Connected is already false, which keeps the alive indicator from being shown again.
    RefreshDisplays();
    if (Ui) {
        // What arrived after the last loop pass still reaches the views and the console log.
        Ui->DrainViews();
        Ui->ShowConnectionState(TConnectionState::Disconnected);
        Ui->ShowAlive(false, false);
        Ui->UpdateTerminalIndicator();
        Ui->StopConsoleRecording();
    }
}

// Takes Lock, which is not recursive, so it must not be called from inside ProcessCommand.
std::vector<int> TTerminal::ChannelsReceived()
{
    std::lock_guard<std::mutex> guard(Lock);
    std::vector<int> channels;
    for (int c = 1; c < ChannelCount; ++c)
        if (Channels[c].received)
            channels.push_back(c);
    return channels;
}

bool TTerminal::ProcessCommand(std::string_view frame, const TFrameSource* port, bool trigger)
{
    return DispatchFrame(ParseFrame(frame), port, trigger);
}

bool TTerminal::DispatchFrame(const TParsedFrame& frame, const TFrameSource* port, bool trigger)
{
    // Channels of three digits at most index the table.
    static_assert(ChannelCount > 999);
    if (frame.Kind == TFrameKind::Refused)
        return false;
    std::lock_guard<std::mutex> guard(Lock);
    // Declared after the guard and so destroyed before it: the flag is never set without Lock
    // being held.
    const TDispatchMark mark;
    if (port && !port->Admits(frame.Channel))
        return false;
    if (frame.Kind == TFrameKind::Console)
        return Console && Console->TakeConsoleText(frame.Text);
    TKanal& k = Channels[frame.Channel];
    // The value is stored before any program runs, so calculations see the new number. For 2.5 on
    // channel 5 with two triggered instruments, Channels[5].value becomes 2.5, Calculate runs
    // twice and the result is true. Without trigger the value is still stored, but the result is
    // false.
    if (frame.Kind == TFrameKind::Number) {
        k.value = frame.Number;
        k.received = true;
        if (!trigger)
            return false;
        // Index loop: an instrument may send (and so read the lists) while being calculated.
        for (std::size_t i = 0; i < k.triggerList.Count(); ++i)
            Calculate(*this, k.triggerList[i]);
        return k.triggerList.Count() > 0;
    }
    // A text leaves the channel's number and its received mark as they were.
    k.text.assign(frame.Text);
    if (!trigger)
        return false;
    for (std::size_t i = 0; i < k.triggerList.Count(); ++i)
        UpdateText(*this, k.triggerList[i]);
    return k.triggerList.Count() > 0;
}

// For callers that do not hold Lock; from inside a dispatch this would lock the same mutex twice,
// so SendCommandNoLock is used there. The connection is tested again under the lock, since it may
// end while this thread waits.
void TTerminal::SendCommand(int channel, std::string_view frame, bool& sent)
{
    if (!Connected())
        return;
    std::lock_guard<std::mutex> guard(Lock);
    SendCommandNoLock(channel, frame, sent);
}

void TTerminal::SendCommandNoLock(int channel, std::string_view frame, bool& sent)
{
    if (!Connected())
        return;
    // No receiver takes a frame this long: it would only be cut apart on the far side.
    if (frame.size() > static_cast<std::size_t>(MaxFrameLength)) {
        sent = false;
        return;
    }
    sent = Interfaces->SendAll(channel, frame);
}

void TTerminal::SetRefreshInterval(int ms)
{
    // Zero would run the pass on every turn of the event loop.
    RefreshMs = std::max(1, ms);
    // While disconnected the interval is only stored, and the next Connect passes it to the clock.
    if (Clock && Connected())
        Clock->Start(RefreshMs);
}

void TTerminal::RefreshDisplays()
{
    for (TElementBase* e : InputList)
        if (e->Dirty.load(std::memory_order_acquire))
            e->UpdateDisplay();
    AlivePhase = !AlivePhase;
    if (Ui && Connected())
        Ui->ShowAlive(true, AlivePhase);
}

// A channel outside the table reads as 0. No lock is taken here: programs run by Calculate during
// dispatch already have it.
double TTerminal::ChannelValue(int channel) const
{
    return channel >= 0 && channel < ChannelCount ? Channels[channel].value : 0.0;
}

const std::string& TTerminal::ChannelText(int channel) const
{
    // Static because a reference is returned, which must outlive the call.
    static const std::string none;
    return channel >= 0 && channel < ChannelCount ? Channels[channel].text : none;
}

// Takes no lock itself, so the caller must keep dispatch from walking these lists meanwhile.
void TTerminal::ForgetElement(TElementBase* element)
{
    for (TKanal& k : Channels) {
        k.triggerList.Remove(element);
        k.outputList.Remove(element);
    }
    InputList.Remove(element);
    Adopted.Remove(element);
}

void Calculate(TTerminal& terminal, TElementBase* element)
{
    if (!element->CompiledOk || (element->IoType != ioNumericInput && element->IoType != ioInOut))
        return;
    element->SetValue(terminal.Interpreter.Run(element->Program));
}

void UpdateText(const TTerminal& terminal, TElementBase* element)
{
    // The count test protects the access to Channels[0] below. The text comes from the
    // instrument's first channel, whichever one triggered: an instrument on channels 3 and 7,
    // triggered by 7, gets the text of 3.
    if (!element->CompiledOk || element->Channels.Count() == 0)
        return;
    if (element->IoType == ioTextInput || (element->IoType == ioInOut && !element->ComputedForward))
        element->SetText(terminal.ChannelText(element->Channels[0]));
}

void ShowAllCompileStates(TTerminal& terminal, bool editing)
{
    if (!terminal.CompileStateWanted || terminal.Connected() || editing)
        return;
    terminal.CompileStateShown = true;
    terminal.ForEachElement([](TElementBase& e) { e.ShowCompileState(); });
    ShowHiddenInstruments(terminal, true);
}

void HideAllCompileStates(TTerminal& terminal)
{
    // Without this test, each connect would also hide the HiddenInRun instruments when no compile
    // states had been shown.
    if (!terminal.CompileStateShown)
        return;
    terminal.CompileStateShown = false;
    terminal.ForEachElement([](TElementBase& e) { e.HideCompileState(); });
    ShowHiddenInstruments(terminal, false);
}

void ShowHiddenInstruments(TTerminal& terminal, bool visible)
{
    terminal.ForEachElement([visible](TElementBase& e) {
        if (e.HiddenInRun && !e.IsSubElement)
            e.SetShownInRun(visible);
    });
}

std::string NumericFrame(int channel, double value)
{
    bool valid = false;
    return "#" + std::to_string(channel) + "F" + FloatToTextCheck(value, valid) + ";";
}

// Channel 5 with the text "on" gives "#5Son;".
std::string TextFrame(int channel, std::string_view text)
{
    std::string frame = "#" + std::to_string(channel) + "S";
    frame += text;
    frame += ';';
    return frame;
}
