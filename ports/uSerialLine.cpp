#include "ports/uSerialLine.h"

#include <cerrno>
#include <libserialport.h>

namespace {

// libserialport reports system failures with the errno of the failing call; its own argument
// checks carry no errno, so those count as "invalid argument".
int ErrorOf(sp_return r)
{
    if (r >= 0)
        return 0;
    if (r == SP_ERR_FAIL) {
        int code = sp_last_error_code();
        return code != 0 ? code : EIO;
    }
    if (r == SP_ERR_MEM)
        return ENOMEM;
    return EINVAL;
}

} // namespace

TSerialLine::~TSerialLine() { Close(); }

int TSerialLine::Open(const std::string& device, int baudRate, int dataBits, char parity, int stopCode)
{
    Close();
    sp_port* port = nullptr;
    if (int e = ErrorOf(sp_get_port_by_name(device.c_str(), &port)))
        return e;
    if (int e = ErrorOf(sp_open(port, SP_MODE_READ_WRITE))) {
        sp_free_port(port);
        return e;
    }
    Port = port;
    sp_parity p;
    switch (parity) {
    case 'N': p = SP_PARITY_NONE; break;
    case 'E': p = SP_PARITY_EVEN; break;
    case 'O': p = SP_PARITY_ODD; break;
    case 'M': p = SP_PARITY_MARK; break;
    case 'S': p = SP_PARITY_SPACE; break;
    default: Close(); return EINVAL;
    }
    // One and a half stop bits cannot be set on this system: refused like any bad setting.
    const int stopBits = stopCode == 0 ? 1 : stopCode == 2 ? 2 : -1;
    int e = stopBits < 0 ? EINVAL : 0;
    if (!e) e = ErrorOf(sp_set_baudrate(Port, baudRate));
    if (!e) e = ErrorOf(sp_set_bits(Port, dataBits));
    if (!e) e = ErrorOf(sp_set_parity(Port, p));
    if (!e) e = ErrorOf(sp_set_stopbits(Port, stopBits));
    if (!e) e = ErrorOf(sp_set_flowcontrol(Port, SP_FLOWCONTROL_NONE));
    if (e)
        Close();
    return e;
}

int TSerialLine::Handle() const
{
    int fd = -1;
    if (Port && sp_get_port_handle(Port, &fd) == SP_OK)
        return fd;
    return -1;
}

std::size_t TSerialLine::ReadAvailable(char* buffer, std::size_t max, int& error)
{
    if (!Port) {
        error = EBADF;
        return 0;
    }
    sp_return r = sp_nonblocking_read(Port, buffer, max);
    if (r > 0) {
        error = 0;
        return static_cast<std::size_t>(r);
    }
    error = r == 0 ? SerialTimeout : ErrorOf(r);
    return 0;
}

int TSerialLine::Write(const char* data, std::size_t length)
{
    if (!Port)
        return EBADF;
    // A peer that stops reading must not hang the sender for ever.
    sp_return r = sp_blocking_write(Port, data, length, 1000);
    if (r < 0)
        return ErrorOf(r);
    return static_cast<std::size_t>(r) == length ? 0 : EAGAIN;
}

void TSerialLine::Close()
{
    if (!Port)
        return;
    sp_close(Port);
    sp_free_port(Port);
    Port = nullptr;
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
