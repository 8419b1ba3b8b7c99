/*
 * Exchanges commands as UDP datagrams with one configured client. Connect checks the settings,
 * binds the socket and fills in the thread's addresses; StartReceiving then starts the thread,
 * which drains the socket and feeds datagrams from accepted senders to the framing. Send uses the
 * same socket from the caller's thread. The thread object also exists after a failed Connect, so
 * Connected must be tested along with it.
 */
#include "ports/uUDPPort.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>

#include "ports/uTcpSocket.h"
#include "project/uFileLoader.h"

namespace {
// Stop requests wake the wait at once; the time-out only bounds a quiet socket's sleep.
constexpr int ReceiveTimeoutMs = 100;
// Keeps a lasting receive error from turning the loop into a busy spin.
constexpr int ErrorPauseMs = 10;
// Larger than any datagram, so a datagram is never cut by the buffer.
constexpr std::size_t DatagramBufferSize = 65536;
} // namespace

// The thread has to end here, while Socket still exists; the base destructor runs only after the
// members are gone.
TUDPThread::~TUDPThread()
{
    RequestStop();
    Join();
}

void TUDPThread::ProcessDatagram(TFrameParser& parser, const char* data, std::size_t length)
{
    Port->FeedDatagram(parser, data, length);
}

void TUDPThread::Execute()
{
    TFrameParser parser;
    std::unique_ptr<char[]> buffer(new char[DatagramBufferSize]);
    const int fd = Socket->Handle();
    while (!StopRequested()) {
        TWait w = WaitReadable(fd, ReceiveTimeoutMs);
        if (w == wStopped)
            break;
        if (w != wReady)
            continue;
        // Drain what is queued before waiting again.
        for (;;) {
            std::size_t length = 0;
            TUdpAddress from;
            int e = Socket->Receive(buffer.get(), DatagramBufferSize, length, from);
            if (e == EAGAIN || e == EWOULDBLOCK)
                break;
            if (e != 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(ErrorPauseMs));
                break;
            }
            // There are three outcomes: the datagram is processed, counted as refused, or, if it
            // is our own, dropped without a trace.
            if (Port->AcceptsSender(from) && !(from == Self))
                ProcessDatagram(parser, buffer.get(), length);
            else if (Port->RefusesSender(from))
                Port->NoteRefused(from);
            // Tested after each datagram, so steady traffic can't hold up a stop.
            if (StopRequested())
                break;
        }
    }
}

void TUDPThread::WriteText(std::string_view text)
{
    if (StopRequested() || !Socket)
        return;
    // Send errors are not reported: the command is lost, as on any datagram network.
    Socket->SendTo(Client, text.data(), text.size());
}

// The receive thread calls back through a plain pointer to this port, so it is stopped while the
// port is still whole.
TUDPPort::~TUDPPort()
{
    Disconnect();
    Box.reset();
}

TFLSet& TUDPPort::DeclareSection(TFileSections& sections, TPortList& list)
{
    // The lambda holds list by reference, so list must still exist whenever a section is read.
    TFLSection<TUDPPort, TQDPort> udp(sections, "QDUDPPORT", [&list] { return &list.Add<TUDPPort>(); });
    udp.String("ip", &TUDPPort::LocalIp);
    udp.String("port", &TUDPPort::LocalPort);
    udp.String("clientIp", &TUDPPort::ClientIp);
    udp.String("clientPort", &TUDPPort::ClientPort);
    udp.Bool("acceptAnySender", &TUDPPort::AcceptAnySender);
    udp.Bool("autoReconnect", &TUDPPort::AutoReconnect);
    udp.Bool("filterActive", &TUDPPort::FilterActive);
    udp.IntXY("filterBounds", &TUDPPort::FilterLow, &TUDPPort::FilterHigh);
    return udp.Set;
}

bool TUDPPort::SendsToItself(const std::string& localIp, const std::string& localPort, const std::string& clientIp,
                             const std::string& clientPort)
{
    TUdpAddress local;
    TUdpAddress client;
    if (ResolveUdpAddress(localIp, localPort, local) != 0 || ResolveUdpAddress(clientIp, clientPort, client) != 0)
        return false;
    // Port 0 takes a free port, never the client's.
    if (local.Port == 0 || local.Port != client.Port)
        return false;
    const bool loopback = (ntohl(client.Host) >> 24) == 127;
    return local.Host == client.Host || (local.Host == htonl(INADDR_ANY) && loopback);
}

// Thread must exist; both callers test it first. Self comes from the bound socket, so it holds the
// real port even when LocalPort is "0".
bool TUDPPort::IsSelf(const TUdpAddress& from) const
{
    if (from == Thread->Self)
        return true;
    // Bound to every local address: our own port seen from a loopback address is ourselves.
    return Thread->Self.Host == htonl(INADDR_ANY) && from.Port == Thread->Self.Port && (ntohl(from.Host) >> 24) == 127;
}

bool TUDPPort::AcceptsSender(const TUdpAddress& from) const
{
    if (!Thread || IsSelf(from))
        return false;
    return AcceptAnySender || from.Host == Thread->Client.Host;
}

// Not the plain opposite of AcceptsSender: without a thread, or for our own datagrams, both are
// false.
bool TUDPPort::RefusesSender(const TUdpAddress& from) const
{
    // Our own datagrams coming back are no sender the user could mean.
    return Thread && !IsSelf(from) && !AcceptAnySender && from.Host != Thread->Client.Host;
}

void TUDPPort::NoteRefused(const TUdpAddress& from)
{
    // The sender is stored before the count is released, so a reader that sees the new count also
    // sees this sender or a later one. The host takes the bits above the low 16, which hold the
    // port.
    LastRefusedSender.store((uint64_t{from.Host} << 16) | from.Port, std::memory_order_relaxed);
    RefusedDatagrams.fetch_add(1, std::memory_order_release);
}

// With a count of 0, latest is left as it was.
bool TUDPPort::RefusedSenders(long long& count, std::string& latest) const
{
    count = RefusedDatagrams.load(std::memory_order_acquire);
    if (count == 0)
        return true;
    const uint64_t packed = LastRefusedSender.load(std::memory_order_relaxed);
    latest = AddressText(static_cast<uint32_t>(packed >> 16)) + ":" +
             std::to_string(ntohs(static_cast<uint16_t>(packed & 0xFFFF)));
    return true;
}

void TUDPPort::Connect()
{
    if (Connected)
        return;
    RefusedDatagrams = 0;
    LastRefusedSender = 0;
    // This also destroys the thread object of a failed attempt and closes its socket, so the port
    // is free again before Bind.
    Thread = std::make_unique<TUDPThread>(this);
    Thread->Socket = std::make_unique<TUdpSocket>();
    Failure = {};
    TUdpAddress probe;
    // The texts are checked one by one, so the user learns which of them is wrong.
    if (ResolveUdpAddress(LocalIp, "0", probe) != 0)
        Failure = {TPortFailureKind::BadLocalAddress, EINVAL, LocalIp};
    else if (ResolveUdpAddress("127.0.0.1", LocalPort, probe) != 0)
        Failure = {TPortFailureKind::BadLocalPort, EINVAL, LocalPort};
    else if (const int e = Thread->Socket->Bind(LocalIp, LocalPort); e != 0)
        Failure = BindFailure(e);
    else if (ResolveUdpAddress(ClientIp, "0", probe) != 0)
        Failure = {TPortFailureKind::BadClientAddress, EINVAL, ClientIp};
    else if (ResolveUdpAddress(ClientIp, ClientPort, Thread->Client) != 0)
        Failure = {TPortFailureKind::BadClientPort, EINVAL, ClientPort};
    else if (SendsToItself(LocalIp, LocalPort, ClientIp, ClientPort))
        Failure = {TPortFailureKind::SendsToItself, EINVAL, ClientIp + ":" + ClientPort};
    else
        Thread->Self = Thread->Socket->BoundAddress();
    // The client checks can fail after Bind succeeded. The socket then stays bound in Thread,
    // while Send and StartReceiving do nothing.
    Connected = !Failure;
    TQDPort::Connect();
}

// The last field is the setting at fault: the port text, the address text, or both when the error
// doesn't tell.
TPortFailure TUDPPort::BindFailure(int error) const
{
    switch (error) {
    case EADDRINUSE: return {TPortFailureKind::PortInUse, error, LocalPort};
    case EADDRNOTAVAIL: return {TPortFailureKind::AddressNotLocal, error, LocalIp};
    case EACCES:
    case EPERM: return {TPortFailureKind::PortNotAllowed, error, LocalPort};
    default: return {TPortFailureKind::Other, error, LocalIp + ":" + LocalPort};
    }
}

void TUDPPort::Disconnect()
{
    // The socket is closed only after StopReceiving returns the thread object, because Execute
    // works on a copy of the descriptor number that the system could give out again.
    if (auto old = StopReceiving(Thread))
        old->Socket->Close();
}

void TUDPPort::StartReceiving()
{
    if (Thread && Connected)
        Thread->Start();
}

void TUDPPort::Send(std::string_view text)
{
    if (Connected && Thread)
        Thread->WriteText(text);
}

std::string TUDPPort::GetInfo() { return "UDP " + ClientIp + " /" + ClientPort; }
