#pragma once
// A serial device opened by name. Error codes follow one rule for every
// operation: 0 success, SerialTimeout for a read that saw no byte in time, otherwise the
// system's error number (5 is the input/output error of a line that went away).

#include <cstddef>
#include <string>
#include <vector>

constexpr int SerialTimeout = 9997;

// A serial device as the system lists it, with the names that help a user pick the right one.
struct TSerialDevice {
    std::string Path;        // the kernel's name, e.g. /dev/ttyUSB0, which may change on replugging
    std::string StableName;  // a link in /dev/serial/by-id that follows the adapter; empty when none
    std::string Description; // the adapter's own description, where the system gives one
};

class TSerialLine {
public:
    TSerialLine() = default;
    ~TSerialLine();
    TSerialLine(const TSerialLine&) = delete;
    TSerialLine& operator=(const TSerialLine&) = delete;

    // Opens and configures (flow control off); any path is accepted, pseudo-terminals too.
    // parity: 'N', 'E', 'O', 'M' or 'S'; stopCode: 0 one stop bit, 1 one and a half, 2 two.
    int Open(const std::string& device, int baudRate, int dataBits, char parity, int stopCode);
    // Takes what has arrived (up to max) without waiting. Returns the number of bytes and
    // sets error: 0 with bytes, SerialTimeout when nothing was there, else the system error.
    std::size_t ReadAvailable(char* buffer, std::size_t max, int& error);
    // The descriptor to wait on for arriving bytes; -1 while closed.
    int Handle() const { return Fd; }
    // Writes all bytes, waiting at most waitMs for room in the output queue (with startAtOnce,
    // not at all until the first byte went out). EAGAIN when the time ran out: then the bytes
    // may have gone out in part.
    int Write(const char* data, std::size_t length, int waitMs, bool startAtOnce = false);
    void Close();
    bool IsOpen() const { return Fd >= 0; }

    // Serial devices the system knows (pseudo-terminals never appear here).
    static std::vector<std::string> ListDevices();
    // The same devices with their stable names (links in stableDir leading to them).
    static std::vector<TSerialDevice> ListNamedDevices(const std::string& stableDir = "/dev/serial/by-id");
    // Sets each device's StableName to the first link (by name) in stableDir that leads to it.
    static void FindStableNames(std::vector<TSerialDevice>& devices, const std::string& stableDir);

private:
    int Fd = -1;
};
