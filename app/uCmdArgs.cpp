#include "app/uCmdArgs.h"

#include <QDir>

#include "app/uFileHandlingUi.h"
#include "app/uLangUpdate.h"
#include "app/uMain.h"
#include "app/uViewMode.h"
#include "project/uFileLoader.h"

bool TCmdArgs::HasOption(const QStringList& args, const QString& option)
{
    for (const QString& a : args)
        if (a.startsWith(option, Qt::CaseInsensitive))
            return true;
    return false;
}

void TCmdArgs::Process(TMainForm& form, const QStringList& args)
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
        form.ViewMode->FullScreen();
    if (HasOption(args, "-fullwindow"))
        form.ViewMode->FullWindow();

    const QString& first = args.first();
    if (first.startsWith('-'))
        return;
    if (first.endsWith(".qndr")) {
        // A bare name is taken from the working directory.
        QString name = first;
        if (ExtractPath(name.toStdString()).empty())
            name = QDir::currentPath() + "/" + first;
        // A signal ended the load: the program is ending, so nothing is connected.
        if (!form.FileHandling->LoadProject(name, true) && TFileLoad::Abandoned())
            return;
    }
    if (HasOption(args, "-runmode"))
        form.SelectPage(TMainForm::pgRun);
    if (HasOption(args, "-connect")) {
        form.SelectPage(TMainForm::pgRun);
        form.Connect();
    }
}
