// The window side of the refresh tick: a pass over 1000 dirty numeric displays on one sheet
// (new value into every mailbox, the refresh pass, then the repaint it causes), offscreen,
// against a baseline pass that sets the same texts on 1000 bare labels and repaints them.
// Then the resident memory with 1000 instruments against the same process before they exist.

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/uTerminal.h"
#include "instruments/uInstruments.h"
#include "instruments/uQDNumericDisp.h"
#include "instruments/uQDNumericOut.h"
#include "propedit/uPropertyForm.h"
#include "sheets/uSheet.h"

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TTerminal terminal;
    QWidget window;
    window.resize(1000, 820);
    auto* host = new QWidget(&window);
    host->setGeometry(0, 0, 1000, 820);
    auto* panel = new QWidget(&window);
    window.show();
    InitSheets(host);
    InitPropertyEditor(panel);
    InitInstruments();
    app.processEvents();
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
        auto* d = TQDNumericDisp::ElemCreate();
        d->SetLeft(Place(i).x());
        d->SetTop(Place(i).y());
        d->SetWidth(40);
        d->SetHeight(20);
        d->SetSource("#" + std::to_string(i));
        d->IsInput = true;
        displays.push_back(d);
    }
    RebuildInputList();
    app.processEvents();
    const double refresh = MedianPass([&](int pass) {
        for (int i = 0; i < Count; ++i)
            displays[i]->SetValue(pass + i * 0.01);
        terminal.RefreshDisplays();
        CurrentSheet->Surface->repaint();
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

    DoneSheets();
    return 0;
}
