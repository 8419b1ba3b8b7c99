#pragma once
// Bounded fuzzing: inputs from a seeded generator, each under a time budget. Whatever ends a
// run early (a sanitizer report, an input that never finishes, a failed check) names the seed
// and the input that caused it, written out so that it can be pasted into a test.
//
// QUENDAR_FUZZ_SEED and QUENDAR_FUZZ_COUNT override the seeds (FuzzSeeds) and the number of
// inputs per seed, to reproduce a reported input or to fuzz for longer by hand.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <pthread.h>
#include <time.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <sanitizer/common_interface_defs.h>
#define QUENDAR_FUZZ_DEATH_CALLBACK 1
#endif

// The input as a C string literal: printable ASCII as is, everything else escaped.
inline std::string Escaped(std::string_view s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X\"\"", c);
            out += buf;
        }
    }
    return out + "\"";
}

class TFuzzRun {
public:
    // An input counts as hung when it has used more than the processor-time budget (an endless
    // loop), or has taken more than the far larger wall-clock budget (a call that blocks). The
    // processor time is the fuzzing thread's own, so a loaded machine that hands it little of
    // a core does not make a slow input look hung.
    TFuzzRun(const char* name, uint32_t seed, int count, std::chrono::seconds budget = std::chrono::seconds(10),
             std::chrono::seconds wallBudget = std::chrono::seconds(240))
        : Name(name), Seed(EnvOr("QUENDAR_FUZZ_SEED", seed)), Count(static_cast<int>(EnvOr("QUENDAR_FUZZ_COUNT", count))),
          Rng(Seed), Budget(budget), WallBudget(wallBudget)
    {
        if (pthread_getcpuclockid(pthread_self(), &FuzzClock) != 0)
            FuzzClock = CLOCK_PROCESS_CPUTIME_ID;
        Current() = this;
#ifdef QUENDAR_FUZZ_DEATH_CALLBACK
        __sanitizer_set_death_callback(&TFuzzRun::OnDeath);
#endif
        Watchdog = std::thread([this] { Watch(); });
    }
    ~TFuzzRun()
    {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Stopping = true;
        }
        Wake.notify_all();
        Watchdog.join();
        Current() = nullptr;
    }
    TFuzzRun(const TFuzzRun&) = delete;
    TFuzzRun& operator=(const TFuzzRun&) = delete;

    // Marks the start of one input; the run is reported with it until the next Begin.
    void Begin(int index, std::string_view input)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Index = index;
        Input.assign(input);
        Started = std::chrono::steady_clock::now();
        StartedCpu = CpuSeconds();
        Running = true;
    }
    void End()
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Running = false;
    }

    // "name seed S input I: "..."", for failure messages.
    std::string Describe() const
    {
        return std::string(Name) + " seed " + std::to_string(Seed) + " input " + std::to_string(Index) + ": " + Escaped(Input);
    }

    std::size_t Pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(Rng); }

    const char* const Name;
    const uint32_t Seed;
    const int Count;
    std::mt19937 Rng;

private:
    static uint32_t EnvOr(const char* var, uint32_t fallback)
    {
        const char* v = std::getenv(var);
        return v && *v ? static_cast<uint32_t>(std::strtoul(v, nullptr, 10)) : fallback;
    }
    static TFuzzRun*& Current()
    {
        static TFuzzRun* run = nullptr;
        return run;
    }
    static void OnDeath()
    {
        // The sanitizer has already printed its report; the input goes last, where it is seen.
        if (TFuzzRun* run = Current())
            std::fprintf(stderr, "\nFuzz input that ended the run: %s\n", run->Describe().c_str());
    }
    void Watch()
    {
        std::unique_lock<std::mutex> lock(Mutex);
        while (!Stopping) {
            Wake.wait_for(lock, std::chrono::milliseconds(200));
            if (!Running)
                continue;
            const double cpu = CpuSeconds() - StartedCpu;
            const auto wall = std::chrono::steady_clock::now() - Started;
            if (cpu > static_cast<double>(Budget.count()) || wall > WallBudget) {
                std::fprintf(stderr, "Fuzz input still running after %.1f s of processor time, %lld s in all: %s\n", cpu,
                             static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(wall).count()),
                             Describe().c_str());
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    double CpuSeconds() const
    {
        timespec t{};
        clock_gettime(FuzzClock, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

    const std::chrono::seconds Budget;
    const std::chrono::seconds WallBudget;
    clockid_t FuzzClock = CLOCK_THREAD_CPUTIME_ID;
    double StartedCpu = 0;
    mutable std::mutex Mutex;
    std::condition_variable Wake;
    std::thread Watchdog;
    bool Stopping = false;
    bool Running = false;
    int Index = -1;
    std::string Input;
    std::chrono::steady_clock::time_point Started;
};

// The seeds a fuzz test runs: fixed ones, the same inputs every run, so that a result never
// depends on the run (a fresh seed could land on a known, still open fault and fail a build
// at random). The seeds are printed, and a failure names its seed; QUENDAR_FUZZ_SEED runs
// that one seed alone, which is how new inputs are explored.
inline std::vector<uint32_t> FuzzSeeds(const char* name, std::initializer_list<uint32_t> fixed)
{
    if (const char* v = std::getenv("QUENDAR_FUZZ_SEED"); v && *v)
        return {static_cast<uint32_t>(std::strtoul(v, nullptr, 10))};
    std::vector<uint32_t> seeds(fixed);
    std::string list;
    for (uint32_t seed : seeds)
        list += " " + std::to_string(seed);
    std::fprintf(stderr, "Fuzzing %s with seeds%s\n", name, list.c_str());
    return seeds;
}

// Small edits of a valid input: the ways a file or a stream goes wrong in practice.
class TMutator {
public:
    explicit TMutator(TFuzzRun& run) : Run(run) {}

    std::string Mutate(std::string s)
    {
        const int edits = 1 + static_cast<int>(Run.Pick(4));
        for (int i = 0; i < edits; ++i)
            MutateOnce(s);
        return s;
    }

    // Values that break careless arithmetic on a number read from text.
    static constexpr const char* Extremes[] = {
        "0", "-1", "2147483647", "-2147483648", "2147483648", "4294967296", "99999999999999999999",
        "-99999", "1E308", "-1E308", "1E-320", "NaN", "+Inf", "9000", "-0", "65535", "1,5", "",
    };

private:
    void MutateOnce(std::string& s)
    {
        const std::size_t at = Run.Pick(s.size() + 1);
        switch (Run.Pick(9)) {
        case 0: // a flipped bit
            if (!s.empty())
                s[Run.Pick(s.size())] ^= static_cast<char>(1u << Run.Pick(8));
            break;
        case 1: // a random byte
            if (!s.empty())
                s[Run.Pick(s.size())] = static_cast<char>(Run.Pick(256));
            break;
        case 2: // cut short
            s.resize(at);
            break;
        case 3: { // a line twice
            const auto [b, e] = LineAt(s, at);
            s.insert(e, s.substr(b, e - b));
            break;
        }
        case 4: { // a line gone
            const auto [b, e] = LineAt(s, at);
            s.erase(b, e - b);
            break;
        }
        case 5: { // a number replaced by an extreme one
            std::size_t b = s.find_first_of("0123456789", at);
            if (b == std::string::npos)
                b = s.find_first_of("0123456789");
            if (b == std::string::npos)
                break;
            if (b > 0 && s[b - 1] == '-')
                --b;
            std::size_t e = s.find_first_not_of("0123456789.,", b + 1);
            s.replace(b, (e == std::string::npos ? s.size() : e) - b, Extremes[Run.Pick(std::size(Extremes))]);
            break;
        }
        case 6: // a long run of text
            s.insert(at, std::string(1 + Run.Pick(70000), "x\"#;$ 9"[Run.Pick(7)]));
            break;
        case 7: // carriage returns only as line ends
            for (char& c : s)
                if (c == '\n')
                    c = '\r';
            break;
        default: { // a piece of the input somewhere else
            const std::size_t from = Run.Pick(s.size() + 1);
            s.insert(at, s.substr(from, Run.Pick(200)));
            break;
        }
        }
    }

    // The bounds of the line around a position, its line end included.
    static std::pair<std::size_t, std::size_t> LineAt(const std::string& s, std::size_t at)
    {
        const std::size_t b = at == 0 ? 0 : s.rfind('\n', at - 1);
        const std::size_t begin = b == std::string::npos || at == 0 ? 0 : b + 1;
        const std::size_t e = s.find('\n', at);
        return {begin, e == std::string::npos ? s.size() : e + 1};
    }

    TFuzzRun& Run;
};
