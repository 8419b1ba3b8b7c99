#pragma once
// The interface list: owns the interfaces in their order, hands each the frame sink it
// delivers to, and connects, starts, tends and closes them together for the terminal. The
// interface page observes it and builds a box for every interface itself; no interface knows
// the page.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/uFrameSink.h"
#include "ports/uPorts.h"

class TFLSet;

// Told of every change of the list (user-interface thread).
class IPortListObserver {
public:
    virtual ~IPortListObserver() = default;
    // The interface joined the list; settings read from a file may still follow.
    virtual void PortAdded(TQDPort& port) = 0;
    // The interface is about to be freed (its box goes with it).
    virtual void PortRemoving(TQDPort& port) {}
    // Around freeing every interface at once (a new or loaded project).
    virtual void PortsClearing() {}
    virtual void PortsCleared() {}
    virtual void PortsReordered() {}
    // The connection test tried one interface: its lamp should show at once.
    virtual void ProcessEvents() {}
    // The connection test is over: every interface's Failure is its result.
    virtual void ConnectionsTested() {}
    // While connected: the interface turned away more datagrams of a sender (count since the
    // connection began, latest sender as "host:port").
    virtual void SendersRefused(TQDPort& port, long long count, const std::string& latest) {}
};

class TPortList : public IInterfaces {
public:
    explicit TPortList(IFrameSink& sink);
    ~TPortList() override;
    TPortList(const TPortList&) = delete;
    TPortList& operator=(const TPortList&) = delete;

    // Takes the interface as the last one; returns it.
    TQDPort& Add(std::unique_ptr<TQDPort> port);
    template <class Kind, class... Args>
    Kind& Add(Args&&... args)
    {
        return static_cast<Kind&>(Add(std::make_unique<Kind>(std::forward<Args>(args)...)));
    }
    // Frees the interface (nothing when it is not in the list).
    void Remove(TQDPort& port);
    // Moves the interface at from to position to (both 0-based and valid).
    void Move(std::size_t from, std::size_t to);
    // Frees every interface.
    void Clear();
    // The first interface whose shown name (GetInfo: device path, or address and port) is name.
    TQDPort* Find(std::string_view name) const;
    // 0-based position, or -1.
    int IndexOf(const TQDPort* port) const;

    std::size_t Count() const { return Items.size(); }
    bool Empty() const { return Items.empty(); }
    TQDPort& operator[](std::size_t i) const { return *Items[i]; }
    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

    void AddObserver(IPortListObserver* observer);
    void RemoveObserver(IPortListObserver* observer);

    // The file sections of the interface kinds; an added interface gets its kind's.
    void AddSection(TFLSet* section);

    IFrameSink& Sink() const { return FrameSink; }
    // Who asks for passwords at connect time (the window); every interface gets it.
    void SetPasswordPrompt(IPasswordPrompt* prompt);

    // IInterfaces (user-interface thread).
    bool ConnectAll() override;
    void DisconnectAll() override;
    void StartAll() override;
    void HideLamps() override;
    // A failed line with AutoReconnect is closed alone and reopened every second; stalled
    // lines show it on their lamps. Runs before AnyFailed, which looks only at the lines
    // without AutoReconnect.
    void TendLines() override;
    bool AnyFailed() override;
    bool SendAll(int channel, std::string_view frame) override;
    void SelectTerminalPort(int k) override;

    // Connects and disconnects every interface once to show which can be opened; nothing
    // while connected.
    void TestConnections();
    bool TestRunning() const { return Testing; }
    // Captures what every interface of the list receives from now on into path (see
    // TSessionCapture::Start); interfaces added later are not captured.
    bool StartCapture(const std::string& path, int& error);
    void StopCapture();
    const TSessionCapture& Capture() const { return SessionCapture; }

    // Whether the last ConnectAll opened every interface.
    bool AllConnected() const { return AllOpen; }

private:
    IFrameSink& FrameSink;
    // Outlives the interfaces, whose receive threads add to it.
    TSessionCapture SessionCapture;
    std::vector<std::unique_ptr<TQDPort>> Items;
    std::vector<IPortListObserver*> Observers;
    std::vector<TFLSet*> Sections;
    IPasswordPrompt* Prompt = nullptr;
    bool AllOpen = false;
    bool Testing = false;
};
