#include "ports/uPorts.h"

#include <algorithm>

#include "core/uFraming.h"
#include "core/uTerminal.h"

IPortUi* PortUi = nullptr;
std::vector<TQDPort*> TQDPort::PortList;
bool TQDPort::AllConnected = false;
bool TQDPort::TestRunning = false;

TQDPort::TQDPort() { PortList.push_back(this); }

TQDPort::~TQDPort()
{
    if (Terminal)
        Terminal->Feed.Forget(this);
    auto it = std::find(PortList.begin(), PortList.end(), this);
    if (it != PortList.end())
        PortList.erase(it);
}

void TQDPort::Connect()
{
    if (Box)
        Box->ShowLamp(Connected ? LampGreen : LampRed);
    if (TestRunning && PortUi)
        PortUi->ProcessEvents();
}

bool TQDPort::Admits(int channel) const
{
    if (channel < BroadcastChannels || !FilterActive)
        return true;
    return channel >= FilterLow && channel <= FilterHigh;
}

std::size_t TQDPort::FeedBytes(TFrameParser& parser, const char* bytes, std::size_t count, bool datagram)
{
    if (count == 0 || !Terminal)
        return count;
    const bool feed = TerminalFeed.load(std::memory_order_relaxed);
    const std::size_t used = parser.FeedRun(bytes, count, datagram, [&] { DeliverFrame(parser, feed); });
    // Raw bytes go to the terminal view as read (an abandoned datagram's rest is not read) and
    // every received byte to its capture.
    if (feed)
        Terminal->Feed.WriteBytes(this, bytes, used, count);
    return used;
}

void TQDPort::DeliverFrame(const TFrameParser& parser, bool feed)
{
    const bool forwarded = Terminal->ProcessCommand(parser.Frame(), this, parser.Trigger());
    if (feed)
        Terminal->Feed.WriteFrame(this, parser.Frame(), forwarded);
}

std::unique_lock<std::mutex> TQDPort::LockSenders()
{
    return Terminal ? std::unique_lock<std::mutex>(Terminal->Lock) : std::unique_lock<std::mutex>();
}

void TQDPort::ConnectAll()
{
    AllConnected = true;
    // Every interface is tried, also after a failure, so every lamp shows its own result.
    for (TQDPort* p : PortList) {
        p->Connect();
        AllConnected = AllConnected && p->Connected;
    }
    if (!AllConnected)
        DisconnectAll();
}

void TQDPort::DisconnectAll()
{
    for (TQDPort* p : PortList) {
        p->Disconnect();
        p->ReopenPending = false;
        p->StallShown = false;
        p->Stalled = false;
    }
}

void TQDPort::StartAll()
{
    for (TQDPort* p : PortList)
        p->StartReceiving();
}

bool TQDPort::AnyFailed()
{
    for (TQDPort* p : PortList)
        if (p->HasFailed()) {
            // The user learns which line ended the connection, and why.
            p->Failure = p->LineFailure();
            if (p->Box)
                p->Box->ShowLamp(LampRed);
            return true;
        }
    return false;
}

void TQDPort::ShowLineState(TLineState state, int error)
{
    if (Box)
        Box->ShowLineState(state, error);
}

void TQDPort::TendLines()
{
    const auto now = std::chrono::steady_clock::now();
    const auto interval = std::chrono::milliseconds(ReopenIntervalMs);
    for (TQDPort* p : PortList) {
        if (p->ReopenPending) {
            // Only the configured line, never another device; nothing waits here, so the
            // other interfaces and the window keep running.
            if (now < p->NextReopen)
                continue;
            p->NextReopen = now + interval;
            if (p->Reopen()) {
                p->ReopenPending = false;
                p->StallShown = false;
                p->ShowLineState(TLineState::Open, 0);
            }
            continue;
        }
        if (p->AutoReconnect && p->HasFailed()) {
            const int error = p->FailureError();
            p->Disconnect();
            p->Stalled = false;
            p->ReopenPending = true;
            p->NextReopen = now + interval;
            p->ShowLineState(TLineState::Reopening, error);
            continue;
        }
        const bool stalled = p->Stalled.load(std::memory_order_relaxed);
        if (stalled != p->StallShown) {
            p->StallShown = stalled;
            p->ShowLineState(stalled ? TLineState::Stalled : TLineState::Open, 0);
        }
    }
}

void TQDPort::FreeAll()
{
    if (PortUi)
        PortUi->ClearSelection();
    while (!PortList.empty()) {
        // The destructor removes the interface from the list.
        delete PortList.back();
    }
    if (PortUi)
        PortUi->Restack();
}

void TQDPort::SelectTerminalPort(int k)
{
    if (Terminal)
        Terminal->Feed.SetSource(k >= 1 && k <= static_cast<int>(PortList.size()) ? PortList[k - 1] : nullptr);
    for (std::size_t i = 0; i < PortList.size(); ++i)
        PortList[i]->TerminalFeed.store(static_cast<int>(i) + 1 == k);
}

bool TQDPort::SendAll(int channel, std::string_view text)
{
    if (channel < BroadcastChannels) {
        for (TQDPort* p : PortList)
            p->Send(text);
        return !PortList.empty();
    }
    bool sent = false;
    for (TQDPort* p : PortList)
        if (p->Admits(channel)) {
            p->Send(text);
            sent = true;
        }
    return sent;
}

void TQDPort::HideLamps()
{
    for (TQDPort* p : PortList)
        if (p->Box)
            p->Box->HideLamp();
}

void TQDPort::TestConnections()
{
    if ((Terminal && Terminal->Connected()) || TestRunning)
        return;
    TestRunning = true;
    HideLamps();
    if (PortUi)
        PortUi->ProcessEvents();
    ConnectAll();
    DisconnectAll();
    TestRunning = false;
}

bool TQDPort::IsDroppedControl(unsigned char c, char previousStored)
{
    return IsDroppedControlChar(c, previousStored);
}
