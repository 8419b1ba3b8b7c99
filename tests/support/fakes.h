#pragma once
// Narrow fakes at the seams between core and the window.

#include <memory>
#include <string>
#include <vector>

#include "core/uElementBase.h"
#include "core/uTerminal.h"
#include "ports/uPortList.h"
#include "ports/uPorts.h"

// Records what the terminal shows.
class FakeTerminalUi : public ITerminalUi {
public:
    void ShowConnectionState(TConnectionState s) override { States.push_back(s); }
    void ProcessEvents() override { ++EventPasses; }
    void ShowAlive(bool visible, bool white) override { AliveVisible = visible; AliveWhite = white; }
    void ShowInterfacePage() override { ++InterfacePageShown; }
    void UpdateTerminalIndicator() override {}
    void StartConsoleRecording() override { ConsoleRecording = true; }
    void StopConsoleRecording() override { ConsoleRecording = false; }
    void RunTimers(bool running) override { TimersRunning = running; }
    void DrainViews() override { ++Drains; }

    std::vector<TConnectionState> States;
    int EventPasses = 0;
    bool AliveVisible = false;
    bool AliveWhite = false;
    int InterfacePageShown = 0;
    bool ConsoleRecording = false;
    bool TimersRunning = false;
    int Drains = 0;
};

class FakeConsole : public IConsoleSink {
public:
    bool TakeConsoleText(std::string_view text) override
    {
        Texts.emplace_back(text);
        return Taking;
    }
    bool Taking = true;
    std::vector<std::string> Texts;
};

// An instrument that counts what reaches it.
class FakeElement : public TElementBase {
public:
    explicit FakeElement(int ioType = ioNumericInput) : TElementBase(ioType) {}
    void UpdateDisplay() override
    {
        double v;
        std::string t;
        bool numeric;
        TakeMailbox(v, t, numeric);
        Shown.push_back(numeric ? std::to_string(v) : "S:" + t);
    }
    bool WantsStartStop() const override { return StartStop; }
    void Start() override { ++Starts; }
    void Stop() override { ++Stops; }

    std::vector<std::string> Shown;
    bool StartStop = false;
    int Starts = 0;
    int Stops = 0;
};

// The sheets seen as one flat list of instruments, the directory of the terminal given.
class ListDirectory : public IElementDirectory {
public:
    explicit ListDirectory(TTerminal& terminal) : Terminal(terminal) { terminal.SetDirectory(this); }
    ~ListDirectory() override
    {
        if (Terminal.GetDirectory() == this)
            Terminal.SetDirectory(nullptr);
    }
    void ForEachElement(const std::function<void(TElementBase&)>& visit) override
    {
        for (TElementBase* e : Elements)
            visit(*e);
    }
    std::vector<TElementBase*> Elements;
    TTerminal& Terminal;
};

// Instruments owned by a test or a benchmark, in order, as the sheets would present them.
class OwningDirectory : public IElementDirectory {
public:
    void ForEachElement(const std::function<void(TElementBase&)>& visit) override
    {
        for (auto& e : Elements)
            visit(*e);
    }
    std::vector<std::unique_ptr<TElementBase>> Elements;
};

// An interface that records what it was asked to do; it opens or not as told.
class FakePort : public TQDPort {
public:
    explicit FakePort(bool opens = true) : Opens(opens) {}
    ~FakePort() override = default;
    std::string_view SectionName() const override { return "QDFAKEPORT"; }
    void Connect() override
    {
        ++ConnectCalls;
        Connected = Opens;
        // As every kind does: a connect replaces the last failure.
        if (Opens)
            Failure = {};
        TQDPort::Connect();
    }
    void Disconnect() override { Connected = false; ++DisconnectCalls; }
    void StartReceiving() override { ++Starts; }
    bool HasFailed() override { return Failed; }
    void Send(std::string_view text) override { Sent.emplace_back(text); }

    bool Opens;
    bool Failed = false;
    int ConnectCalls = 0;
    int DisconnectCalls = 0;
    int Starts = 0;
    std::vector<std::string> Sent;
};

// Interface boxes that remember their lamp.
class FakeBox : public IPortBox {
public:
    void ShowLamp(uint32_t color) override { Lamp = static_cast<int64_t>(color); }
    void HideLamp() override { Lamp = -1; }
    void ShowRefusedSenders(long long count, const std::string& latest) override
    {
        Refused = count;
        RefusedFrom = latest;
    }
    int64_t Lamp = -1;
    long long Refused = 0;
    std::string RefusedFrom;
};

// A page that gives every interface of its list a box.
class FakePortUi : public IPortListObserver {
public:
    explicit FakePortUi(TPortList& list) : List(list) { list.AddObserver(this); }
    ~FakePortUi() override { List.RemoveObserver(this); }
    void PortAdded(TQDPort& port) override
    {
        auto box = std::make_unique<FakeBox>();
        Boxes.push_back(box.get());
        port.Box = std::move(box);
    }
    void ProcessEvents() override { ++EventPasses; }
    void PortsClearing() override { ++Cleared; }
    void PortsCleared() override { ++Restacked; }
    void SendersRefused(TQDPort&, long long count, const std::string& latest) override
    {
        RefusalNotes.push_back(std::to_string(count) + " " + latest);
    }

    TPortList& List;

    std::vector<FakeBox*> Boxes;
    int EventPasses = 0;
    int Cleared = 0;
    int Restacked = 0;
    std::vector<std::string> RefusalNotes;
};

