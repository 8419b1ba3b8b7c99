/*
 * Connects a port to an MQTT broker through libmosquitto and turns broker messages into frames and
 * frames into messages. Connect obtains the password, opens the client and blocks until the broker
 * answers or the time runs out; StartReceiving then makes the subscription. From there the
 * library's loop thread calls the On... methods, which pass messages on and record trouble in
 * State, Problem, Down and Refused. StateLock guards State and Problem, and StateChanged wakes the
 * waiting Open. Close ends the loop thread before it destroys the client, and a failed Connect
 * goes through Close as well.
 */
#include "ports/uMQTTPort.h"

#include <mosquitto.h>

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "expr/uValueText.h"
#include "ports/uTcpSocket.h"
#include "project/uFileLoader.h"

namespace {

// The library keeps process-wide state (its TLS setup) that must be made once.
void InitLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

// obj is the pointer Open gave to mosquitto_new. It has to be a TMQTTPort* there too, since a
// void* carries no type to convert from.
TMQTTPort& PortOf(void* obj) { return *static_cast<TMQTTPort*>(obj); }

void ConnectCallback(mosquitto*, void* obj, int rc) { PortOf(obj).OnConnect(rc); }
void DisconnectCallback(mosquitto*, void* obj, int rc) { PortOf(obj).OnDisconnect(rc); }
void SubscribeCallback(mosquitto*, void* obj, int, int count, const int* granted)
{
    PortOf(obj).OnSubscribe(count, granted);
}
void PublishCallback(mosquitto*, void* obj, int, int reason, const mosquitto_property*)
{
    PortOf(obj).OnPublished(reason);
}
// A TLS handshake that fails reaches no other callback: the library only logs it, and tries
// again.
void LogCallback(mosquitto*, void* obj, int level, const char* text)
{
    // The level is a bit mask. Only error lines that contain "SSL" count; other log lines end
    // here.
    if ((level & MOSQ_LOG_ERR) && text && std::strstr(text, "SSL"))
        PortOf(obj).OnTlsError();
}
void MessageCallback(mosquitto*, void* obj, const mosquitto_message* message)
{
    if (message)
        PortOf(obj).OnMessage(*message);
}

// Connection refusals that mean the user: bad user name or password, not authorised (MQTT
// 3.1.1 codes, then MQTT 5 reason codes).
constexpr int RefusedUser[] = {4, 5, 0x86, 0x87};
// A broker that speaks no MQTT 5 (3.1.1's code, MQTT 5's reason code).
constexpr int RefusedProtocol[] = {1, 0x84};
// A subscription or publication the broker turned down (MQTT 5 says why, with a code from here
// up; 3.1.1 has only this one).
constexpr int SubscriptionFailed = 0x80;

template <std::size_t N>
bool OneOf(int rc, const int (&codes)[N])
{
    return std::find(std::begin(codes), std::end(codes), rc) != std::end(codes);
}

// A channel number of one to three digits, or -1.
int ChannelOf(std::string_view digits)
{
    // The length limit keeps the value within 0..999. "7" and "007" both give 7; "1000", "12a" and
    // an empty text give -1.
    if (digits.empty() || digits.size() > 3)
        return -1;
    int channel = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), channel);
    if (ec != std::errc() || end != digits.data() + digits.size() || channel < 0)
        return -1;
    return channel;
}

std::string_view Trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string MakeClientId()
{
    std::random_device random;
    static constexpr char Hex[] = "0123456789abcdef";
    // Eight characters and twelve random hex digits. Ids must differ between clients, because a
    // broker drops the older connection when a second one arrives with the same id.
    std::string id = "quendar-";
    for (int i = 0; i < 12; ++i)
        id += Hex[random() % 16];
    return id;
}

} // namespace

TMQTTPort::TMQTTPort()
{
    // A broker connection is expected to come back.
    AutoReconnect = true;
}

TMQTTPort::~TMQTTPort()
{
    // The loop thread has to end while this object is still whole, since its callbacks use the
    // members. Box is released only after that.
    Disconnect();
    Box.reset();
}

TFLSet& TMQTTPort::DeclareSection(TFileSections& sections, TPortList& list)
{
    TFLSection<TMQTTPort, TQDPort> mqtt(sections, "QDMQTTPORT", [&list] { return &list.Add<TMQTTPort>(); });
    mqtt.String("host", &TMQTTPort::Host);
    mqtt.String("port", &TMQTTPort::Port);
    mqtt.String("clientId", &TMQTTPort::ClientId);
    mqtt.String("user", &TMQTTPort::User);
    mqtt.String("passwordFile", &TMQTTPort::PasswordFile);
    mqtt.String("caFile", &TMQTTPort::CaFile);
    // The names stand in the order of TMode: frames is 0, values is 1. The session password has no
    // entry in this section, only the path of a password file has.
    mqtt.Enum("mode", {"frames", "values"}, &TMQTTPort::Mode);
    mqtt.String("topicIn", &TMQTTPort::TopicIn);
    mqtt.String("topicOut", &TMQTTPort::TopicOut);
    mqtt.Integer("qos", &TMQTTPort::Qos);
    mqtt.Bool("filterActive", &TMQTTPort::FilterActive);
    mqtt.IntXY("filterBounds", &TMQTTPort::FilterLow, &TMQTTPort::FilterHigh);
    mqtt.Bool("autoReconnect", &TMQTTPort::AutoReconnect);
    return mqtt.Set;
}

TPortFailure TMQTTPort::ReadPasswordFile(const std::string& path, std::string& password)
{
    // Opened first and checked on what was opened, so nothing can be swapped in between; a
    // pipe must not hold the window.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return {errno == ENOENT ? TPortFailureKind::PasswordFileMissing : TPortFailureKind::PasswordFileUnreadable,
                errno, path};
    struct stat st {};
    // Left empty, this means success, and password is written only in that case. The mask 077
    // covers group and others: mode 0600 passes, while 0640 leaves 040 and is refused.
    TPortFailure refusal;
    if (fstat(fd, &st) != 0)
        refusal = {TPortFailureKind::PasswordFileUnreadable, errno, path};
    else if (!S_ISREG(st.st_mode))
        refusal = {TPortFailureKind::PasswordFileNotRegular, EINVAL, path};
    else if ((st.st_mode & 077) != 0)
        refusal = {TPortFailureKind::PasswordFileExposed, EPERM, path};
    else {
        char buffer[1024];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0)
            refusal = {TPortFailureKind::PasswordFileUnreadable, errno, path};
        else {
            // The first line; its line end is no part of the password.
            std::string_view text(buffer, static_cast<std::size_t>(n));
            // Without a line end, find returns npos and the whole text is taken. "secret\r\n"
            // gives "secret"; an empty first line is refused with ENODATA.
            text = text.substr(0, text.find('\n'));
            if (!text.empty() && text.back() == '\r')
                text.remove_suffix(1);
            if (text.empty())
                refusal = {TPortFailureKind::PasswordFileUnreadable, ENODATA, path};
            else
                password.assign(text);
        }
        std::fill(std::begin(buffer), std::end(buffer), '\0');
    }
    // The errno of a failed call is already kept in refusal, so closing cannot overwrite it.
    close(fd);
    return refusal;
}

bool TMQTTPort::Prepare(std::string& password)
{
    int port = 0;
    // The whole text must be a number from 1 to 65535: "18a", "0" and "65536" are refused. Open
    // relies on this check when it converts the same text again.
    const auto [end, ec] = std::from_chars(Port.data(), Port.data() + Port.size(), port);
    if (Port.empty() || ec != std::errc() || end != Port.data() + Port.size() || port < 1 || port > 65535) {
        Failure = {TPortFailureKind::BadClientPort, EINVAL, Port};
        return false;
    }
    if (ClientId.empty())
        ClientId = MakeClientId();
    // A password file takes precedence over the session password and the prompt. With neither a
    // file nor a user name, password stays empty and Open sends no credentials.
    if (!PasswordFile.empty()) {
        Failure = ReadPasswordFile(PasswordFile, password);
        return !Failure;
    }
    if (User.empty())
        return true;
    // The prompt appears only when no password is held for the session. The answer is kept, so
    // later connects do not ask again until ForgetPassword is called.
    if (SessionPassword.empty()) {
        std::string asked;
        if (!Prompt || !Prompt->AskPassword(*this, User, Subject(), asked) || asked.empty()) {
            Failure = {TPortFailureKind::PasswordNeeded, 0, User};
            return false;
        }
        SessionPassword = std::move(asked);
    }
    password = SessionPassword;
    return true;
}

bool TMQTTPort::Open(const std::string& password)
{
    InitLibrary();
    // The client starts with a clean session, so the broker keeps no subscriptions for it and
    // OnConnect has to renew them. The last argument comes back to the callbacks as obj.
    Client = mosquitto_new(ClientId.c_str(), true, this);
    if (!Client) {
        Failure = {TPortFailureKind::Other, errno, Subject()};
        return false;
    }
    // MQTT 5 where the broker speaks it: only then does a broker say that it refused a topic.
    mosquitto_int_option(Client, MOSQ_OPT_PROTOCOL_VERSION, Protocol);
    // An operator's command leaves at once rather than waiting to share a packet.
    mosquitto_int_option(Client, MOSQ_OPT_TCP_NODELAY, 1);
    // The callbacks are set before the connection starts, because the wait at the end of this
    // method is ended by what they report.
    mosquitto_connect_callback_set(Client, ConnectCallback);
    mosquitto_disconnect_callback_set(Client, DisconnectCallback);
    mosquitto_subscribe_callback_set(Client, SubscribeCallback);
    mosquitto_message_callback_set(Client, MessageCallback);
    mosquitto_publish_v5_callback_set(Client, PublishCallback);
    mosquitto_log_callback_set(Client, LogCallback);
    mosquitto_reconnect_delay_set(Client, FirstRetrySeconds, LastRetrySeconds, true);
    if (!User.empty() || !password.empty())
        mosquitto_username_pw_set(Client, User.empty() ? nullptr : User.c_str(), password.c_str());
    if (!CaFile.empty()) {
        // The broker's certificate is always checked, its name included.
        if (mosquitto_tls_set(Client, CaFile.c_str(), nullptr, nullptr, nullptr, nullptr) != MOSQ_ERR_SUCCESS ||
            mosquitto_tls_opts_set(Client, 1, nullptr, nullptr) != MOSQ_ERR_SUCCESS) {
            Failure = {TPortFailureKind::TlsFailure, 0, CaFile};
            return false;
        }
    }
    {
        // State is reset before the loop thread starts. Done later, this could wipe out an answer
        // that had already come, and the wait below would run its full time for nothing.
        std::lock_guard<std::mutex> lock(StateLock);
        State = sWaiting;
        Problem = {};
    }
    Down = false;
    Refused = false;
    const int rc = mosquitto_connect_async(Client, Host.c_str(), std::stoi(Port), KeepAliveSeconds);
    if (rc == MOSQ_ERR_EAI) {
        Failure = {TPortFailureKind::HostNotFound, HostNotFoundError, Host};
        return false;
    }
    // EINPROGRESS only says that the connection is still being made, so it is no failure; the
    // callbacks report how it ends.
    if (rc == MOSQ_ERR_ERRNO && errno != EINPROGRESS) {
        Failure = {TPortFailureKind::BrokerUnreachable, errno, Subject()};
        return false;
    }
    if (rc == MOSQ_ERR_TLS || rc == MOSQ_ERR_TLS_HANDSHAKE) {
        Failure = {TPortFailureKind::TlsFailure, rc, Subject()};
        return false;
    }
    if (mosquitto_loop_start(Client) != MOSQ_ERR_SUCCESS) {
        Failure = {TPortFailureKind::Other, errno, Subject()};
        return false;
    }
    std::unique_lock<std::mutex> lock(StateLock);
    // The condition is tested before sleeping too, so an answer that came before this point is not
    // missed. Any state but sWaiting ends the wait, and only sUp counts as success.
    StateChanged.wait_for(lock, std::chrono::milliseconds(ConnectTimeoutMs), [this] { return State != sWaiting; });
    if (State == sUp)
        return true;
    // A state still at sWaiting means that the time ran out. Otherwise a callback has left the
    // reason in Problem, and it is copied while the lock is held.
    Failure = State == sWaiting ? TPortFailure{TPortFailureKind::ConnectTimedOut, ETIMEDOUT, Subject()} : Problem;
    return false;
}

void TMQTTPort::Connect()
{
    if (Connected)
        return;
    Failure = {};
    IgnoredMessages = 0;
    ReceivedMessages = 0;
    std::string password;
    Protocol = MQTT_PROTOCOL_V5;
    bool open = Prepare(password) && Open(password);
    // Only a refusal of the protocol version, code 1 or 0x84, leads to the second attempt. Close
    // must come first, since Open creates a new client and would lose the old one.
    if (!open && Failure.Kind == TPortFailureKind::BrokerRefused &&
        OneOf(Failure.Error, RefusedProtocol)) {
        // An older broker: once more in its language.
        Close();
        Failure = {};
        Protocol = MQTT_PROTOCOL_V311;
        open = Open(password);
    }
    // The local copy is overwritten only here because the second attempt needs it too.
    std::fill(password.begin(), password.end(), '\0');
    if (!open) {
        Close();
        // A password the broker turned down is asked for again next time.
        if (Failure.Kind == TPortFailureKind::NotAuthorised && PasswordFile.empty())
            ForgetPassword();
    }
    Stalled = false;
    Connected = open;
    TQDPort::Connect();
}

void TMQTTPort::Close()
{
    // Cleared first, so that messages still arriving are ignored and a reconnect in these last
    // moments does not subscribe again.
    Receiving = false;
    if (!Client)
        return;
    // The loop thread ends before anything it calls into goes; it may be inside the sink, so
    // no lock of ours is held while it is joined.
    mosquitto_disconnect(Client);
    // With false this waits for the thread to finish by itself, which it does only because
    // mosquitto_disconnect was called before.
    mosquitto_loop_stop(Client, false);
    mosquitto* old = nullptr;
    {
        // Connected and Client change together under the senders' lock. The client is destroyed
        // after the pointer has been taken away.
        auto senders = LockSenders();
        Connected = false;
        old = Client;
        Client = nullptr;
    }
    mosquitto_destroy(old);
    std::lock_guard<std::mutex> lock(StateLock);
    State = sIdle;
    Down = false;
    Refused = false;
}

void TMQTTPort::Disconnect() { Close(); }

// The "+" stands for exactly one topic level: "quendar/in/+" takes "quendar/in/7" but not
// "quendar/in/7/x".
std::string TMQTTPort::SubscribedTopic() const { return Mode == modeValues ? TopicIn + "/+" : TopicIn; }

void TMQTTPort::Subscribe()
{
    if (Client)
        mosquitto_subscribe(Client, nullptr, SubscribedTopic().c_str(), std::clamp(Qos, 0, 1));
}

void TMQTTPort::StartReceiving()
{
    if (!Connected || Receiving)
        return;
    // Set before subscribing, because a broker may send a retained message at once and OnMessage
    // drops whatever comes while this is false.
    Receiving = true;
    Subscribe();
}

void TMQTTPort::OnConnect(int rc)
{
    {
        std::lock_guard<std::mutex> lock(StateLock);
        if (rc == 0) {
            State = sUp;
            // A refused topic outlives a reconnect, so its reason must stay in Problem; other
            // problems are settled once the broker accepts the connection.
            if (!Refused)
                Problem = {};
        } else {
            State = sRefused;
            Problem = OneOf(rc, RefusedUser)
                          ? TPortFailure{TPortFailureKind::NotAuthorised, rc, User}
                          : TPortFailure{TPortFailureKind::BrokerRefused, rc, Subject()};
        }
    }
    Down = rc != 0;
    StateChanged.notify_all();
    // A broker that came back knows nothing of us: the subscription is made again.
    if (rc == 0 && Receiving)
        Subscribe();
}

void TMQTTPort::OnDisconnect(int rc)
{
    // Zero means that the disconnect was asked for by this side, as Close does, so it is not
    // recorded as trouble.
    if (rc == 0)
        return;
    {
        std::lock_guard<std::mutex> lock(StateLock);
        // A refused topic says more than the drop that may follow it (some library versions
        // end the connection after a refused publication).
        if (State != sRefused && !Refused) {
            // With a CA file set, a failure before the connection was ever up is put down to TLS,
            // unless the library reports a plain lost connection.
            const bool tls = !CaFile.empty() && (rc == MOSQ_ERR_TLS || rc == MOSQ_ERR_TLS_HANDSHAKE ||
                                                 (State == sWaiting && rc != MOSQ_ERR_CONN_LOST));
            Problem = tls ? TPortFailure{TPortFailureKind::TlsFailure, rc, Subject()}
                          : TPortFailure{TPortFailureKind::BrokerUnreachable, rc, Subject()};
        }
        // A refusal stays in place, so the drop that follows it cannot hide the broker's answer
        // from Open.
        if (State != sRefused)
            State = sDown;
    }
    Down = true;
    StateChanged.notify_all();
}

void TMQTTPort::OnTlsError()
{
    {
        std::lock_guard<std::mutex> lock(StateLock);
        Problem = {TPortFailureKind::TlsFailure, MOSQ_ERR_TLS, Subject()};
        if (State != sRefused)
            State = sDown;
    }
    Down = true;
    StateChanged.notify_all();
}

void TMQTTPort::OnSubscribe(int count, const int* granted)
{
    // Each entry is the granted QoS or a failure code: 1 is accepted, while 0x87 marks the topic
    // as forbidden.
    for (int i = 0; i < count; ++i)
        if (granted[i] >= SubscriptionFailed) {
            std::lock_guard<std::mutex> lock(StateLock);
            Problem = {TPortFailureKind::TopicForbidden, granted[i], SubscribedTopic()};
            Refused = true;
        }
}

void TMQTTPort::OnPublished(int reason)
{
    // Only MQTT 5 at QoS 1 tells: a broker drops what a client may not publish.
    if (reason < SubscriptionFailed)
        return;
    std::lock_guard<std::mutex> lock(StateLock);
    // The channel's own topic is not known here, so values mode names the whole group, such as
    // "quendar/out/+".
    Problem = {TPortFailureKind::TopicForbidden, reason, Mode == modeValues ? TopicOut + "/+" : TopicOut};
    Refused = true;
}

void TMQTTPort::OnMessage(const mosquitto_message& message)
{
    if (!Receiving.load(std::memory_order_relaxed))
        return;
    ReceivedMessages.fetch_add(1, std::memory_order_relaxed);
    const char* payload = static_cast<const char*>(message.payload);
    const std::size_t length = payload ? static_cast<std::size_t>(message.payloadlen) : 0;
    if (Mode == modeFrames)
        FeedDatagram(Parser, payload, length);
    else
        TakeValue(message.topic ? std::string_view(message.topic) : std::string_view(),
                  std::string_view(payload ? payload : "", length));
}

void TMQTTPort::TakeValue(std::string_view topic, std::string_view payload)
{
    // The channel is what follows the last slash. A topic without a slash, or with anything but a
    // channel number there, is counted as ignored.
    const std::size_t slash = topic.rfind('/');
    const int channel = slash == std::string_view::npos ? -1 : ChannelOf(topic.substr(slash + 1));
    if (channel < 0 || channel > MaxChannel || payload.size() > MaxValueText) {
        IgnoredMessages.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // Built in place: "#", channel, type letter, payload, ";".
    char frame[1 + 3 + 1 + MaxValueText + 1];
    char* p = frame;
    *p++ = '#';
    // Three characters are enough because the channel is at most 999, and the payload limit
    // checked above keeps the rest within frame.
    p = std::to_chars(p, p + 3, channel).ptr;
    const std::string_view number = Trimmed(payload);
    bool numeric = false;
    if (!number.empty())
        StrToFloatCheck(number, numeric);
    // Only a number loses its surrounding blanks; text is passed on as it came. On channel 7, "
    // 21.5\n" becomes "#7F21.5;" and " on" becomes "#7S on;".
    const std::string_view value = numeric ? number : payload;
    *p++ = numeric ? 'F' : 'S';
    p = std::copy(value.begin(), value.end(), p);
    *p++ = ';';
    DeliverBuiltFrame(std::string_view(frame, static_cast<std::size_t>(p - frame)));
}

bool TMQTTPort::Impaired() const { return Down || Refused; }

// AutoReconnect decides how the same trouble is shown: as a failure here when it is off, as
// recovery in Recovering when it is on. The two are never both true for one state.
bool TMQTTPort::HasFailed() { return Connected && Impaired() && !AutoReconnect; }

bool TMQTTPort::Recovering() const { return Connected && Impaired() && AutoReconnect; }

TPortFailure TMQTTPort::LineFailure()
{
    std::lock_guard<std::mutex> lock(StateLock);
    return Problem;
}

int TMQTTPort::FailureError()
{
    std::lock_guard<std::mutex> lock(StateLock);
    return Problem.Error;
}

void TMQTTPort::Send(std::string_view text)
{
    if (!Connected || !Client)
        return;
    const int qos = std::clamp(Qos, 0, 1);
    int rc;
    if (Mode == modeFrames) {
        rc = mosquitto_publish(Client, nullptr, TopicOut.c_str(), static_cast<int>(text.size()), text.data(), qos, false);
    } else {
        // "#", channel, type letter, value, ";": the value alone goes to the channel's topic.
        std::size_t type = 1;
        // Stops at the type letter. For "#12F3.5;" type ends at 3, the channel is 12 and the value
        // "3.5". A fourth digit is taken in as well, so that ChannelOf refuses the number.
        while (type < text.size() && type <= 4 && text[type] >= '0' && text[type] <= '9')
            ++type;
        const int channel = ChannelOf(text.substr(1, type - 1));
        // The type letter must come before the closing ";", so "#12;" is refused. A frame of
        // another form is skipped without being counted as dropped.
        if (text.size() < 3 || text.front() != '#' || text.back() != ';' || channel < 0 || type >= text.size() - 1 ||
            (text[type] != 'F' && text[type] != 'S'))
            return;
        const std::string_view value = text.substr(type + 1, text.size() - type - 2);
        const std::string topic = TopicOut + "/" + std::to_string(channel);
        rc = mosquitto_publish(Client, nullptr, topic.c_str(), static_cast<int>(value.size()), value.data(), qos, false);
    }
    if (rc != MOSQ_ERR_SUCCESS)
        DroppedFrames.fetch_add(1, std::memory_order_relaxed);
}

std::string TMQTTPort::GetInfo() { return "MQTT " + Subject() + " " + TopicIn; }
