// quendar: the instrument panel.

#include <QApplication>
#include <QTimer>
#include <fenv.h>

#include "app/uMain.h"

int main(int argc, char** argv)
{
    // Evaluations never trap: domain errors give NaN, overflows infinity.
    fedisableexcept(FE_ALL_EXCEPT);
    QApplication::setApplicationName("Quendar");
    QApplication app(argc, argv);
    TMainForm form;
    QStringList args = QApplication::arguments();
    args.removeFirst();
    form.Init(args);
    form.show();
    return QApplication::exec();
}
