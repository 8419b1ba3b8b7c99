/*
 * Keeps the interfaces in order and treats them as one connection: ConnectAll opens them all or
 * closes them again, StartAll starts receiving, TendLines repairs or reports single lines, and
 * DisconnectAll closes them and resets what was shown. Sections and the password prompt are kept
 * here too, so interfaces joining later get them. The atomic fields are shared with receive
 * threads, but the vectors are walked without a lock.
 */
#include "ports/uPortList.h"

#include <algorithm>
#include <chrono>

#include "project/uFileLoader.h"

TPortList::TPortList(IFrameSink& sink) : FrameSink(sink) { sink.AttachInterfaces(this); }

TPortList::~TPortList()
{
    // Frees the interfaces while the sink still has the list attached, since their destructors
    // call the sink. Observers still registered are called from here, so they must be alive.
    Clear();
    FrameSink.AttachInterfaces(nullptr);
}

TQDPort& TPortList::Add(std::unique_ptr<TQDPort> port)
{
    TQDPort& added = *port;
    added.Sink = &FrameSink;
    added.Prompt = Prompt;
    added.Capture = &SessionCapture;
    for (TFLSet* section : Sections)
        if (section->Name == added.SectionName())
            added.FileSection = section;
    Items.push_back(std::move(port));
    for (IPortListObserver* o : Observers)
        o->PortAdded(added);
    return added;
}

void TPortList::Remove(TQDPort& port)
{
    const int i = IndexOf(&port);
    if (i < 0)
        return;
    for (IPortListObserver* o : Observers)
        o->PortRemoving(port);
    // Out of the list first: the interface's destructor may reach the list through its box.
    std::unique_ptr<TQDPort> doomed = std::move(Items[static_cast<std::size_t>(i)]);
    Items.erase(Items.begin() + i);
    doomed.reset();
}

void TPortList::Move(std::size_t from, std::size_t to)
{
    if (from >= Items.size() || to >= Items.size() || from == to)
        return;
    std::unique_ptr<TQDPort> moved = std::move(Items[from]);
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(from));
    // The target counts after the removal: moving 0 to 2 in A B C D leaves B C D, then inserts at
    // 2 for B C A D.
    Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
    for (IPortListObserver* o : Observers)
        o->PortsReordered();
}

void TPortList::Clear()
{
    for (IPortListObserver* o : Observers)
        o->PortsClearing();
    // Last to first, each out of the list before it is freed, so a destructor reaching the list
    // finds only live interfaces.
    while (!Items.empty()) {
        for (IPortListObserver* o : Observers)
            o->PortRemoving(*Items.back());
        std::unique_ptr<TQDPort> doomed = std::move(Items.back());
        Items.pop_back();
        doomed.reset();
    }
    for (IPortListObserver* o : Observers)
        o->PortsCleared();
}

TQDPort* TPortList::Find(std::string_view name) const
{
    for (const auto& p : Items)
        if (p->GetInfo() == name)
            return p.get();
    return nullptr;
}

int TPortList::IndexOf(const TQDPort* port) const
{
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i].get() == port)
            return static_cast<int>(i);
    return -1;
}

bool TPortList::StartCapture(const std::string& path, int& error)
{
    // Ends a running capture even when the new one then fails to start, so no old number is used
    // with the new table.
    StopCapture();
    std::vector<TCaptureInterface> table;
    for (const auto& p : Items)
        table.push_back({std::string(p->SectionName()), p->GetInfo()});
    if (!SessionCapture.Start(path, std::move(table), error))
        return false;
    // The numbers are the rows of the table and go out only once Start succeeded: receive threads
    // skip the capture while theirs is -1. A later Move leaves them unchanged.
    for (std::size_t i = 0; i < Items.size(); ++i)
        Items[i]->CaptureIndex.store(static_cast<int>(i), std::memory_order_relaxed);
    return true;
}

void TPortList::StopCapture()
{
    for (const auto& p : Items)
        p->CaptureIndex.store(-1, std::memory_order_relaxed);
    SessionCapture.Stop();
}

void TPortList::AddObserver(IPortListObserver* observer)
{
    if (std::find(Observers.begin(), Observers.end(), observer) == Observers.end())
        Observers.push_back(observer);
}

void TPortList::RemoveObserver(IPortListObserver* observer)
{
    Observers.erase(std::remove(Observers.begin(), Observers.end(), observer), Observers.end());
}

void TPortList::SetPasswordPrompt(IPasswordPrompt* prompt)
{
    Prompt = prompt;
    for (const auto& p : Items)
        p->Prompt = prompt;
}

void TPortList::AddSection(TFLSet* section)
{
    Sections.push_back(section);
    for (const auto& p : Items)
        if (section->Name == p->SectionName())
            p->FileSection = section;
}

bool TPortList::ConnectAll()
{
    // An empty list counts as open. One failure makes the result false, and DisconnectAll does not
    // touch it.
    AllOpen = true;
    // Every interface is tried, also after a failure, so every lamp shows its own result.
    for (const auto& p : Items) {
        p->Connect();
        if (Testing)
            for (IPortListObserver* o : Observers)
                o->ProcessEvents();
        AllOpen = AllOpen && p->Connected;
    }
    if (!AllOpen)
        DisconnectAll();
    return AllOpen;
}

void TPortList::DisconnectAll()
{
    for (const auto& p : Items) {
        p->Disconnect();
        // Left set, it would make a later TendLines open the closed line again.
        p->ReopenPending = false;
        p->StallShown = false;
        p->RecoveringShown = false;
        p->Stalled = false;
        if (p->PeersShown >= 0 && p->Box)
            p->Box->ShowPeers(0, 0);
        // No real count is -1, so the next connection shows its first counts even when both are 0.
        p->PeersShown = -1;
        p->RefusedShown = -1;
        // The note of turned-away senders stays until the next connection: the user reads it
        // after disconnecting too.
        p->RefusedSendersShown = 0;
    }
}

void TPortList::StartAll()
{
    for (const auto& p : Items)
        p->StartReceiving();
}

bool TPortList::AnyFailed()
{
    for (const auto& p : Items)
        // A line set to reconnect that failed after TendLines looked is left to its next
        // pass; it must not end the other interfaces' connection.
        if (!p->AutoReconnect && p->HasFailed()) {
            // The user learns which line ended the connection, and why.
            p->Failure = p->LineFailure();
            // Comes after Failure is set, because ShowLamp also shows the reason. The first failed
            // line ends the search.
            if (p->Box)
                p->Box->ShowLamp(LampRed);
            return true;
        }
    return false;
}

void TPortList::TendLines()
{
    const auto now = std::chrono::steady_clock::now();
    const auto interval = std::chrono::milliseconds(TQDPort::ReopenIntervalMs);
    for (const auto& p : Items) {
        // A line waiting to be reopened gets nothing else in this pass. Attempts are at least 1000
        // ms apart: after one at 5000, a pass at 5900 skips the line and one at 6000 tries again.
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
            } else {
                // The attempt's own reason (refused, not found, ...) replaces the last one.
                p->ShowLineState(TLineState::Reopening, p->FailureError());
            }
            continue;
        }
        if (p->AutoReconnect && p->HasFailed()) {
            // Error and reason are read before Disconnect, which may drop them with the line.
            const int error = p->FailureError();
            // Shown while the line is reopened: why it went away.
            p->Failure = p->LineFailure();
            p->Disconnect();
            p->Stalled = false;
            p->ReopenPending = true;
            p->NextReopen = now + interval;
            p->ShowLineState(TLineState::Reopening, error);
            continue;
        }
        const bool recovering = p->Recovering();
        // Acts on the change only: going down stores the reason and reports Reopening, coming back
        // reports Open.
        if (recovering != p->RecoveringShown) {
            // The line brings itself back; the lamp says so, with why it went.
            p->RecoveringShown = recovering;
            if (recovering)
                p->Failure = p->LineFailure();
            p->ShowLineState(recovering ? TLineState::Reopening : TLineState::Open, p->FailureError());
            continue;
        }
        if (recovering)
            continue;
        int peers = 0;
        long long refused = 0;
        if (p->PeerCounts(peers, refused) && (peers != p->PeersShown || refused != p->RefusedShown)) {
            p->PeersShown = peers;
            p->RefusedShown = refused;
            if (p->Box)
                p->Box->ShowPeers(peers, refused);
        }
        long long turnedAway = 0;
        std::string sender;
        // The total is passed on, not the increase: 3 and then 5 reports 5. The shown count starts
        // at 0, so a connection without refusals reports nothing.
        if (p->RefusedSenders(turnedAway, sender) && turnedAway != p->RefusedSendersShown) {
            p->RefusedSendersShown = turnedAway;
            if (p->Box)
                p->Box->ShowRefusedSenders(turnedAway, sender);
            for (IPortListObserver* o : Observers)
                o->SendersRefused(*p, turnedAway, sender);
        }
        const bool stalled = p->Stalled.load(std::memory_order_relaxed);
        if (stalled != p->StallShown) {
            p->StallShown = stalled;
            p->ShowLineState(stalled ? TLineState::Stalled : TLineState::Open, 0);
        }
    }
}

bool TPortList::SendAll(int channel, std::string_view text)
{
    // These channels skip the Admits filter and reach every interface. True only means there was
    // an interface to send to, not that a line took the text.
    if (channel < BroadcastChannels) {
        for (const auto& p : Items)
            p->Send(text);
        return !Items.empty();
    }
    bool sent = false;
    for (const auto& p : Items)
        if (p->Admits(channel)) {
            p->Send(text);
            sent = true;
        }
    return sent;
}

void TPortList::SelectTerminalPort(int k)
{
    // Through the sink, which the terminal view's feed belongs to.
    FrameSink.SelectFeed(k >= 1 && k <= static_cast<int>(Items.size()) ? Items[k - 1].get() : nullptr);
    // Positions count from 1 here: with three interfaces, k = 2 picks Items[1], while 0 or 4
    // clears every flag and gives the sink no feed.
    for (std::size_t i = 0; i < Items.size(); ++i)
        Items[i]->TerminalFeed.store(static_cast<int>(i) + 1 == k);
}

void TPortList::HideLamps()
{
    for (const auto& p : Items)
        if (p->Box)
            p->Box->HideLamp();
}

void TPortList::TestConnections()
{
    // Testing also stops a second test begun from an observer's ProcessEvents while the first
    // still runs.
    if (FrameSink.Connected() || Testing)
        return;
    Testing = true;
    HideLamps();
    for (IPortListObserver* o : Observers)
        o->ProcessEvents();
    ConnectAll();
    DisconnectAll();
    // Cleared before the observers are told, so TestRunning is false inside ConnectionsTested.
    Testing = false;
    for (IPortListObserver* o : Observers)
        o->ConnectionsTested();
}
