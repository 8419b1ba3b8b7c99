#include "app/uCmdArgs.h"

#include <QDir>

#include "app/uLangUpdate.h"
#include "app/uPages.h"
#include "app/uViewMode.h"
#include "project/uFileHandling.h"

bool TCmdArgs::HasOption(const QStringList& args, const QString& option)
{
    for (const QString& a : args)
        if (a.startsWith(option, Qt::CaseInsensitive))
            return true;
    return false;
}

void TCmdArgs::Process(ICommandLineWindow& window, const QStringList& args)
{
    if (args.isEmpty())
        return;
    // Checked in this order: of several, the last check that matches wins.
    QString language;
    for (const QString& code : TLanguage::Codes())
        if (HasOption(args, "-lang=" + code))
            language = code;
    if (!language.isEmpty())
        TLanguage::SetLanguage(language);
    if (HasOption(args, "-fullscreen"))
        window.ViewModes().FullScreen();
    if (HasOption(args, "-fullwindow"))
        window.ViewModes().FullWindow();

    const QString& first = args.first();
    if (first.startsWith('-'))
        return;
    if (first.endsWith(".qndr")) {
        // A bare name is taken from the working directory.
        QString name = first;
        if (ExtractPath(name.toStdString()).empty())
            name = QDir::currentPath() + "/" + first;
        // A signal ended the load: the program is ending, so nothing is connected.
        if (!window.LoadNamedProject(name) && window.LoadAbandoned())
            return;
    }
    if (HasOption(args, "-runmode"))
        window.SelectPage(TPages::pgRun);
    if (HasOption(args, "-connect")) {
        window.SelectPage(TPages::pgRun);
        window.Connect();
    }
}
