// File recorder at a sustained 100 000 values/s for 10 s: a receive-side thread delivers
// paced values while the user-interface loop ticks every 400 ms as the window does; every
// value must reach the file. The time spent writing is compared with a bare loop writing
// the same lines in the same run.

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "core/uCommandQueue.h"
#include "core/uTerminal.h"
#include "expr/uValueText.h"
#include "instruments/uInstruments.h"
#include "instruments/uQDFileRec.h"
#include "propedit/uPropertyEditor.h"
#include "sheets/uSheet.h"
#include "sheets/uSheetBook.h"
#include "project/uProject.h"
#include "sheets/uSheetBckgnd.h"

namespace {

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Resident memory now and at its peak, in MB.
void Memory(double& current, double& peak)
{
    std::ifstream f("/proc/self/status");
    std::string key;
    current = peak = 0;
    // Reads word by word, so units and unrelated values pass through as keys that match nothing. A
    // figure that is not found stays 0.
    while (f >> key) {
        double kb = 0;
        if (key == "VmRSS:" && f >> kb)
            current = kb / 1024;
        else if (key == "VmHWM:" && f >> kb)
            peak = kb / 1024;
    }
}

// Counts the value lines. Lines that begin with "--- " are left out; rfind with position 0 tests
// just the start of the line, and the comparison adds 1 or 0.
long CountLines(const std::string& path)
{
    std::ifstream f(path);
    std::string line;
    long n = 0;
    while (std::getline(f, line))
        n += line.rfind("--- ", 0) != 0;
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TTerminal term;
    QWidget client;
    client.resize(1000, 700);
    auto* host = new QWidget(&client);
    host->resize(1000, 700);
    auto* panel = new QWidget(&client);
    TProject project;
    auto book = std::make_unique<TSheetBook>(host, term, project);
    TPropertyEditor editor(*panel);
    InitPropertyEditor(editor);
    book->SetEditor(&editor);
    InitInstruments(editor);

    // The process id keeps two benchmarks running at once from writing to the same file.
    const std::string path = "/tmp/quendar-bench-recorder-" + std::to_string(::getpid()) + ".dat";
    TQDFileRec* rec = TQDFileRec::ElemCreate(book->Current);
    rec->SetSource("#5");
    rec->SetFileName(path);
    rec->SetTimestamp(true);
    CompileAll(term);
    term.Connect();

    double before = 0, peakBefore = 0;
    // Taken after connecting but before the first value, so the figure includes the window and the
    // recorder. The peak printed later is the high-water mark of the whole process.
    Memory(before, peakBefore);
    constexpr long Rate = 100000;
    constexpr long Total = Rate * 10;
    std::atomic<bool> done{false};
    std::thread sender([&] {
        const auto start = std::chrono::steady_clock::now();
        char frame[64];
        for (long i = 1; i <= Total; ++i) {
            // Pacing works in groups of 100 values against absolute deadlines: value 100 is due at
            // 1000 µs, value 250000 at 2.5 s. A late wake-up is caught up by the next groups
            // instead of stretching the run. The product reaches 10^12, so long must have 64 bits.
            if (i % 100 == 0)
                std::this_thread::sleep_until(start + std::chrono::microseconds(i * 1000000 / Rate));
            // Value i travels as i + 0.5, the same number the bare loop formats. The returned
            // length bounds the view, which keeps the terminating zero out of the frame.
            const int n = std::snprintf(frame, sizeof frame, "#5F%ld.5;", i);
            term.ProcessCommand(std::string_view(frame, static_cast<std::size_t>(n)), nullptr, true);
        }
        done = true;
    });
    double drainSeconds = 0;
    auto nextTick = std::chrono::steady_clock::now();
    while (!done) {
        // The next tick is derived from the previous deadline, not from the present time, so a
        // slow refresh shortens the following wait. The flag is looked at once per tick, and the
        // loop can therefore outlast the sender by up to 400 ms.
        nextTick += std::chrono::milliseconds(400);
        std::this_thread::sleep_until(nextTick);
        const auto t0 = std::chrono::steady_clock::now();
        term.RefreshDisplays();
        drainSeconds += Seconds(std::chrono::steady_clock::now() - t0);
    }
    // The sender must have finished before disconnecting, so that no command is still being
    // processed while the recorder's file is closed.
    sender.join();
    const auto t0 = std::chrono::steady_clock::now();
    term.Disconnect(); // drains the rest and closes the file
    drainSeconds += Seconds(std::chrono::steady_clock::now() - t0);
    // Counting has to follow the disconnect, because until then lines may still be waiting to be
    // written.
    const long written = CountLines(path);
    double after = 0, peak = 0;
    Memory(after, peak);

    // Bare: the same number of lines of the same shape, written with no recorder around.
    const std::string barePath = path + ".bare";
    const auto b0 = std::chrono::steady_clock::now();
    {
        std::FILE* f = std::fopen(barePath.c_str(), "w");
        std::setvbuf(f, nullptr, _IOFBF, 1 << 20);
        for (long i = 1; i <= Total; ++i) {
            bool valid;
            const std::string v = FloatToTextCheck(i + 0.5, valid);
            std::fprintf(f, "%ld %.2f %s\n", i, static_cast<double>(i) / Rate, v.c_str());
        }
        // Closing flushes what is still buffered, so it belongs inside the timed span, just as the
        // recorder's time includes its disconnect.
        std::fclose(f);
    }
    const double bareSeconds = Seconds(std::chrono::steady_clock::now() - b0);
    std::remove(path.c_str());
    std::remove(barePath.c_str());

    std::printf("File recorder at %ld values/s for 10 s\n", Rate);
    std::printf("  delivered %ld, written %ld, lost %ld (target 0)\n", Total, written, Total - written);
    std::printf("  memory: %.1f MB before, peak %.1f MB during the run\n", before, peak);
    std::printf("  writing time: recorder %.3f s, bare loop %.3f s, ratio %.2f\n", drainSeconds, bareSeconds,
                bareSeconds > 0 ? drainSeconds / bareSeconds : 0.0);
    // Destroyed by hand because locals die in reverse order: the editor was declared after the
    // book and would otherwise be gone before the book that was given its address.
    book.reset();
    // The exit status depends on lost values alone; memory and the time ratio are printed but do
    // not fail the run.
    return written == Total ? 0 : 1;
}
