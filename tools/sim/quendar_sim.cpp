// quendar-sim: plays a remote device for a Quendar panel. It sends a mix of numeric and text
// commands (sine, ramp, counter, status words, console lines on channel 0) at a chosen rate
// over UDP, TCP or an MQTT broker on the loopback network and/or a serial line or
// pseudo-terminal, prints every
// command it receives from the panel and answers it with a text on the answer channel.

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <memory>
#include <mosquitto.h>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "core/uFraming.h"
#include "expr/uValueText.h"
#include "ports/uSerialLine.h"
#include "ports/uTcpSocket.h"
#include "ports/uReplayPort.h"
#include "ports/uUdpSocket.h"
#include "tools/sim/sim_replay.h"

namespace {

std::atomic<bool> Stop{false};
// Only sets the flag, since little else is allowed in a signal handler. The loops in main test it,
// so a stop still reaches the code that removes the pseudo-terminal link.
void OnSignal(int) { Stop = true; }

const char* const Usage = R"(Usage: quendar-sim [options]

Plays a remote device for a Quendar panel: sends commands such as "#1F12.5;" (channel 1,
number 12.5) and "#4SRunning;" (channel 4, text), and prints every command it receives.

Transport (at least one; UDP on the default addresses when none is given):
  --udp                    use UDP with the addresses below
  --listen IP:PORT         local UDP address to bind          (default 127.0.0.1:15006)
  --send-to IP:PORT        the panel's UDP address             (default 127.0.0.1:15005)
                           Only loopback addresses (127.x.x.x) are accepted.
  --tcp-connect IP:PORT    connect to a panel's TCP server interface (tried again every half
                           second until it answers, and after it closes)
  --tcp-listen IP:PORT     listen for panels' TCP client interfaces (any number at once)
  --mqtt IP:PORT           publish through the MQTT broker there (tried again until it answers)
  --topic T                the topic published to (default quendar/in); commands from the
                           panel are read from --reply-topic (default quendar/out)
  --values                 MQTT values mode: each value alone on T/<channel> ("12.5" on
                           quendar/in/1), as plain IoT devices publish; else frames mode
                           (--batch frames per message)
  --qos N                  MQTT quality of service, 0 or 1 (default 0)
  --serial PATH            use a serial device (or an existing pseudo-terminal)
  --pty LINK               create a pseudo-terminal, make LINK a symbolic link to the panel's
                           side and use the other side (give LINK as the panel's port name)
  --baud N                 baud rate for --serial (default 115200)

What is sent:
  --rate N                 commands per second, all kinds together (default 20; 0 = receive only)
  --count N                stop after N commands (default: run until interrupted)
  --duration S             stop after S seconds
  --batch N                frames per UDP datagram (default 1)
  --quiet                  do not print received commands
  --answer-channel N       answer every received command with a text on channel N, such as
                           "#9SKanal 20: 1;" for "#20F1;" (default 9; 0 = no answers)

Session captures (.qcap, as the panel's "Sitzung aufzeichnen" writes them):
  --replay FILE            send the capture's bytes with their recorded timing instead of the
                           mix, over the transport given (--udp: one datagram per record;
                           --tcp-connect, --serial, --pty: the bytes as a stream); every
                           recorded interface goes to that one transport
  --speed X                replay speed factor 0.1 to 100, or max (default 1)
  --loop                   replay from the start again at the end, until interrupted
  --dump FILE              print the capture as text (time, interface, D datagram or S stream
                           chunk, the bytes escaped) and end

The mix cycles through: channel 1 sine (amplitude 100, period 10 s) with its cosine on
channel 5 in the same send, channel 2 ramp 0..100 over 20 s, channel 3 counter, channel 4 status word ("Bereit", "Läuft", "Störung", "Wartung"),
and every 50th command a console line on channel 0.
)";

// A TCP connection to a panel and the framing of what it sends.
struct TTcpLink {
    // Owns the connection; erasing the link from the vector in main destroys it with its parser.
    std::unique_ptr<TTcpConnection> Stream;
    // One parser per connection, because a stream may split a frame anywhere and the halves of two
    // panels must not be mixed.
    TFrameParser Parser;
    bool Outgoing = false; // made by --tcp-connect (made again when it closes)
};

// Writes without waiting: a panel that does not read loses commands, the simulator never stalls.
bool SendToLink(TTcpLink& link, const std::string& bytes)
{
    std::size_t written = 0;
    const int e = link.Stream->Write(bytes.data(), bytes.size(), 0, true, written);
    // EAGAIN counts as success: the connection is only full, not broken. Any other error returns
    // false, which the caller can use to drop the link.
    return e == 0 || e == EAGAIN;
}

bool IsLoopback(const TUdpAddress& a) { return (ntohl(a.Host) >> 24) == 127; }

bool SplitAddress(const std::string& text, std::string& ip, std::string& port)
{
    auto colon = text.rfind(':');
    if (colon == std::string::npos)
        return false;
    ip = text.substr(0, colon);
    port = text.substr(colon + 1);
    return true;
}

std::string NumberFrame(int channel, double v)
{
    bool valid;
    return "#" + std::to_string(channel) + "F" + FloatToTextCheck(v, valid) + ";";
}

// The n-th command of the mix at time t seconds.
std::string MixCommand(long n, double t)
{
    static const char* const states[] = {"Bereit", "Läuft", "Störung", "Wartung"};
    // Falls on n = 49, 99, 149 and so on, always odd, so it takes the place of a ramp or status
    // command and never of the sine or counter. The text ends in a backslash and the letter n, two
    // characters, not a newline byte.
    if (n % 50 == 49)
        return "#0SSimulator: " + std::to_string(n + 1) + " Befehle gesendet\\n;";
    switch (n % 4) {
    // At t = 2.5 s the sine is 100 and the cosine 0. Rounding to three decimals keeps the frames
    // short and turns the tiny remainder of the cosine into a plain 0.
    case 0:
        // The cosine of the same moment goes with the sine: together they draw a circle.
        return NumberFrame(1, std::round(100 * std::sin(2 * M_PI * t / 10) * 1000) / 1000) +
               NumberFrame(5, std::round(100 * std::cos(2 * M_PI * t / 10) * 1000) / 1000);
    // Five units a second, starting again every 20 s: t = 12.5 gives 62.5 and t = 21 gives 5.
    case 1: return NumberFrame(2, std::round(std::fmod(t, 20.0) * 5 * 100) / 100);
    // Integer division counts the rounds of four: n = 2 sends 0, n = 6 sends 1.
    case 2: return NumberFrame(3, static_cast<double>(n / 4));
    // The state changes every ten rounds, that is every 40 commands: n = 3 sends the first, n = 43
    // the second, and n = 163 the first again.
    default: return "#4S" + std::string(states[(n / 4 / 10) % 4]) + ";";
    }
}

// The answer to a command from the panel: "Kanal 20: 1" for "#20F1;", on the answer channel.
// Empty for a command on the answer channel itself, so that a panel sending back what it
// shows cannot start an endless exchange.
std::string AnswerFrame(std::string_view frame, int answerChannel)
{
    // The shortest frame answered has four characters, such as "#1F;", whose payload is empty. A
    // channel of 0 or below turns answers off here, so callers need no test of their own.
    if (answerChannel <= 0 || frame.size() < 4 || frame.front() != '#' || frame.back() != ';')
        return {};
    std::size_t i = 1;
    int channel = 0;
    while (i < frame.size() && frame[i] >= '0' && frame[i] <= '9')
        channel = channel * 10 + (frame[i++] - '0');
    // Needs at least one digit (i is still 1 without one) and then F or S as the type.
    if (i == 1 || i + 1 >= frame.size() || channel == answerChannel || (frame[i] != 'F' && frame[i] != 'S'))
        return {};
    // For "#20F1;" i stops at 3, so the payload is the one character from index 4. With a head of
    // 13 characters and the closing semicolon, a limit of 255 leaves 241 for the payload.
    const std::string head = "#" + std::to_string(answerChannel) + "SKanal " + std::to_string(channel) + ": ";
    std::string payload(frame.substr(i + 1, frame.size() - i - 2));
    // A frame holds at most 255 characters; a long text is answered cut short.
    payload.resize(std::min(payload.size(), static_cast<std::size_t>(MaxFrameLength) - head.size() - 1));
    return head + payload + ";";
}

// Prints the complete frames in data and collects their answers.
void TakeFrames(TFrameParser& parser, const char* data, std::size_t n, const char* via, bool quiet,
                int answerChannel, std::string& answers)
{
    // Bytes go in one at a time, and the frame is used as soon as the parser reports it, before
    // the next byte is fed. An unfinished frame stays in the caller's parser, so stream callers
    // must pass the same one each time.
    for (std::size_t i = 0; i < n; ++i)
        if (parser.Feed(data[i]) == TFrameParser::frFrame) {
            if (!quiet) {
                // The frame is a view with a length, so the length is given to printf instead of
                // relying on a closing zero. The flush shows each command at once even when the
                // output goes to a pipe.
                std::printf("recv %s: %.*s\n", via, static_cast<int>(parser.Frame().size()), parser.Frame().data());
                std::fflush(stdout);
            }
            // Answers are appended, so several frames from one read leave in a single send. The
            // caller starts with an empty string.
            answers += AnswerFrame(parser.Frame(), answerChannel);
        }
}

// The broker link: publishes the mix and collects what the panel publishes on the reply topic
// (the library's own thread receives; the main loop prints and answers).
class TMqttLink {
public:
    bool Open(const std::string& host, int port, const std::string& replyTopic, bool values, int qos)
    {
        // Must come before any other call of the library. The fields the callbacks read are set
        // before the library's thread starts at the end of this method, so they need no lock.
        mosquitto_lib_init();
        Values = values;
        Qos = qos;
        // In values mode the plus sign matches exactly one topic level, so quendar/out/20 arrives
        // whatever the channel number is.
        ReplyTopic = values ? replyTopic + "/+" : replyTopic;
        // Without a client id the library makes one up, which requires the clean session asked for
        // here. The object pointer comes back in each callback, so this object must stay at its
        // address while the client lives.
        Client = mosquitto_new(nullptr, true, this);
        if (!Client)
            return false;
        // Subscribing here, not once after the start, repeats it after every reconnect; with a
        // clean session the broker forgets the subscription when the connection ends.
        mosquitto_connect_callback_set(Client, [](mosquitto* m, void* obj, int rc) {
            auto* self = static_cast<TMqttLink*>(obj);
            if (rc == 0)
                mosquitto_subscribe(m, nullptr, self->ReplyTopic.c_str(), self->Qos);
            self->Up = rc == 0;
        });
        mosquitto_disconnect_callback_set(Client, [](mosquitto*, void* obj, int) { static_cast<TMqttLink*>(obj)->Up = false; });
        mosquitto_message_callback_set(Client, [](mosquitto*, void* obj, const mosquitto_message* m) {
            auto* self = static_cast<TMqttLink*>(obj);
            std::string payload(static_cast<const char*>(m->payload), static_cast<std::size_t>(m->payloadlen));
            if (self->Values) {
                // Back into a frame, so printing and answering are those of the other links.
                const std::string topic = m->topic;
                // Payload "1" on quendar/out/20 becomes "#20S1;". The type is always S, since a
                // bare value does not tell whether it was sent as a number or as text.
                payload = "#" + topic.substr(topic.rfind('/') + 1) + "S" + payload + ";";
            }
            // Runs in the library's thread, while TakeInbox runs in the main loop. Whole messages
            // are appended under the lock, so the main loop never sees half of one.
            std::lock_guard<std::mutex> lock(self->Lock);
            self->Inbox += payload;
        });
        // Retries start one second apart and back off to at most five, so a missing broker is not
        // asked without pause.
        mosquitto_reconnect_delay_set(Client, 1, 5, true);
        // Does not wait for the broker: the thread started next makes the connection and repeats
        // it. Open therefore succeeds with no broker running and fails only when the client or its
        // thread cannot be made.
        mosquitto_connect_async(Client, host.c_str(), port, 10);
        return mosquitto_loop_start(Client) == MOSQ_ERR_SUCCESS;
    }
    ~TMqttLink()
    {
        if (!Client)
            return;
        // The order matters: the disconnect lets the network thread end, the unforced stop waits
        // for that end, and only then may the client be freed, as callbacks could still use it
        // before.
        mosquitto_disconnect(Client);
        mosquitto_loop_stop(Client, false);
        mosquitto_destroy(Client);
        mosquitto_lib_cleanup();
    }
    // One message of frames, or (values mode) each frame's value on its channel's topic.
    void Publish(const std::string& topic, const std::string& frames)
    {
        if (!Values) {
            mosquitto_publish(Client, nullptr, topic.c_str(), static_cast<int>(frames.size()), frames.data(), Qos, false);
            return;
        }
        // A command may hold two frames, as the sine with its cosine does, and each becomes a
        // message of its own. The parser is local, so nothing is carried over from one call to the
        // next.
        TFrameParser parser;
        for (char c : frames)
            if (parser.Feed(c) == TFrameParser::frFrame) {
                const std::string_view f = parser.Frame();
                // Only digits stand before the type letter, so the first F or S is the type even
                // if the text contains more of them. For "#1F12.5;" it is at index 2, which gives
                // the topic ending /1 and the value 12.5.
                const std::size_t type = f.find_first_of("FS");
                const std::string channelTopic = topic + "/" + std::string(f.substr(1, type - 1));
                const std::string_view value = f.substr(type + 1, f.size() - type - 2);
                mosquitto_publish(Client, nullptr, channelTopic.c_str(), static_cast<int>(value.size()), value.data(), Qos,
                                  false);
            }
    }
    std::string TakeInbox()
    {
        std::lock_guard<std::mutex> lock(Lock);
        // Takes the text and empties the inbox under one lock, so a message arriving meanwhile is
        // neither lost nor returned twice.
        return std::exchange(Inbox, {});
    }
    // Tells that a client exists, not that the broker is connected.
    bool Active() const { return Client != nullptr; }
    std::atomic<bool> Up{false};

private:
    mosquitto* Client = nullptr;
    bool Values = false;
    int Qos = 0;
    std::string ReplyTopic;
    // Guards Inbox alone.
    std::mutex Lock;
    std::string Inbox;
};

} // namespace

int main(int argc, char** argv)
{
    std::string listen = "127.0.0.1:15006", sendTo = "127.0.0.1:15005", serial, ptyLink, tcpConnect, tcpListen;
    std::string mqtt, topic = "quendar/in", replyTopic = "quendar/out";
    bool mqttValues = false;
    int qos = 0;
    bool udp = false, quiet = false;
    // A negative duration or count means no limit; the main loop tests them only from 0 up.
    double rate = 20, duration = -1;
    long count = -1;
    int baud = 115200, batch = 1, answerChannel = 9;
    std::string replayFile;
    double replaySpeed = 1;
    bool replayLoop = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read the
        // value as an option. A missing value ends the program with status 2.
        auto value = [&](const char* name) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quendar-sim: %s needs a value\n", name);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (a == "--udp") udp = true;
        else if (a == "--listen") { listen = value("--listen"); udp = true; }
        else if (a == "--send-to") { sendTo = value("--send-to"); udp = true; }
        else if (a == "--tcp-connect") tcpConnect = value("--tcp-connect");
        else if (a == "--tcp-listen") tcpListen = value("--tcp-listen");
        else if (a == "--mqtt") mqtt = value("--mqtt");
        else if (a == "--topic") topic = value("--topic");
        else if (a == "--reply-topic") replyTopic = value("--reply-topic");
        else if (a == "--values") mqttValues = true;
        else if (a == "--qos") qos = std::clamp(std::atoi(value("--qos").c_str()), 0, 1);
        else if (a == "--serial") serial = value("--serial");
        else if (a == "--pty") ptyLink = value("--pty");
        else if (a == "--baud") baud = std::atoi(value("--baud").c_str());
        else if (a == "--rate") rate = std::atof(value("--rate").c_str());
        else if (a == "--count") count = std::atol(value("--count").c_str());
        else if (a == "--duration") duration = std::atof(value("--duration").c_str());
        else if (a == "--batch") batch = std::max(1, std::atoi(value("--batch").c_str()));
        else if (a == "--quiet") quiet = true;
        else if (a == "--replay") replayFile = value("--replay");
        else if (a == "--speed") replaySpeed = TReplayPort::ParseSpeed(value("--speed"));
        else if (a == "--loop") replayLoop = true;
        else if (a == "--dump") return DumpCapture(value("--dump"), stdout, stderr);
        else if (a == "--answer-channel") answerChannel = std::atoi(value("--answer-channel").c_str());
        else {
            std::fprintf(stderr, "quendar-sim: unknown option %s (see --help)\n", a.c_str());
            return 2;
        }
    }
    if (!udp && serial.empty() && ptyLink.empty() && tcpConnect.empty() && tcpListen.empty() && mqtt.empty())
        udp = true;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Writing to a connection the panel has closed would otherwise kill the process. Ignored, the
    // signal leaves an EPIPE error that only drops that link.
    std::signal(SIGPIPE, SIG_IGN);

    TUdpSocket sock;
    TUdpAddress panel;
    if (udp) {
        std::string lip, lport, rip, rport;
        if (!SplitAddress(listen, lip, lport) || !SplitAddress(sendTo, rip, rport)) {
            std::fprintf(stderr, "quendar-sim: addresses are written IP:PORT\n");
            return 2;
        }
        // Tests the resolved address, not the text, because that is where the datagrams go.
        if (ResolveUdpAddress(rip, rport, panel) != 0 || (ntohl(panel.Host) >> 24) != 127) {
            std::fprintf(stderr, "quendar-sim: --send-to must be a loopback address 127.x.x.x:PORT\n");
            return 2;
        }
        if (int e = sock.Bind(lip, lport)) {
            std::fprintf(stderr, "quendar-sim: cannot bind %s: %s\n", listen.c_str(), std::strerror(e));
            return 1;
        }
    }

    // TCP: only on the loopback network, like UDP.
    TUdpAddress tcpPanel, tcpLocal;
    TTcpListener tcpListener;
    // Both options share one check. The tuples hold pointers, so resolving fills tcpPanel and
    // tcpLocal directly, and an option that was not given is skipped.
    for (const auto& [text, address, option] :
         {std::tuple{&tcpConnect, &tcpPanel, "--tcp-connect"}, std::tuple{&tcpListen, &tcpLocal, "--tcp-listen"}}) {
        if (text->empty())
            continue;
        std::string ip, port;
        if (!SplitAddress(*text, ip, port) || ResolveUdpAddress(ip, port, *address) != 0 || !IsLoopback(*address)) {
            std::fprintf(stderr, "quendar-sim: %s must be a loopback address 127.x.x.x:PORT\n", option);
            return 2;
        }
    }
    // Declared at this level so that each later return from main runs its destructor, which ends
    // the network thread.
    TMqttLink broker;
    if (!mqtt.empty()) {
        std::string ip, port;
        TUdpAddress address;
        if (!SplitAddress(mqtt, ip, port) || ResolveUdpAddress(ip, port, address) != 0 || !IsLoopback(address)) {
            std::fprintf(stderr, "quendar-sim: --mqtt must be a loopback address 127.x.x.x:PORT\n");
            return 2;
        }
        if (!broker.Open(ip, std::atoi(port.c_str()), replyTopic, mqttValues, qos)) {
            std::fprintf(stderr, "quendar-sim: cannot start the MQTT client\n");
            return 1;
        }
        std::printf("publishing to MQTT %s topic %s%s\n", mqtt.c_str(), topic.c_str(), mqttValues ? "/<channel>" : "");
    }
    if (!tcpListen.empty()) {
        if (int e = tcpListener.Listen(tcpLocal, 16)) {
            std::fprintf(stderr, "quendar-sim: cannot listen on %s: %s\n", tcpListen.c_str(), std::strerror(e));
            return 1;
        }
        std::printf("listening on TCP %s\n", tcpListen.c_str());
    }
    std::vector<TTcpLink> links;
    auto nextConnect = std::chrono::steady_clock::now();
    bool connectedLink = false;

    TSerialLine line;
    int ptyMaster = -1;
    if (!ptyLink.empty()) {
        int device = -1;
        char name[256] = {};
        if (openpty(&ptyMaster, &device, name, nullptr, nullptr) != 0) {
            std::perror("quendar-sim: openpty");
            return 1;
        }
        // Keep the panel's side open here too, so the line survives the panel reconnecting.
        termios t{};
        // Raw mode is needed because a terminal by default echoes input and holds it back until a
        // line ends, while frames end in a semicolon.
        tcgetattr(device, &t);
        cfmakeraw(&t);
        tcsetattr(device, TCSANOW, &t);
        // A link left from an earlier run would make symlink fail, as it does not replace an
        // existing name.
        unlink(ptyLink.c_str());
        if (symlink(name, ptyLink.c_str()) != 0) {
            std::perror("quendar-sim: symlink");
            return 1;
        }
        // When nobody reads the panel's side its buffer fills up; a blocking write would then
        // stall the main loop, whereas this one fails with EAGAIN and the command is lost.
        fcntl(ptyMaster, F_SETFL, fcntl(ptyMaster, F_GETFL) | O_NONBLOCK);
        std::printf("pseudo-terminal %s linked as %s\n", name, ptyLink.c_str());
    } else if (!serial.empty()) {
        if (int e = line.Open(serial, baud, 8, 'N', 0)) {
            std::fprintf(stderr, "quendar-sim: cannot open %s: %s\n", serial.c_str(), std::strerror(e));
            return 1;
        }
    }
    // The pseudo-terminal wins when both are given. From here on the two are treated alike, and a
    // negative descriptor switches the serial branches off.
    const int serialFd = ptyMaster >= 0 ? ptyMaster : line.Handle();
    std::fflush(stdout);
    if (!replayFile.empty()) {
        // The panel's TCP server is waited for; then every record goes out whole.
        TTcpConnection stream;
        // Skipped at once without --tcp-connect, since the first condition is false. Each failed
        // try closes the stream before the next, and a signal ends the waiting.
        while (!tcpConnect.empty() && !Stop && (stream.StartConnect(tcpPanel) != 0 || stream.FinishConnect(200) != 0)) {
            stream.Close();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        long replayed = 0;
        const int rc = ReplayCapture(
            replayFile, replaySpeed, replayLoop,
            [&](const TCaptureRecord& r) {
                if (udp)
                    sock.SendTo(panel, r.Bytes.data(), r.Bytes.size());
                std::size_t written = 0;
                if (!tcpConnect.empty())
                    stream.Write(r.Bytes.data(), r.Bytes.size(), 1000, false, written);
                // The descriptor may accept only part of a record: if 200 of 300 bytes go out, the
                // next write starts at byte 200. When it is full, poll waits up to a second for
                // room; after that, or on another error, the rest of the record is dropped.
                for (std::size_t done = 0; serialFd >= 0 && done < r.Bytes.size();) {
                    const ssize_t n = write(serialFd, r.Bytes.data() + done, r.Bytes.size() - done);
                    pollfd out{serialFd, POLLOUT, 0};
                    if (n > 0)
                        done += static_cast<std::size_t>(n);
                    else if (errno != EAGAIN || poll(&out, 1, 1000) <= 0)
                        break;
                }
            },
            Stop, stderr, replayed);
        if (!ptyLink.empty())
            unlink(ptyLink.c_str());
        std::fprintf(stderr, "quendar-sim: replayed %ld records\n", replayed);
        return rc;
    }

    // Each source has its own parser, so the start of a frame on the serial line cannot be
    // completed by bytes from elsewhere.
    TFrameParser udpParser, serialParser;
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    // At 20 commands a second this is 50 ms. A rate of 0 would divide by zero; its period is never
    // used, as sending is tested for a positive rate.
    const auto period = rate > 0 ? std::chrono::duration<double>(1.0 / rate) : std::chrono::duration<double>(0);
    long sent = 0;
    std::string datagram, message;
    // Large enough for the biggest UDP datagram, whose payload is under 65536 bytes; the TCP and
    // serial reads share it.
    std::vector<char> buf(65536);
    TFrameParser mqttParser;
    while (!Stop) {
        const auto now = std::chrono::steady_clock::now();
        const double t = std::chrono::duration<double>(now - start).count();
        if (duration >= 0 && t >= duration)
            break;
        // The limit counts only while sending: with a rate of 0 nothing is ever sent, and --count
        // 0 would otherwise end a receive-only run at once.
        if (count >= 0 && sent >= count && rate > 0)
            break;
        // The client link: (re)connected while none is open.
        if (!tcpConnect.empty() && !connectedLink && now >= nextConnect) {
            auto stream = std::make_unique<TTcpConnection>();
            if (stream->StartConnect(tcpPanel) == 0 && stream->FinishConnect(200) == 0) {
                links.push_back({std::move(stream), {}, true});
                connectedLink = true;
                std::printf("connected to TCP %s\n", tcpConnect.c_str());
                std::fflush(stdout);
            }
            // Set after success as well, so a link that closes right away is not dialled again
            // before the half second is over.
            nextConnect = now + std::chrono::milliseconds(500);
        }
        if (rate > 0 && now >= next) {
            // MixCommand gets the count before the increment, so the mix starts at n = 0 and sent
            // is the number of commands made so far in the tests below.
            std::string cmd = MixCommand(sent++, t);
            for (TTcpLink& link : links)
                SendToLink(link, cmd);
            if (serialFd >= 0)
                [[maybe_unused]] auto w = write(serialFd, cmd.data(), cmd.size());
            if (broker.Active()) {
                message += cmd;
                // With a batch of 3 and a count of 7 this sends after commands 3, 6 and 7: the
                // second condition keeps the last, incomplete batch from being left behind.
                if (sent % batch == 0 || (count >= 0 && sent >= count)) {
                    broker.Publish(topic, message);
                    message.clear();
                }
            }
            if (udp) {
                datagram += cmd;
                if (sent % batch == 0 || (count >= 0 && sent >= count)) {
                    sock.SendTo(panel, datagram.data(), datagram.size());
                    datagram.clear();
                }
            }
            // Steps from the planned time, not from now, so delays do not lower the average rate.
            // After a stall of 200 ms at 20 a second, about four overdue commands go out in a row,
            // as the continue skips the polling until next lies ahead.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            continue;
        }
        // With nothing to send the loop still wakes ten times a second, to notice the end of
        // --duration. Otherwise it sleeps no longer than until the next command is due.
        int waitMs = 100;
        if (rate > 0)
            waitMs = static_cast<int>(std::max<long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()));
        if (!tcpConnect.empty() && !connectedLink)
            waitMs = std::min(waitMs, 100);
        // The broker's messages arrive in its library's thread: looked at every 20 ms at most.
        if (broker.Active()) {
            waitMs = std::min(waitMs, 20);
            const std::string inbox = broker.TakeInbox();
            std::string answers;
            // The inbox holds whole messages, so the parser starts afresh for each batch.
            mqttParser.BeginDatagram();
            TakeFrames(mqttParser, inbox.data(), inbox.size(), "mqtt", quiet, answerChannel, answers);
            if (!answers.empty())
                broker.Publish(topic, answers);
        }
        std::vector<pollfd> fds;
        if (udp)
            fds.push_back({sock.Handle(), POLLIN, 0});
        if (serialFd >= 0)
            fds.push_back({serialFd, POLLIN, 0});
        if (tcpListener.Handle() >= 0)
            fds.push_back({tcpListener.Handle(), POLLIN, 0});
        // The order of the entries is relied on below: the listener, if open, is the last before
        // the links, and link i stands at firstLink + i.
        const std::size_t firstLink = fds.size();
        for (const TTcpLink& link : links)
            fds.push_back({link.Stream->Handle(), POLLIN, 0});
        if (poll(fds.data(), fds.size(), waitMs) <= 0)
            continue;
        // TCP links: each framed on its own and answered on its own connection.
        for (std::size_t i = links.size(); i-- > 0;) {
            // Any event counts, not only POLLIN, so a hang-up or error also leads to the read that
            // reports it.
            if (!fds[firstLink + i].revents)
                continue;
            TTcpLink& link = links[i];
            int error = 0;
            const std::size_t n = link.Stream->Read(buf.data(), buf.size(), error);
            std::string answers;
            // Comes before the error is handled, so commands that arrived together with the close
            // are still printed.
            TakeFrames(link.Parser, buf.data(), n, "tcp", quiet, answerChannel, answers);
            if (!answers.empty() && !SendToLink(link, answers))
                error = EPIPE;
            if (error != 0) {
                if (!quiet)
                    std::printf("tcp connection closed\n");
                // Lets the top of the loop connect again. An accepted link is simply dropped,
                // since there the panel is the one to call back.
                if (link.Outgoing)
                    connectedLink = false;
                links.erase(links.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // Must follow the loop over the links: connections added earlier would have no entry in
        // fds, and the index there would run past its end.
        if (tcpListener.Handle() >= 0 && fds[firstLink - 1].revents) {
            TUdpAddress from;
            // One event may stand for several waiting panels, so it accepts until none is left.
            for (int fd; (fd = tcpListener.Accept(from)) >= 0;) {
                links.push_back({std::make_unique<TTcpConnection>(fd), {}, false});
                if (!quiet)
                    std::printf("tcp connection from %s\n", AddressText(from.Host).c_str());
            }
            std::fflush(stdout);
        }
        for (std::size_t i = 0; i < firstLink; ++i) {
            if (!(fds[i].revents & POLLIN) || fds[i].fd == tcpListener.Handle())
                continue;
            if (udp && fds[i].fd == sock.Handle()) {
                std::size_t n;
                TUdpAddress from;
                // Reads until the socket is empty. Each datagram is framed by itself, so one cut
                // short cannot spoil the next, and the answer goes to the --send-to address,
                // whoever the sender was.
                while (sock.Receive(buf.data(), buf.size(), n, from) == 0) {
                    std::string answers;
                    udpParser.BeginDatagram();
                    TakeFrames(udpParser, buf.data(), n, "udp", quiet, answerChannel, answers);
                    if (!answers.empty())
                        sock.SendTo(panel, answers.data(), answers.size());
                }
            } else {
                ssize_t n = read(fds[i].fd, buf.data(), buf.size());
                std::string answers;
                // A failed or empty read gives no frames; the line stays open and is polled again.
                if (n > 0)
                    TakeFrames(serialParser, buf.data(), static_cast<std::size_t>(n), "serial", quiet, answerChannel,
                               answers);
                if (!answers.empty())
                    [[maybe_unused]] auto w = write(fds[i].fd, answers.data(), answers.size());
            }
        }
    }
    if (!ptyLink.empty())
        unlink(ptyLink.c_str());
    // Counts commands of the mix, the sine with its cosine as one, and leaves out answers.
    std::fprintf(stderr, "quendar-sim: sent %ld commands\n", sent);
    return 0;
}
