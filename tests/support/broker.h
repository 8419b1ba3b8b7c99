#pragma once
// A real Mosquitto broker for one test (or benchmark), on a free loopback port with a
// generated configuration, and a small client of the same library that publishes and
// records. Every wait is for a condition: the broker accepting, a message, an acknowledgement.

#include <mosquitto.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

inline void InitMosquittoOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

// A private directory removed with its owner.
class TestDir {
public:
    TestDir()
    {
        char pattern[] = "/tmp/quendar-mqtt-XXXXXX";
        Path = mkdtemp(pattern) ? pattern : "";
    }
    ~TestDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string File(const std::string& name) const { return Path + "/" + name; }
    std::string Path;
};

inline bool PortAccepts(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    close(fd);
    return ok;
}

inline uint16_t FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    close(fd);
    return ntohs(sa.sin_port);
}

class TestBroker {
public:
    // extra: configuration lines for the listener (password file, ACL, TLS files).
    explicit TestBroker(std::string extra = "") : Extra(std::move(extra)) {}
    ~TestBroker() { Kill(); }

    // Starts on a free port and waits until it accepts connections. A port another program
    // took in between makes the broker exit: another port is tried.
    bool Start()
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            Port = FreeLoopbackPort();
            if (Launch())
                return true;
        }
        return false;
    }
    // The same port again (after Kill).
    bool Restart()
    {
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (Launch())
                return true;
            // The port may still be held for a moment by the killed broker's sockets.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Ends the broker at once, as a crash or a pulled cable would.
    void Kill()
    {
        if (Pid <= 0)
            return;
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
        Pid = -1;
    }
    std::string Conf() const { return Dir.File("broker.conf"); }
    std::string Log() const { return Dir.File("broker.log"); }

    TestDir Dir;
    uint16_t Port = 0;

private:
    bool Launch()
    {
        {
            std::ofstream conf(Conf());
            // Started by root, the broker would change to its own user, which may not read
            // this test's private directory.
            const passwd* self = getpwuid(geteuid());
            if (self)
                conf << "user " << self->pw_name << "\n";
            conf << "listener " << Port << " 127.0.0.1\n"
                 << "persistence false\n"
                 << "log_dest file " << Log() << "\n"
                 // Nothing queued for a subscriber is dropped while it catches up.
                 << "max_queued_messages 0\n"
                 << "max_inflight_messages 0\n"
                 // Each message leaves the broker at once (as a panel wants it).
                 << "set_tcp_nodelay true\n";
            if (Extra.find("password_file") == std::string::npos)
                conf << "allow_anonymous true\n";
            conf << Extra;
        }
        Pid = fork();
        if (Pid == 0) {
            execlp("mosquitto", "mosquitto", "-c", Conf().c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            if (PortAccepts(Port))
                return true;
            if (waitpid(Pid, nullptr, WNOHANG) == Pid) {
                Pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Kill();
        return false;
    }

    std::string Extra;
    pid_t Pid = -1;
};

// A client of the broker that publishes and keeps what arrives on its subscriptions.
class TestMqttClient {
public:
    explicit TestMqttClient(uint16_t port, const char* user = nullptr, const char* password = nullptr)
    {
        InitMosquittoOnce();
        Client = mosquitto_new(nullptr, true, this);
        mosquitto_int_option(Client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        if (user)
            mosquitto_username_pw_set(Client, user, password);
        mosquitto_connect_callback_set(Client, [](mosquitto*, void* obj, int rc) {
            static_cast<TestMqttClient*>(obj)->ConnectResult = rc == 0 ? 1 : -1;
        });
        mosquitto_subscribe_callback_set(Client, [](mosquitto*, void* obj, int, int, const int*) {
            static_cast<TestMqttClient*>(obj)->Subscribed++;
        });
        mosquitto_publish_callback_set(Client, [](mosquitto*, void* obj, int) {
            static_cast<TestMqttClient*>(obj)->Published++;
        });
        mosquitto_message_callback_set(Client, [](mosquitto*, void* obj, const mosquitto_message* m) {
            auto* self = static_cast<TestMqttClient*>(obj);
            std::lock_guard<std::mutex> lock(self->Lock);
            self->Received.emplace_back(m->topic, std::string(static_cast<const char*>(m->payload), m->payloadlen));
        });
        mosquitto_max_inflight_messages_set(Client, 0);
        mosquitto_int_option(Client, MOSQ_OPT_TCP_NODELAY, 1);
        if (mosquitto_connect(Client, "127.0.0.1", port, 30) == MOSQ_ERR_SUCCESS)
            mosquitto_loop_start(Client);
    }
    ~TestMqttClient()
    {
        mosquitto_disconnect(Client);
        mosquitto_loop_stop(Client, false);
        mosquitto_destroy(Client);
    }
    // Whether the broker took the connection (waits for its answer).
    bool Connected()
    {
        for (int i = 0; i < 15000 && ConnectResult == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return ConnectResult == 1;
    }
    bool Subscribe(const std::string& topic, int qos = 1)
    {
        const int before = Subscribed;
        if (mosquitto_subscribe(Client, nullptr, topic.c_str(), qos) != MOSQ_ERR_SUCCESS)
            return false;
        for (int i = 0; i < 15000 && Subscribed == before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return Subscribed > before;
    }
    bool Publish(const std::string& topic, const std::string& payload, int qos = 0)
    {
        return mosquitto_publish(Client, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), qos,
                                 false) == MOSQ_ERR_SUCCESS;
    }
    std::vector<std::pair<std::string, std::string>> Messages()
    {
        std::lock_guard<std::mutex> lock(Lock);
        return Received;
    }

    mosquitto* Client = nullptr;
    std::atomic<int> ConnectResult{0};
    std::atomic<int> Subscribed{0};
    std::atomic<long long> Published{0};

private:
    std::mutex Lock;
    std::vector<std::pair<std::string, std::string>> Received;
};

// A broker password file with one user, made by the broker's own tool.
inline bool WriteBrokerPasswords(const std::string& file, const std::string& user, const std::string& password)
{
    const std::string command = "mosquitto_passwd -c -b '" + file + "' '" + user + "' '" + password + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// A certificate authority and a broker certificate for 127.0.0.1 signed by it, made with the
// openssl tool in dir: ca.crt, server.crt, server.key; and another authority, other.crt.
inline bool WriteTlsFiles(const TestDir& dir)
{
    const std::string d = dir.Path;
    const std::string script =
        "cd '" + d + "' && "
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=TestCA -keyout ca.key -out ca.crt && "
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=OtherCA -keyout other.key -out other.crt && "
        "openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout server.key -out server.csr && "
        "printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext && "
        "openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 -extfile san.ext -out server.crt";
    return std::system(("(" + script + ") >/dev/null 2>&1").c_str()) == 0;
}
