#pragma once
// One serial line: its settings, and the receive thread that owns the open device, cuts
// commands out of the byte stream and writes outgoing commands between its reads.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/uFraming.h"
#include "ports/uPortList.h"
#include "ports/uPorts.h"
#include "ports/uReceiveThread.h"
#include "ports/uSerialLine.h"

class TFileSections;
class TComPort;

class TComThread : public TReceiveThread {
public:
    explicit TComThread(TComPort* port) : Port(port) {}
    ~TComThread() override;

    // Writes one whole command; never overlaps a read call and never interleaves with another
    // writer. Runs in the calling thread.
    void WriteText(std::string_view text);
    // Last error of the line: 0, SerialTimeout or the system's error number.
    int LastError() const { return Error.load(std::memory_order_acquire); }
    void SetLastError(int e) { Error.store(e, std::memory_order_release); }

    TComPort* const Port;
    std::unique_ptr<TSerialLine> Serial;

protected:
    void Execute() override;

private:
    std::mutex LineLock;
    std::condition_variable LineFree;
    bool Reading = false;
    bool Writing = false;
    int WritersWaiting = 0;
    std::atomic<int> Error{0};
};

class TComPort : public TQDPort {
public:
    TComPort() = default;
    ~TComPort() override;

    // Declares the kind's file section "QDCOMPORT"; interfaces read from a file join list.
    static TFLSet& DeclareSection(TFileSections& sections, TPortList& list);
    std::string_view SectionName() const override { return "QDCOMPORT"; }

    std::unique_ptr<TComThread> Thread;
    std::string PortName = "COM5";
    char Parity = 'N';
    int32_t BaudRate = 115200;
    int32_t DataBits = 8;
    int32_t StopBits = 0;

    void Connect() override;
    void Disconnect() override;
    void StartReceiving() override;
    bool HasFailed() override;
    void Send(std::string_view text) override;
    std::string GetInfo() override;
    TPortFailure LineFailure() override;
    bool Reopen() override;
    int FailureError() override;

private:
    // Opens PortName with the settings; the thread stays idle. Returns Connected.
    bool OpenLine();
};

// What an error of opening or reading a serial device means to the user.
TPortFailure SerialFailure(int error, const std::string& device);
// The device a new serial interface made by the user starts with: the first one the system
// lists, else the usual first USB adapter.
std::string DefaultSerialDevice(const std::vector<std::string>& listed);
