#include "ports/uSerialLine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <poll.h>
#include <fcntl.h>
#include <libserialport.h>
#include <termios.h>
#include <unistd.h>

// Lines are opened and configured with termios directly: libserialport insists on a device
// it can find in sysfs, which rules out pseudo-terminals and symbolic links, while the port
// field must take any typed path. libserialport still lists the system's serial devices.

namespace {

bool SpeedOf(int baudRate, speed_t& speed)
{
    static const struct {
        int rate;
        speed_t speed;
    } rates[] = {
        {50, B50}, {75, B75}, {110, B110}, {134, B134}, {150, B150}, {200, B200}, {300, B300},
        {600, B600}, {1200, B1200}, {1800, B1800}, {2400, B2400}, {4800, B4800}, {9600, B9600},
        {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
        {460800, B460800}, {500000, B500000}, {576000, B576000}, {921600, B921600},
        {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
        {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
    };
    for (const auto& r : rates)
        if (r.rate == baudRate) {
            speed = r.speed;
            return true;
        }
    return false;
}

} // namespace

TSerialLine::~TSerialLine() { Close(); }

int TSerialLine::Open(const std::string& device, int baudRate, int dataBits, char parity, int stopCode)
{
    Close();
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    Fd = fd;
    termios t{};
    if (!isatty(fd) || tcgetattr(fd, &t) != 0) {
        Close();
        return ENOTTY;
    }
    cfmakeraw(&t);
    speed_t speed;
    if (!SpeedOf(baudRate, speed)) {
        Close();
        return EINVAL;
    }
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD;
    switch (dataBits) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    case 8: t.c_cflag |= CS8; break;
    default: Close(); return EINVAL;
    }
    switch (parity) {
    case 'N': break;
    case 'E': t.c_cflag |= PARENB; break;
    case 'O': t.c_cflag |= PARENB | PARODD; break;
    case 'M': t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 'S': t.c_cflag |= PARENB | CMSPAR; break;
    default: Close(); return EINVAL;
    }
    // One and a half stop bits cannot be set on this system: refused like any bad setting.
    if (stopCode == 2)
        t.c_cflag |= CSTOPB;
    else if (stopCode != 0) {
        Close();
        return EINVAL;
    }
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &t) != 0) {
        const int e = errno;
        Close();
        return e;
    }
    return 0;
}

std::size_t TSerialLine::ReadAvailable(char* buffer, std::size_t max, int& error)
{
    if (Fd < 0) {
        error = EBADF;
        return 0;
    }
    ssize_t n = read(Fd, buffer, max);
    if (n > 0) {
        error = 0;
        return static_cast<std::size_t>(n);
    }
    if (n == 0)
        error = EIO; // end of file: the line is gone
    else
        error = errno == EAGAIN || errno == EINTR ? SerialTimeout : errno;
    return 0;
}

int TSerialLine::Write(const char* data, std::size_t length, int waitMs, bool startAtOnce)
{
    if (Fd < 0)
        return EBADF;
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(startAtOnce ? 0 : waitMs);
    std::size_t done = 0;
    while (done < length) {
        ssize_t n = write(Fd, data + done, length - done);
        if (n > 0) {
            // A frame once begun gets the whole wait to be completed.
            if (done == 0 && startAtOnce)
                deadline = Clock::now() + std::chrono::milliseconds(waitMs);
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return errno;
        // The output queue is full: wait for room, but a peer that stops reading must not
        // hold the sender (often another line's receive thread) for longer than waitMs.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return EAGAIN;
        pollfd p{Fd, POLLOUT, 0};
        poll(&p, 1, static_cast<int>(left));
    }
    return 0;
}

void TSerialLine::Close()
{
    if (Fd >= 0)
        close(Fd);
    Fd = -1;
}

std::vector<std::string> TSerialLine::ListDevices()
{
    std::vector<std::string> names;
    sp_port** ports = nullptr;
    if (sp_list_ports(&ports) != SP_OK)
        return names;
    for (sp_port** p = ports; *p; ++p)
        names.emplace_back(sp_get_port_name(*p));
    sp_free_port_list(ports);
    return names;
}

std::vector<TSerialDevice> TSerialLine::ListNamedDevices(const std::string& stableDir)
{
    std::vector<TSerialDevice> devices;
    sp_port** ports = nullptr;
    if (sp_list_ports(&ports) != SP_OK)
        return devices;
    for (sp_port** p = ports; *p; ++p) {
        TSerialDevice d;
        d.Path = sp_get_port_name(*p);
        // Built-in lines describe themselves by their bare name, which adds nothing.
        const char* description = sp_get_port_description(*p);
        if (description && d.Path.substr(d.Path.rfind('/') + 1) != description)
            d.Description = description;
        devices.push_back(std::move(d));
    }
    sp_free_port_list(ports);
    FindStableNames(devices, stableDir);
    return devices;
}

void TSerialLine::FindStableNames(std::vector<TSerialDevice>& devices, const std::string& stableDir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> links;
    for (fs::directory_iterator it(stableDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_symlink(ec))
            links.push_back(it->path());
    std::sort(links.begin(), links.end());
    for (TSerialDevice& d : devices) {
        const fs::path target = fs::canonical(d.Path, ec);
        if (ec)
            continue;
        for (const fs::path& link : links) {
            const fs::path leads = fs::canonical(link, ec);
            if (!ec && leads == target) {
                d.StableName = link.string();
                break;
            }
        }
    }
}
