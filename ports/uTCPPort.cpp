/*
 * Carries commands over TCP, either as a client with one stream or as a server with several.
 * ConnectStep and Listen set up the line and an idle thread, which StartReceiving then starts. The
 * threads read chunks into a parser kept per peer, while Send writes through WriteText under that
 * peer's own lock. The server's peer list is shared under PeersLock and handed out as copies.
 */
#include "ports/uTCPPort.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <thread>

#include "project/uFileLoader.h"

namespace {
// Stop requests wake the wait at once; the time-out only bounds a quiet stream's sleep.
constexpr int ReceiveTimeoutMs = 100;
constexpr std::size_t ChunkSize = 65536;
// Pending connections the system holds for the server before it accepts them.
constexpr int ListenBacklog = 64;
} // namespace

// Sends one command to a peer; WriteLock keeps commands from several threads from mixing. A full
// queue is no error to the caller: 0 comes back, and the command is either dropped and counted or,
// once begun, finished later from Tail.
int TTcpPeer::WriteText(std::string_view text, TTCPPort& port)
{
    std::lock_guard<std::mutex> lock(WriteLock);
    const bool stalled = Stalled.load(std::memory_order_relaxed);
    std::size_t written = 0;
    if (!Tail.empty()) {
        // The begun command goes out first; until it has, nothing else may enter the stream.
        const int e = Stream.Write(Tail.data(), Tail.size(), WriteWaitMs, true, written);
        // What went out leaves Tail even when the rest did not: of 60 bytes owed with 25 written,
        // 35 stay for the next call, and the new text is dropped whole.
        Tail.erase(0, written);
        if (e != 0) {
            port.DroppedFrames.fetch_add(1, std::memory_order_relaxed);
            return e == EAGAIN ? 0 : e;
        }
    }
    const int e = Stream.Write(text.data(), text.size(), WriteWaitMs, stalled, written);
    if (e == EAGAIN) {
        Stalled.store(true, std::memory_order_relaxed);
        port.Stalled.store(true, std::memory_order_relaxed);
        // With nothing written the stream is still at a command boundary, so the command can be
        // dropped. If 40 of 100 bytes went out, the other 60 are kept, or the next command would
        // run into the half one.
        if (written == 0)
            port.DroppedFrames.fetch_add(1, std::memory_order_relaxed);
        else
            Tail.assign(text.substr(written));
        return 0;
    }
    if (e == 0 && stalled) {
        Stalled.store(false, std::memory_order_relaxed);
        port.Stalled.store(false, std::memory_order_relaxed);
    }
    return e;
}

TTCPClientThread::~TTCPClientThread()
{
    RequestStop();
    Join();
}

void TTCPClientThread::Execute()
{
    std::unique_ptr<char[]> chunk(new char[ChunkSize]);
    const int fd = Peer->Stream.Handle();
    while (!StopRequested()) {
        const TWait w = WaitReadable(fd, ReceiveTimeoutMs);
        if (w == wStopped)
            break;
        // wError goes on to the read just like wReady, so the error code comes from the stream
        // itself.
        if (w == wTimeout)
            continue;
        int error = 0;
        const std::size_t n = Peer->Stream.Read(chunk.get(), ChunkSize, error);
        if (error != 0) {
            // A half command at the cut is dropped, never processed short. The stream is over:
            // the window ends the connection, or reconnects this interface alone.
            Peer->Parser.Abandon();
            Error.store(error, std::memory_order_release);
            break;
        }
        Port->FeedBytes(Peer->Parser, chunk.get(), n, false);
    }
}

TTCPServerThread::~TTCPServerThread()
{
    RequestStop();
    Join();
}

// Hands out a copy, so callers read and write without holding PeersLock, and the shared pointers
// keep a peer alive even after the list has dropped it.
std::vector<std::shared_ptr<TTcpPeer>> TTCPServerThread::Peers() const
{
    std::lock_guard<std::mutex> lock(PeersLock);
    return Connected;
}

void TTCPServerThread::AcceptWaiting()
{
    for (;;) {
        TUdpAddress from;
        const int fd = Listener.Accept(from);
        if (fd < 0)
            return;
        auto peer = std::make_shared<TTcpPeer>(fd);
        peer->Address = from;
        std::lock_guard<std::mutex> lock(PeersLock);
        // Checked after accepting, so a refused connection leaves the system's queue instead of
        // filling it. Only the host is compared, not the port it came from.
        if (static_cast<int>(Connected.size()) >= MaxPeers || (!AnyPeer && from.Host != AllowedHost)) {
            // Closed at once; the count tells the user someone knocked.
            Port->RefusedPeers.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        // The lowest number no peer of the moment holds.
        while (std::any_of(Connected.begin(), Connected.end(), [&](const auto& p) { return p->Slot == peer->Slot; }))
            ++peer->Slot;
        Connected.push_back(std::move(peer));
        Port->PeerCount.store(static_cast<int>(Connected.size()), std::memory_order_relaxed);
    }
}

void TTCPServerThread::Execute()
{
    std::unique_ptr<char[]> chunk(new char[ChunkSize]);
    std::vector<pollfd> fds;
    std::vector<std::shared_ptr<TTcpPeer>> peers;
    while (!StopRequested()) {
        // Taken anew each round, so accepted peers join the wait and removed ones leave it. fds[0]
        // is the listener and fds[i + 1] belongs to peers[i]; peers accepted further down are not
        // in this copy, so the indexes stay right.
        peers = Peers();
        fds.clear();
        fds.push_back({Listener.Handle(), POLLIN, 0});
        for (const auto& p : peers)
            fds.push_back({p->Stream.Handle(), POLLIN, 0});
        const TWait w = WaitAny(fds, ReceiveTimeoutMs);
        if (w == wStopped)
            break;
        if (w != wReady)
            continue;
        if (fds[0].revents)
            AcceptWaiting();
        // One read per ready peer and round, so a flooding peer cannot starve the others.
        std::vector<const TTcpPeer*> gone;
        for (std::size_t i = 0; i < peers.size(); ++i) {
            if (!fds[i + 1].revents)
                continue;
            TTcpPeer& peer = *peers[i];
            int error = 0;
            const std::size_t n = peer.Stream.Read(chunk.get(), ChunkSize, error);
            if (error != 0) {
                peer.Parser.Abandon();
                Port->StreamEnded(peer.Slot);
                gone.push_back(&peer);
                continue;
            }
            Port->FeedBytes(peer.Parser, chunk.get(), n, false, peer.Slot);
        }
        if (!gone.empty()) {
            // A writer still holding the peer keeps its stream open until it lets go.
            std::lock_guard<std::mutex> lock(PeersLock);
            // Matched by address, which is unique here: peers still holds the ended ones, so no
            // newcomer can have been given the same address.
            std::erase_if(Connected, [&](const std::shared_ptr<TTcpPeer>& p) {
                return std::find(gone.begin(), gone.end(), p.get()) != gone.end();
            });
            Port->PeerCount.store(static_cast<int>(Connected.size()), std::memory_order_relaxed);
        }
    }
}

TTCPPort::~TTCPPort()
{
    Disconnect();
    Box.reset();
}

TFLSet& TTCPPort::DeclareSection(TFileSections& sections, TPortList& list)
{
    TFLSection<TTCPPort, TQDPort> tcp(sections, "QDTCPPORT", [&list] { return &list.Add<TTCPPort>(); });
    tcp.Enum("role", {"client", "server"}, &TTCPPort::Role);
    tcp.String("host", &TTCPPort::Host);
    tcp.String("port", &TTCPPort::Port);
    tcp.Integer("maxClients", &TTCPPort::MaxClients);
    tcp.String("acceptFrom", &TTCPPort::AcceptFrom);
    tcp.Bool("filterActive", &TTCPPort::FilterActive);
    tcp.IntXY("filterBounds", &TTCPPort::FilterLow, &TTCPPort::FilterHigh);
    tcp.Bool("autoReconnect", &TTCPPort::AutoReconnect);
    return tcp.Set;
}

// Error 0 gives the empty failure, which tests as none. The raw number goes along with the kind,
// so failures that fall to Other can still be told apart.
TPortFailure TcpFailure(int error, const std::string& subject)
{
    TPortFailureKind kind;
    switch (error) {
    case 0: return {};
    case ECONNREFUSED: kind = TPortFailureKind::ConnectRefused; break;
    case HostNotFoundError: kind = TPortFailureKind::HostNotFound; break;
    case EHOSTUNREACH:
    case ENETUNREACH: kind = TPortFailureKind::NoRoute; break;
    case ETIMEDOUT: kind = TPortFailureKind::ConnectTimedOut; break;
    case PeerClosedError:
    case ECONNRESET:
    case EPIPE: kind = TPortFailureKind::ClosedByPeer; break;
    default: kind = TPortFailureKind::Other; break;
    }
    return {kind, error, subject};
}

TPortFailure TTCPPort::ConnectFailure(int error) const
{
    if (error == HostNotFoundError)
        return {TPortFailureKind::HostNotFound, error, Host};
    return TcpFailure(error, Subject());
}

// Moves one connection attempt on and may be called repeatedly. False means failed or still under
// way: under way keeps Attempt, a failure leaves none and sets Failure, so the next call starts
// afresh with a new lookup.
bool TTCPPort::ConnectStep(int waitMs)
{
    const auto now = std::chrono::steady_clock::now();
    if (!Attempt) {
        TUdpAddress to;
        if (const int e = ResolveTcpAddress(Host, Port, to); e != 0) {
            Failure = e == EINVAL ? TPortFailure{TPortFailureKind::BadClientPort, e, Port} : ConnectFailure(e);
            return false;
        }
        Attempt = std::make_unique<TTcpConnection>();
        if (const int e = Attempt->StartConnect(to); e != 0) {
            Attempt.reset();
            Failure = ConnectFailure(e);
            return false;
        }
        AttemptStarted = now;
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - AttemptStarted).count();
    // The limit covers the whole attempt, not each call. With a limit of 3000 ms and 2900 gone, a
    // call waits 100 ms at most.
    const int left = std::max(0, ConnectTimeoutMs - static_cast<int>(elapsed));
    const int e = Attempt->FinishConnect(std::min(waitMs, left));
    if (e == EINPROGRESS) {
        // Time remains beyond this call's wait, so the attempt goes on. Reopen passes 0 and times
        // out only once left is 0; Connect passes the full limit and so settles the attempt in one
        // call.
        if (waitMs < left)
            return false;
        Attempt.reset();
        Failure = ConnectFailure(ETIMEDOUT);
        return false;
    }
    if (e != 0) {
        Attempt.reset();
        Failure = ConnectFailure(e);
        return false;
    }
    auto peer = std::make_shared<TTcpPeer>(Attempt->Release());
    Attempt.reset();
    peer->Address = peer->Stream.Peer();
    Client = std::make_unique<TTCPClientThread>(this, std::move(peer));
    Failure = {};
    Stalled = false;
    PeerCount = 1;
    // Last: a sender in another thread that sees the line open also sees its thread.
    Connected = true;
    return true;
}

bool TTCPPort::Listen()
{
    Failure = {};
    // Resolved first with port 0, then with the real port, so that a bad address and a bad port
    // can be told apart.
    TUdpAddress local;
    if (ResolveUdpAddress(Host, "0", local) != 0)
        Failure = {TPortFailureKind::BadLocalAddress, EINVAL, Host};
    else if (ResolveUdpAddress(Host, Port, local) != 0)
        Failure = {TPortFailureKind::BadLocalPort, EINVAL, Port};
    TUdpAddress allowed;
    const bool anyPeer = AcceptFrom.empty();
    if (!Failure && !anyPeer && ResolveUdpAddress(AcceptFrom, "0", allowed) != 0)
        Failure = {TPortFailureKind::BadClientAddress, EINVAL, AcceptFrom};
    if (Failure)
        return false;
    Server = std::make_unique<TTCPServerThread>(this);
    if (const int e = Server->Listener.Listen(local, ListenBacklog); e != 0) {
        switch (e) {
        case EADDRINUSE: Failure = {TPortFailureKind::PortInUse, e, Port}; break;
        case EADDRNOTAVAIL: Failure = {TPortFailureKind::AddressNotLocal, e, Host}; break;
        case EACCES:
        case EPERM: Failure = {TPortFailureKind::PortNotAllowed, e, Port}; break;
        default: Failure = {TPortFailureKind::Other, e, Subject()}; break;
        }
        Server.reset();
        return false;
    }
    // The server's thread is not running yet, so these limits can be set without a lock.
    Server->MaxPeers = std::clamp(MaxClients, MinClients, MaxClientsLimit);
    Server->AnyPeer = anyPeer;
    Server->AllowedHost = allowed.Host;
    RefusedPeers = 0;
    PeerCount = 0;
    Stalled = false;
    Connected = true;
    return true;
}

void TTCPPort::Connect()
{
    if (Connected)
        return;
    if (Role == roleServer)
        Listen();
    else {
        // An attempt left over from Reopen has used up part of its time; a new one gets the full
        // limit.
        Attempt.reset();
        ConnectStep(ConnectTimeoutMs);
    }
    TQDPort::Connect();
}

bool TTCPPort::Reopen()
{
    if (Connected)
        return true;
    // Called every second by the window: a connection under way is looked at without
    // waiting, so an unanswering host never holds the window.
    if (!(Role == roleServer ? Listen() : ConnectStep(0)))
        return false;
    StartReceiving();
    return true;
}

void TTCPPort::Disconnect()
{
    Attempt.reset();
    // A capture that runs on learns that these streams ended here (a failed client's too: the
    // window disconnects it, whether it reconnects or ends the connection).
    if (auto old = StopReceiving(Client)) {
        old->Peer->Stream.Close();
        StreamEnded();
    }
    if (auto old = StopReceiving(Server)) {
        old->Listener.Close();
        // Closed explicitly, because a sender may still hold a copy of the list and with it the
        // peers.
        for (const auto& peer : old->Peers()) {
            peer->Stream.Close();
            StreamEnded(peer->Slot);
        }
    }
    PeerCount = 0;
}

void TTCPPort::StartReceiving()
{
    if (!Connected)
        return;
    if (Client)
        Client->Start();
    if (Server)
        Server->Start();
}

// Only a client line can fail as a whole; a server drops the peer whose stream ended and goes on
// listening.
bool TTCPPort::HasFailed() { return Client && Connected && Client->LastError() != 0; }

TPortFailure TTCPPort::LineFailure() { return TcpFailure(FailureError(), Subject()); }

int TTCPPort::FailureError() { return Client ? Client->LastError() : 0; }

// Write results are not passed on; WriteText counts what it drops. A server writes to its peers in
// turn, each with its own Tail, so a command dropped for one still goes to the others.
void TTCPPort::Send(std::string_view text)
{
    if (!Connected)
        return;
    if (Client)
        Client->Peer->WriteText(text, *this);
    else if (Server)
        for (const auto& peer : Server->Peers())
            peer->WriteText(text, *this);
}

std::string TTCPPort::GetInfo() { return (Role == roleServer ? "TCP-Server " : "TCP ") + Subject(); }

// Asks the socket, not the setting, so with port 0 this is the number the system chose. It is held
// in network byte order, hence ntohs.
uint16_t TTCPPort::ListeningPort() const
{
    return Server ? ntohs(Server->Listener.BoundAddress().Port) : 0;
}

bool TTCPPort::PeerCounts(int& connected, long long& refused) const
{
    // The arguments stay untouched for a client or a closed port, so the caller must check the
    // result first.
    if (Role != roleServer || !Connected)
        return false;
    connected = PeerCount.load(std::memory_order_relaxed);
    refused = RefusedPeers.load(std::memory_order_relaxed);
    return true;
}
