// Loading many instruments, offscreen, as opening a project does (load, edit mode, first sheet
// shown): 8000 LEDs on one sheet against the same 8000 spread over 40 sheets, in the same run.
// Load time must grow with the number of instruments, not with its square: one crowded sheet
// within 2x of the spread ones. Smaller crowded sheets show the growth.
//
// bench_load FILE... loads each project file instead and prints its load time and the peak
// resident memory of the process, for comparing builds on the same files.
//
// Then instruments of 9000 x 9000 (ten remote labels, a string send, four analog displays, three
// pictures whose ten slots name one 5000 x 5000 file), each file loaded in a process of its own
// against the same file with the instruments at 600 x 400: what a kind holds of its look is
// bounded by what the sheet shows, so the large file's peak memory stays within 1.5x.

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>

#include "bench_window.h"
#include "core/uTerminal.h"
#include "instruments/uInstruments.h"
#include "project/uFileHandling.h"
#include "project/uFileLoader.h"
#include "propedit/uPropertyForm.h"
#include "sheets/uSheet.h"
#include "sheets/uSheetBckgnd.h"

namespace {

// The window of this run, for the helper functions below.
TBenchWindow* Bench = nullptr;


double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The process's own peak (VmHWM starts afresh at exec; ru_maxrss keeps what the parent had
// when it forked).
double PeakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Loads the project, switches to edit mode and shows the first sheet; milliseconds.
double Load(const std::string& name, QApplication& app)
{
    Bench->Book->RunMode();
    Bench->Book->ResetSheets();
    app.processEvents();
    Bench->Project.SetFile(name);
    const double t0 = Now();
    Bench->Project.LoadAll();
    Bench->Book->EditMode();
    Bench->Book->SheetChange(0);
    app.processEvents();
    return Now() - t0;
}

// count LEDs, perSheet to a sheet, laid out in rows.
std::string LedProject(const QTemporaryDir& dir, int count, int perSheet)
{
    const std::string name = dir.filePath(QString("leds_%1_%2.qndr").arg(count).arg(perSheet)).toStdString();
    std::ofstream out(name);
    for (int i = 0; i < count; ++i) {
        if (i % perSheet == 0)
            out << "QDSHEET\nname \"S" << i / perSheet << "\"\n";
        const int k = i % perSheet;
        out << "QDLED\ndenom \"L" << i << "\"\nsource \"#" << 1 + i % 500 << "\"\nshowDenom true\nposition x=" << 10 + (k % 40) * 60
            << " y=" << 10 + (k / 40) * 30 << "\nsize x=56 y=26\ncolorQty 1\n";
    }
    return name;
}

// One of the large-instrument files, its instruments w x h.
std::string LargeProject(const QTemporaryDir& dir, const std::string& kind, int w, int h)
{
    const std::string name = dir.filePath(QString("%1_%2.qndr").arg(QString::fromStdString(kind)).arg(w)).toStdString();
    std::ofstream out(name);
    out << "QDSHEET\nname \"S\"\n";
    auto place = [&](int i) { out << "position x=" << 10 + 30 * i << " y=" << 10 + 30 * i << "\nsize x=" << w << " y=" << h << "\n"; };
    if (kind == "labels")
        for (int i = 0; i < 10; ++i) {
            out << "QDREMOTELABEL\ndenom \"L" << i << "\"\nsource \"#" << i + 1 << "\"\n";
            place(i);
        }
    if (kind == "stringsend") {
        out << "QDSTRINGSEND\ndenom \"B\"\nsource \"#28\"\nshowName true\nshowSource true\nedittext \"x\"\n";
        place(0);
    }
    if (kind == "analog")
        for (int i = 0; i < 4; ++i) {
            out << "QDANALOGDISP\ndenom \"A" << i << "\"\nsource \"#" << i + 1
                << "\"\noutSource \"#30\"\nshowName true\nmode inOut\nshowNumeric true\nscaleLabeling true\n";
            place(i);
        }
    if (kind == "pictures")
        for (int i = 0; i < 3; ++i) {
            out << "QDPICTURE\ndenom \"P" << i << "\"\nsource \"#1\"\nviewMode stretch\npicQty 10\n";
            for (int k = 1; k <= 10; ++k)
                out << "picFile" << k << " \"big.png\"\n";
            place(i);
        }
    return name;
}

// Loads name in a process of its own (this program with the file); its time and peak memory.
bool LoadApart(const char* self, const std::string& name, double& ms, double& mb)
{
    QProcess child;
    child.start(QString::fromLocal8Bit(self), {QString::fromStdString(name)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return false;
    const QString line = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(R"(\s([0-9.]+) ms\s+peak\s+([0-9.]+) MB)").match(line);
    if (!m.hasMatch())
        return false;
    ms = m.captured(1).toDouble();
    mb = m.captured(2).toDouble();
    return true;
}

void LargeInstruments(const char* self, const QTemporaryDir& dir)
{
    std::printf("Instruments of 9000 x 9000 against 600 x 400, a process each, edit mode\n");
    QImage big(5000, 5000, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb(x * 255 / 5000, y * 255 / 5000, 128));
    big.save(dir.filePath("big.png"), "PNG");
    big = QImage();
    for (const char* kind : {"labels", "stringsend", "analog", "pictures"}) {
        double smallMs = 0, smallMb = 0, largeMs = 0, largeMb = 0;
        if (!LoadApart(self, LargeProject(dir, kind, 600, 400), smallMs, smallMb) ||
            !LoadApart(self, LargeProject(dir, kind, 9000, 9000), largeMs, largeMb)) {
            std::printf("  %-12s failed to load\n", kind);
            continue;
        }
        std::printf("  %-12s 600 x 400: %8.1f ms %7.1f MB   9000 x 9000: %8.1f ms %7.1f MB   memory %5.2fx (target <= 1.5)\n",
                    kind, smallMs, smallMb, largeMs, largeMb, smallMb > 0 ? largeMb / smallMb : 0.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBenchWindow bench(app);
    Bench = &bench;

    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            const double ms = Load(argv[i], app);
            std::printf("%-40s %10.1f ms  peak %8.1f MB\n", argv[i], ms, PeakMiB());
        }
        return 0;
    }

    QTemporaryDir dir;
    // First, while this process is small: a child's peak memory starts at what it was forked from.
    LargeInstruments(argv[0], dir);
    std::printf("Loading LEDs, offscreen, edit mode\n");
    for (int count : {2000, 4000}) {
        const double ms = Load(LedProject(dir, count, count), app);
        std::printf("  %5d on one sheet:        %9.1f ms\n", count, ms);
    }
    const double spread = Load(LedProject(dir, 8000, 200), app);
    const double crowded = Load(LedProject(dir, 8000, 8000), app);
    std::printf("  8000 over 40 sheets:       %9.1f ms\n", spread);
    std::printf("  8000 on one sheet:         %9.1f ms\n", crowded);
    std::printf("  ratio one sheet / 40:      %9.2f (target <= 2)\n", spread > 0 ? crowded / spread : 0.0);
    std::printf("Peak resident memory:        %9.1f MB\n", PeakMiB());
    return 0;
}
