// Loading many instruments, offscreen, as opening a project does (load, edit mode, first sheet
// shown): 8000 LEDs on one sheet against the same 8000 spread over 40 sheets, in the same run.
// Load time must grow with the number of instruments, not with its square: one crowded sheet
// within 2x of the spread ones. Smaller crowded sheets show the growth.
//
// bench_load FILE... loads each project file instead and prints its load time and the peak
// resident memory of the process, for comparing builds on the same files.

#include <QApplication>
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

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Loads the project, switches to edit mode and shows the first sheet; milliseconds.
double Load(const std::string& name, QApplication& app)
{
    SheetsRunMode();
    ResetSheets();
    app.processEvents();
    SetProjectFile(name);
    const double t0 = Now();
    TFileLoad::LoadAll();
    SheetsEditMode();
    SheetChange(0);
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBenchWindow bench(app);

    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            const double ms = Load(argv[i], app);
            std::printf("%-40s %10.1f ms  peak %8.1f MB\n", argv[i], ms, PeakMiB());
        }
        DoneSheets();
        return 0;
    }

    QTemporaryDir dir;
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
    DoneSheets();
    return 0;
}
