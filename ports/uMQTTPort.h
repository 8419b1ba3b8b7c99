#pragma once
// One MQTT client interface: Quendar joins a message broker, takes commands (or plain values)
// from the topics it subscribes to and publishes the commands it sends. The broker is always
// someone else's proven engine; this is only its client. The library's own network loop
// thread delivers messages to the same receive path as the other kinds.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "core/uFraming.h"
#include "ports/uPortList.h"
#include "ports/uPorts.h"

struct mosquitto;
struct mosquitto_message;

class TFileSections;
class TMQTTPort : public TQDPort {
public:
    TMQTTPort();
    ~TMQTTPort() override;

    enum TMode : int32_t { modeFrames, modeValues };

    // Declares the kind's file section "QDMQTTPORT"; interfaces read from a file join list.
    static TFLSet& DeclareSection(TFileSections& sections, TPortList& list);
    std::string_view SectionName() const override { return "QDMQTTPORT"; }

    // Only a broker on this machine on a fresh install.
    std::string Host = "127.0.0.1";
    std::string Port = "1883";
    // Empty: one is made at the first connect and kept, so the broker sees the same client.
    std::string ClientId;
    std::string User;
    // The password lives only in this file (owner-only), or in memory for the session.
    std::string PasswordFile;
    // Set: TLS, the broker's certificate checked against this authority; never skipped.
    std::string CaFile;
    int32_t Mode = modeFrames;
    std::string TopicIn = "quendar/in";
    std::string TopicOut = "quendar/out";
    int32_t Qos = 0;

    static constexpr int ConnectTimeoutMs = 3000;
    static constexpr int KeepAliveSeconds = 10;
    // Reconnect delays grow from the first to the last.
    static constexpr int FirstRetrySeconds = 1;
    static constexpr int LastRetrySeconds = 5;
    static constexpr int MaxChannel = 999;
    static constexpr std::size_t MaxValueText = 255;

    // Values mode: messages whose topic names no channel, or whose payload is too long.
    std::atomic<long long> IgnoredMessages{0};
    // Messages taken from the broker since Connect.
    std::atomic<long long> ReceivedMessages{0};

    void Connect() override;
    void Disconnect() override;
    void StartReceiving() override;
    bool HasFailed() override;
    bool Recovering() const override;
    TPortFailure LineFailure() override;
    int FailureError() override;
    void Send(std::string_view text) override;
    std::string GetInfo() override;

    // Reads the password file with its checks; the failure names the file and why.
    static TPortFailure ReadPasswordFile(const std::string& path, std::string& password);
    // The password the user gave for this session (kept in memory only), or none.
    void SetSessionPassword(std::string password) { SessionPassword = std::move(password); }
    void ForgetPassword() { SessionPassword.clear(); }

    // The library's callbacks (its network loop thread).
    void OnConnect(int rc);
    void OnDisconnect(int rc);
    void OnSubscribe(int count, const int* granted);
    void OnPublished(int reason);
    void OnTlsError();
    void OnMessage(const mosquitto_message& message);

private:
    bool Prepare(std::string& password);
    bool Open(const std::string& password);
    void Close();
    void Subscribe();
    std::string Subject() const { return Host + ":" + Port; }
    std::string SubscribedTopic() const;
    void TakeValue(std::string_view topic, std::string_view payload);

    mosquitto* Client = nullptr;
    int Protocol = 0;
    TFrameParser Parser;
    std::string SessionPassword;

    // The connection's state, written by the loop thread, read by the window.
    enum TState { sIdle, sWaiting, sUp, sDown, sRefused };
    mutable std::mutex StateLock;
    std::condition_variable StateChanged;
    TState State = sIdle;
    TPortFailure Problem;
    std::atomic<bool> Receiving{false};
    // The broker is away (or turned the connection down) until it takes it again.
    std::atomic<bool> Down{false};
    // The broker refused a topic: stays until the connection is closed, as nothing but new
    // settings mends it.
    std::atomic<bool> Refused{false};
    bool Impaired() const;
};
