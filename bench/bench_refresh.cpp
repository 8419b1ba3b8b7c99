// The window side of the refresh tick: a pass over 1000 dirty numeric displays on one sheet
// (new value into every mailbox, the refresh pass, then the repaint it causes), offscreen,
// against a baseline pass that sets the same texts on 1000 bare labels and repaints them.
// Then the resident memory with 1000 instruments against the same process before they exist.
// Then 1000 LEDs and 100 pictures that all switch colour or picture on every tick, against
// the same baseline, counting the picture files decoded while they switch (none should be).

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_window.h"
#include "core/uTerminal.h"
#include "instruments/uInstruments.h"
#include "instruments/uQDNumericDisp.h"
#include "instruments/uQDNumericOut.h"
#include "instruments/uPictureStore.h"
#include "instruments/uQDPicture.h"
#include "instruments/uQDled.h"
#include "propedit/uPropertyForm.h"
#include "sheets/uSheet.h"
#include "sheets/uSheetBckgnd.h"

namespace {

// The window of this run, for the helper functions below.
TBenchWindow* Bench = nullptr;


constexpr int Count = 1000;
constexpr int Passes = 50;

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

// Median of the pass times in milliseconds.
template <class Pass>
double MedianPass(Pass pass)
{
    std::vector<double> times;
    for (int i = 0; i < Passes; ++i) {
        const double t0 = Now();
        pass(i);
        times.push_back(Now() - t0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QPoint Place(int i) { return QPoint((i % 25) * 40, (i / 25) * 20); }

constexpr int Leds = 1000;
constexpr int Pictures = 100;

struct TOpticsResult {
    double Median = 0;
    int64_t LoadDecodes = 0;
    int64_t SwitchDecodes = 0;
};

// 1000 LEDs (25 x 20, two light colours) in the upper part of the current sheet and 100
// pictures (50 x 64, three pictures each, stretched) below them; every pass gives each a new
// value that switches it, then runs the refresh pass and the repaint.
TOpticsResult OpticsPass(QApplication& app, TTerminal& terminal)
{
    QTemporaryDir dir;
    const Qt::GlobalColor colors[3] = {Qt::red, Qt::darkGreen, Qt::blue};
    for (int k = 0; k < 3; ++k) {
        QImage image(48, 48, QImage::Format_RGB32);
        image.fill(colors[k]);
        image.save(dir.filePath(QString("p%1.png").arg(k + 1)), "PNG");
    }
    std::vector<TQDled*> leds;
    for (int i = 0; i < Leds; ++i) {
        auto* led = TQDled::ElemCreate(Bench->Book->Current);
        led->SetLeft((i % 40) * 25);
        led->SetTop((i / 40) * 20);
        led->SetWidth(25);
        led->SetHeight(20);
        led->SetColorQty(2);
        led->SetSource("#" + std::to_string(i));
        leds.push_back(led);
    }
    TOpticsResult result;
    const int64_t decodes0 = TPictureStore::Decodes();
    std::vector<TQDPicture*> pictures;
    for (int i = 0; i < Pictures; ++i) {
        auto* p = TQDPicture::ElemCreate(Bench->Book->Current);
        p->SetViewMode(vmStretch);
        p->SetLeft((i % 20) * 50);
        p->SetTop(500 + (i / 20) * 64);
        p->SetWidth(50);
        p->SetHeight(64);
        p->SetPicQty(3);
        for (int k = 1; k <= 3; ++k)
            p->SetPicFile(k, dir.filePath(QString("p%1.png").arg(k)).toStdString());
        p->SetSource("#" + std::to_string(i));
        pictures.push_back(p);
    }
    result.LoadDecodes = TPictureStore::Decodes() - decodes0;
    terminal.RebuildInputList();
    app.processEvents();
    const int64_t decodes1 = TPictureStore::Decodes();
    result.Median = MedianPass([&](int pass) {
        for (int i = 0; i < Leds; ++i)
            leds[i]->SetValue((pass + i) % 3);
        for (int i = 0; i < Pictures; ++i)
            pictures[i]->SetValue((pass + i) % 3 + 1);
        terminal.RefreshDisplays();
        Bench->Book->Current->Surface->repaint();
    });
    result.SwitchDecodes = TPictureStore::Decodes() - decodes1;
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBenchWindow bench(app);
    Bench = &bench;
    TTerminal& terminal = bench.Terminal;
    const long before = ResidentKiB();

    // Baseline: the same texts on bare labels in the displays' font, the same repaint. A
    // second baseline in the toolkit's standard font shows what the font alone costs.
    QFont displayFont = QApplication::font();
    displayFont.setPointSize(16);
    QWidget bare;
    bare.resize(1000, 820);
    std::vector<QLabel*> labels;
    for (int i = 0; i < Count; ++i) {
        auto* l = new QLabel(&bare);
        l->setGeometry(QRect(Place(i), QSize(40, 20)));
        labels.push_back(l);
    }
    bare.show();
    app.processEvents();
    const double standardFont = MedianPass([&](int pass) {
        for (int i = 0; i < Count; ++i)
            labels[i]->setText(QString::number(pass + i * 0.01, 'f', 2));
        bare.repaint();
    });
    for (QLabel* l : labels)
        l->setFont(displayFont);
    bare.show();
    app.processEvents();
    const double baseline = MedianPass([&](int pass) {
        for (int i = 0; i < Count; ++i)
            labels[i]->setText(QString::number(pass + i * 0.01, 'f', 2));
        bare.repaint();
    });
    bare.hide();

    std::vector<TQDNumericDisp*> displays;
    for (int i = 0; i < Count; ++i) {
        auto* d = TQDNumericDisp::ElemCreate(Bench->Book->Current);
        d->SetLeft(Place(i).x());
        d->SetTop(Place(i).y());
        d->SetWidth(40);
        d->SetHeight(20);
        d->SetSource("#" + std::to_string(i));
        d->IsInput = true;
        displays.push_back(d);
    }
    terminal.RebuildInputList();
    app.processEvents();
    const double refresh = MedianPass([&](int pass) {
        for (int i = 0; i < Count; ++i)
            displays[i]->SetValue(pass + i * 0.01);
        terminal.RefreshDisplays();
        Bench->Book->Current->Surface->repaint();
    });
    const long withDisplays = ResidentKiB();

    std::printf("Refresh pass, %d dirty numeric displays, offscreen (median of %d)\n", Count, Passes);
    std::printf("  bare labels, standard font: %8.2f ms\n", standardFont);
    std::printf("  bare labels baseline: %8.2f ms (the displays' font)\n", baseline);
    std::printf("  numeric displays:     %8.2f ms (target <= 20 ms)\n", refresh);
    std::printf("  ratio:                %8.2f (target <= 1.0)\n", baseline > 0 ? refresh / baseline : 0.0);
    std::printf("  ratio to the standard-font labels: %8.2f\n", standardFont > 0 ? refresh / standardFont : 0.0);
    std::printf("Resident memory with %d instruments\n", Count);
    std::printf("  before the instruments: %8.1f MB\n", before / 1024.0);
    std::printf("  with them:              %8.1f MB (target <= 150 MB)\n", withDisplays / 1024.0);
    std::printf("  ratio:                  %8.2f\n", before > 0 ? double(withDisplays) / before : 0.0);

    for (TQDNumericDisp* d : displays)
        delete d;
    const TOpticsResult optics = OpticsPass(app, terminal);
    std::printf("Refresh pass, %d LEDs and %d pictures switching every tick, offscreen (median of %d)\n", Leds,
                Pictures, Passes);
    std::printf("  bare labels baseline:  %8.2f ms\n", baseline);
    std::printf("  LEDs and pictures:     %8.2f ms\n", optics.Median);
    std::printf("  ratio:                 %8.2f (target <= 2)\n", baseline > 0 ? optics.Median / baseline : 0.0);
    std::printf("  pictures decoded when chosen:     %lld\n", static_cast<long long>(optics.LoadDecodes));
    std::printf("  pictures decoded while switching: %lld (target 0)\n", static_cast<long long>(optics.SwitchDecodes));

    return 0;
}
