// MQTT ingestion through one local Mosquitto broker that this driver starts: messages/s into
// the channel table through an MQTT interface against a bare subscriber of the same library
// that only counts, side by side in one run; then a paced 10 000 messages/s for 10 s at QoS 0
// and at QoS 1, counting lost messages; then the publish-to-channel latency at 1 000
// messages/s (p50, p99).

#include <mosquitto.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <thread>

#include "bench_ingest_common.h"
#include "ports/uMQTTPort.h"
#include "ports/uPortList.h"
#include "tests/support/broker.h"

namespace {

constexpr long BurstMessages = 200000;

// Publishes the frames on topic, as fast as the library takes them or paced.
void PublishAll(TestMqttClient& device, const std::vector<std::string>& frames, double perSecond, int qos)
{
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (perSecond > 0) {
            const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(i / perSecond));
            while (std::chrono::steady_clock::now() < due)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        while (!device.Publish("bench/in", frames[i], qos))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// A subscriber that only counts.
struct BareCounter {
    std::atomic<long> Count{0};
    std::chrono::steady_clock::time_point First, Last;
    std::mutex Lock;
};

Rate Bare(uint16_t port, const std::vector<std::string>& frames)
{
    BareCounter counter;
    mosquitto* sub = mosquitto_new(nullptr, true, &counter);
    mosquitto_message_callback_set(sub, [](mosquitto*, void* obj, const mosquitto_message*) {
        auto* c = static_cast<BareCounter*>(obj);
        const auto now = std::chrono::steady_clock::now();
        if (c->Count.fetch_add(1) == 0)
            c->First = now;
        c->Last = now;
    });
    mosquitto_connect(sub, "127.0.0.1", port, 30);
    int mid = 0;
    mosquitto_subscribe(sub, &mid, "bench/in", 0);
    mosquitto_loop_start(sub);
    // The subscription is in place once a probe comes back.
    TestMqttClient device(port);
    device.Connected();
    while (counter.Count == 0) {
        device.Publish("bench/in", "#1F0;", 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    counter.Count = 0;
    PublishAll(device, frames, 0, 0);
    long seen = -1;
    auto lastChange = std::chrono::steady_clock::now();
    while (counter.Count < static_cast<long>(frames.size()) &&
           std::chrono::steady_clock::now() - lastChange < std::chrono::milliseconds(500)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (counter.Count != seen) {
            seen = counter.Count;
            lastChange = std::chrono::steady_clock::now();
        }
    }
    mosquitto_disconnect(sub);
    mosquitto_loop_stop(sub, false);
    mosquitto_destroy(sub);
    Rate r;
    r.frames = counter.Count;
    r.seconds = Seconds(counter.Last - counter.First);
    return r;
}

// An MQTT interface on bench/in into a fresh panel; runs body with it connected.
template <class Body>
void WithInterface(uint16_t port, int qos, Body body)
{
    TTerminal term;
    CountingPanel panel(term);
    TPortList ports(term);
    auto& mqtt = ports.Add<TMQTTPort>();
    mqtt.Port = std::to_string(port);
    mqtt.TopicIn = "bench/in";
    mqtt.Qos = qos;
    term.Connect();
    if (!term.Connected()) {
        std::printf("the MQTT interface did not connect\n");
        return;
    }
    TestMqttClient device(port);
    device.Connected();
    // The interface subscribes as the connection starts: probe until a message arrives.
    while (panel.Delivered == 0) {
        device.Publish("bench/in", "#1F0;", 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    panel.Delivered = 0;
    body(device, panel, term);
    term.Disconnect();
}

std::vector<std::string> Frames(long count)
{
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i)
        out.push_back(FrameText(i));
    return out;
}

// Channel 1's instrument: the value is the publish time; the arrival is taken here.
class LatencyInstrument : public TElementBase {
public:
    explicit LatencyInstrument(std::chrono::steady_clock::time_point origin) : TElementBase(ioNumericInput), Origin(origin)
    {
        Samples.reserve(20000);
    }
    void SetValue(double v) override
    {
        TElementBase::SetValue(v);
        Seen = true;
        const double now = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Origin).count();
        if (v > 0 && Samples.size() < Samples.capacity()) {
            Samples.push_back(now - v);
            Count.store(Samples.size(), std::memory_order_release);
        }
    }
    std::atomic<std::size_t> Count{0};
    std::atomic<bool> Seen{false};
    std::chrono::steady_clock::time_point Origin;
    std::vector<double> Samples;
};

} // namespace

int main()
{
    // Each figure shows as soon as it is measured.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    TestBroker broker;
    if (!broker.Start()) {
        std::printf("mosquitto did not start\n");
        return 1;
    }
    InitMosquittoOnce();
    const auto frames = Frames(BurstMessages);

    const Rate bare = Bare(broker.Port, frames);
    Rate through;
    WithInterface(broker.Port, 0, [&](TestMqttClient& device, CountingPanel& panel, TTerminal&) {
        PublishAll(device, frames, 0, 0);
        through = Collect(panel, BurstMessages);
    });
    std::printf("messages/s, %ld at QoS 0 through one local broker:\n", BurstMessages);
    std::printf("  bare subscriber (count only): %10.0f  (%ld received)\n", bare.PerSecond(), bare.frames);
    std::printf("  MQTT interface into channels: %10.0f  (%ld received)\n", through.PerSecond(), through.frames);
    std::printf("  ratio %.2f (target >= 0.8)\n", bare.PerSecond() > 0 ? through.PerSecond() / bare.PerSecond() : 0);

    constexpr double PacedRate = 10000;
    constexpr long PacedCount = 100000;
    const auto paced = Frames(PacedCount);
    for (int qos : {0, 1}) {
        WithInterface(broker.Port, qos, [&](TestMqttClient& device, CountingPanel& panel, TTerminal&) {
            PublishAll(device, paced, PacedRate, qos);
            // A broker may hold acknowledged messages back for a while under load: only a long
            // silence counts as loss.
            const Rate r = Collect(panel, PacedCount, 5000);
            // QoS 1 delivers at least once: a message the broker sent again counts as a repeat,
            // never as making up for a lost one.
            std::printf("paced %.0f messages/s for 10 s at QoS %d: %ld arrived for %ld sent, %ld lost (target 0), %ld repeated\n",
                        PacedRate, qos, r.frames, PacedCount, std::max(0L, PacedCount - r.frames),
                        std::max(0L, r.frames - PacedCount));
        });
    }

    {
        TTerminal term;
        OwningDirectory dir;
        const auto origin = std::chrono::steady_clock::now();
        auto instrument = std::make_unique<LatencyInstrument>(origin);
        instrument->Source = "#1";
        LatencyInstrument* latency = instrument.get();
        dir.Elements.push_back(std::move(instrument));
        term.SetDirectory(&dir);
        CompileAll(term);
        TPortList ports(term);
        auto& mqtt = ports.Add<TMQTTPort>();
        mqtt.Port = std::to_string(broker.Port);
        mqtt.TopicIn = "bench/in";
        term.Connect();
        TestMqttClient device(broker.Port);
        device.Connected();
        // Probes carry no time (negative) and only show that the subscription is in place.
        while (!latency->Seen) {
            device.Publish("bench/in", "#1F-1;", 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        constexpr int LatencyMessages = 5000;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < LatencyMessages; ++i) {
            const auto due = start + std::chrono::milliseconds(i);
            while (std::chrono::steady_clock::now() < due)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            bool valid;
            const double sentAt =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - origin).count();
            device.Publish("bench/in", "#1F" + FloatToTextCheck(sentAt, valid) + ";", 0);
        }
        for (int i = 0; i < 1000 && latency->Count < static_cast<std::size_t>(LatencyMessages); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        term.Disconnect();
        std::vector<double> s = latency->Samples;
        std::sort(s.begin(), s.end());
        if (s.empty()) {
            std::printf("latency: nothing arrived\n");
        } else {
            std::printf("publish-to-channel latency at 1000 messages/s (%zu samples): p50 %.2f ms, p99 %.2f ms (target p99 <= 10 ms)\n",
                        s.size(), s[s.size() / 2] / 1000, s[std::min(s.size() - 1, s.size() * 99 / 100)] / 1000);
        }
        term.SetDirectory(nullptr);
    }
    return 0;
}
