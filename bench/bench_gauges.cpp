// The gauges on the window side, offscreen, one run:
// 1. a value change of a 300 x 300 analog display drawn with antialiasing, which repaints only
//    what moves over its cached face, against the same display drawing its whole face again
//    (each painted into an image, so only the painting is timed);
// 2. a refresh pass (new value into every mailbox, the pass, the repaint it causes) over 1000
//    dirty analog displays and over 1000 dirty bar graphs, against the same texts set on 1000
//    bare labels.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_window.h"
#include "core/uTerminal.h"
#include "instruments/uInstruments.h"
#include "instruments/uQDAnalogDisp.h"
#include "instruments/uQDBarGraph.h"
#include "painters/uNeedlePainter.h"
#include "painters/uScalePainter.h"
#include "propedit/uPropertyForm.h"
#include "sheets/uSheet.h"
#include "sheets/uSheetBckgnd.h"

namespace {

// The window of this run, for the helper functions below.
TBenchWindow* Bench = nullptr;


constexpr int Count = 1000;
constexpr int Passes = 50;
constexpr int Changes = 300;

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Median of the pass times in milliseconds.
template <class Pass>
double MedianPass(int passes, Pass pass)
{
    std::vector<double> times;
    for (int i = 0; i < passes; ++i) {
        const double t0 = Now();
        pass(i);
        times.push_back(Now() - t0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QPoint Place(int i) { return QPoint((i % 25) * 40, (i / 25) * 20); }

template <class T>
std::vector<T*> Grid(TTerminal& terminal, int count)
{
    std::vector<T*> made;
    for (int i = 0; i < count; ++i) {
        auto* e = T::ElemCreate(Bench->Book->Current);
        e->SetLeft(Place(i).x());
        e->SetTop(Place(i).y());
        e->SetWidth(40);
        e->SetHeight(20);
        e->SetFrameWidth(2);
        made.push_back(e);
    }
    terminal.RebuildInputList();
    return made;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBenchWindow bench(app);
    Bench = &bench;
    TTerminal& terminal = bench.Terminal;

    // 1. One large analog display: what a value change repaints over the cached face (the
    //    strips the needle leaves and enters) against the whole face drawn again. Both paint
    //    into the same image, so only the painting is timed.
    auto* big = TQDAnalogDisp::ElemCreate(Bench->Book->Current);
    big->SetWidth(300);
    big->SetHeight(300);
    big->SetSpacing(10);
    big->SetSubSpacing(10);
    big->SetScaleLabeling(true);
    app.processEvents();
    TAnalogDisp* gauge = big->Gauge;
    QImage target(gauge->size(), QImage::Format_ARGB32_Premultiplied);
    const int half = NeedleHalfWidth(TickWidth(gauge->Look.Thickness, gauge->height()));
    auto strip = [&](int32_t pos) { return QRect(pos - half, 0, 2 * half + 1, gauge->height()); };
    auto changes = [&](bool wholeFace) {
        gauge->NoFaceCache = wholeFace;
        std::vector<double> times;
        for (int i = 0; i < Changes; ++i) {
            const int32_t before = gauge->NeedlePixel();
            big->SetValue((i * 37) % 100 + 0.5);
            big->UpdateDisplay();
            const QRect region = wholeFace ? gauge->rect() : strip(before).united(strip(gauge->NeedlePixel()));
            const double t0 = Now();
            {
                QPainter p(&target);
                p.setClipRect(region);
                gauge->Paint(p, region);
            }
            times.push_back(Now() - t0);
            app.processEvents();
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    const double moving = changes(false);
    const double whole = changes(true);
    delete big;

    // 2. Refresh passes over 1000 dirty instruments, against 1000 bare labels.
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
    const double baseline = MedianPass(Passes, [&](int pass) {
        for (int i = 0; i < Count; ++i)
            labels[i]->setText(QString::number(pass + i * 0.01, 'f', 2));
        app.processEvents();
    });
    bare.hide();

    auto gauges = Grid<TQDAnalogDisp>(terminal, Count);
    app.processEvents();
    const double gaugePass = MedianPass(Passes, [&](int pass) {
        for (int i = 0; i < Count; ++i)
            gauges[i]->SetValue((pass * 13 + i) % 100);
        terminal.RefreshDisplays();
        app.processEvents();
    });
    for (auto* g : gauges)
        delete g;

    auto bars = Grid<TQDBargraph>(terminal, Count);
    app.processEvents();
    const double barPass = MedianPass(Passes, [&](int pass) {
        for (int i = 0; i < Count; ++i)
            bars[i]->SetValue(pass % 2 ? 20 : 80);
        terminal.RefreshDisplays();
        app.processEvents();
    });

    std::printf("Analog display 300 x 300, antialiased, value change (median of %d)\n", Changes);
    std::printf("  whole face repainted:  %8.3f ms\n", whole);
    std::printf("  needle over the cache: %8.3f ms\n", moving);
    std::printf("  ratio:                 %8.2f (target <= 0.2)\n", whole > 0 ? moving / whole : 0.0);
    std::printf("Refresh pass, %d dirty instruments, offscreen (median of %d)\n", Count, Passes);
    std::printf("  bare labels baseline:  %8.2f ms\n", baseline);
    std::printf("  analog displays:       %8.2f ms (target <= 20 ms), ratio %5.2f (target <= 2.0)\n", gaugePass,
                baseline > 0 ? gaugePass / baseline : 0.0);
    std::printf("  bar graphs:            %8.2f ms (target <= 20 ms), ratio %5.2f (target <= 2.0)\n", barPass,
                baseline > 0 ? barPass / baseline : 0.0);

    return 0;
}
