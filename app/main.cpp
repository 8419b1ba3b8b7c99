// quendar: the instrument panel.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fenv.h>

#include "app/uCmdArgs.h"
#include "app/uLangUpdate.h"
#include "app/uMain.h"
#include "app/uSession.h"
#include "app/uSignals.h"

namespace {

bool HasDisplay()
{
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* v = std::getenv(var);
        if (v && *v)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Evaluations never trap: domain errors give NaN, overflows infinity.
    fedisableexcept(FE_ALL_EXCEPT);

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Unattended runs (recorders, relays) need no display: the platform must be chosen
    // before the application object exists.
    const bool headless = TCmdArgs::HasOption(args, "-headless");
    if (headless) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!HasDisplay()) {
        std::fprintf(stderr, "quendar: no display found; start with -headless to run without one\n");
        return 2;
    }

    QApplication::setApplicationName("Quendar");
    QApplication app(argc, argv);
    TLanguage::Init();
    // Declared before the window, which shows and drives it: it goes after the window.
    TSession session;
    TMainForm form(session);
    // Nobody is there to answer questions of an unattended run.
    form.Unattended = headless;
    // A signal ends the program as closing the window does: disconnect first, then exit 0,
    // without asking about unsaved changes.
    TSignalBridge signals_([&form](int) {
        form.CloseUnasked();
        QApplication::quit();
    });
    session.Project.AbandonRequested = &TSignalBridge::Pending;
    form.Init(args);
    form.show();
    return QApplication::exec();
}
