// A language switch with the demo project loaded and every page built: the time from the
// menu's choice until every text of the window is in the new language (the translators
// swapped, every page's captions, the property pages, the interface page, the channel list
// and the status re-applied). Cycles English, Chinese and German; prints the median and the
// slowest switch and their ratio to the 100 ms target (pass: ratio <= 1).

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/uFileHandlingUi.h"
#include "app/uLangUpdate.h"
#include "app/uMain.h"
#include "propedit/uPropertyEditor.h"
#include "sheets/uChannelTable.h"
#include "sheets/uSheet.h"
#include "sheets/uSheetBckgnd.h"
#include "sheets/uSheetBook.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TLanguage::Init();
    TSession session;
    TMainForm form(session);
    form.Unattended = true;
    form.Init({});
    form.show();
    QCoreApplication::processEvents();
    if (!form.FileHandling->LoadProject(QUENDAR_SOURCE_DIR "/examples/demo.qndr")) {
        std::fprintf(stderr, "bench_language: the demo project did not load\n");
        return 1;
    }
    // Every page built and shown once, the channel list and a property page too.
    for (int page = 0; page < TMainForm::PageCount; ++page) {
        form.SelectPage(page);
        QCoreApplication::processEvents();
    }
    form.SelectPage(TMainForm::pgEdit);
    form.Channels->ShowChannels();
    form.Channels->HideChannels();
    form.Book().Current->Background->ShowListing();
    QCoreApplication::processEvents();
    int instruments = 0;
    for (TSheet* sheet : form.Book().Sheets)
        instruments += static_cast<int>(sheet->Elements.size());

    using Clock = std::chrono::steady_clock;
    const char* cycle[] = {"en", "zh", "de"};
    std::vector<double> ms;
    for (int i = 0; i < 30; ++i) {
        const auto start = Clock::now();
        TLanguage::SetLanguage(cycle[i % 3]);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // What the switch left for later (repaints) is not part of it, but must not pile up.
        QCoreApplication::processEvents();
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2], slowest = ms.back();
    std::printf("language switch, demo loaded (%zu sheets, %d instruments), every page built:\n", form.Book().Sheets.size(),
                instruments);
    std::printf("  median %.1f ms, slowest %.1f ms\n", median, slowest);
    std::printf("  ratio to the 100 ms target: median %.2f, slowest %.2f (pass: <= 1)\n", median / 100.0,
                slowest / 100.0);
    return median <= 100.0 ? 0 : 1;
}
