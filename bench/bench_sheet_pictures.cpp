// Loading a project of 1000 sheets that each show a 640 x 480 picture, offscreen, against the
// same project without pictures in the same run. The pictures are decoded only for the sheet
// that is shown, so loading stays close to the baseline and memory follows one sheet.

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/uTerminal.h"
#include "instruments/uInstruments.h"
#include "project/uFileHandling.h"
#include "project/uFileLoader.h"
#include "propedit/uPropertyEditor.h"
#include "sheets/uSheet.h"
#include "sheets/uSheetBckgnd.h"
#include "bench_window.h"

namespace {

// The window of this run, for the helper functions below.
TBenchWindow* Bench = nullptr;

constexpr int Sheets = 1000;

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Loads the project and shows its first sheet as opening a project does; milliseconds.
double Load(const std::string& name, QApplication& app)
{
    Bench->Book->ResetSheets();
    Bench->Project.SetFile(name);
    const double t0 = Now();
    Bench->Project.LoadAll();
    Bench->Book->SheetChange(0);
    app.processEvents();
    return Now() - t0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBenchWindow bench(app);
    Bench = &bench;

    QTemporaryDir dir;
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
    picture.save(dir.filePath("picture.png"));
    const std::string plain = dir.filePath("plain.qndr").toStdString();
    const std::string pictures = dir.filePath("pictures.qndr").toStdString();
    {
        std::ofstream a(plain), b(pictures);
        for (int i = 0; i < Sheets; ++i) {
            a << "QDSHEET\nname \"S" << i << "\"\n";
            b << "QDSHEET\nname \"S" << i << "\"\npicFile \"picture.png\"\npicMode fixWidth\npicWidth 640\n";
        }
    }

    const long before = ResidentKiB();
    const double baseline = Load(plain, app);
    const double withPictures = Load(pictures, app);
    const long after = ResidentKiB();

    std::printf("Loading %d sheets, offscreen\n", Sheets);
    std::printf("  without pictures:            %8.1f ms\n", baseline);
    std::printf("  each with a 640 x 480 picture: %8.1f ms (target < 2000 ms)\n", withPictures);
    std::printf("  ratio:                       %8.2f\n", baseline > 0 ? withPictures / baseline : 0.0);
    std::printf("Resident memory\n");
    std::printf("  before loading:              %8.1f MB\n", before / 1024.0);
    std::printf("  with the picture project:    %8.1f MB\n", after / 1024.0);

    return 0;
}
